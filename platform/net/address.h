#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace tarnwick {

/// The two halves of "host:port", neither of them checked.
struct HostPort {
    std::string host;
    std::string port;

    /// The port follows the last colon. A host that holds a colon must stand in square brackets.
    static Result<HostPort> split(std::string_view address);

    /// "host:port", with square brackets around a host that holds a colon.
    [[nodiscard]] std::string text() const;
};

/// An IPv4 or IPv6 address.
class IpAddress {
public:
    /// Reads the dotted or the colon form, without a zone.
    [[nodiscard]] static std::optional<IpAddress> parse(std::string_view text);

    [[nodiscard]] bool isLoopback() const;
    [[nodiscard]] bool isMulticast() const;

    /// Within the ranges of RFC 1918 or RFC 4193.
    [[nodiscard]] bool isPrivate() const;

private:
    [[nodiscard]] bool within(std::string_view network, int prefixBits) const;

    std::array<std::uint8_t, 16> bytes{}; ///< IPv4 is held in its IPv6-mapped form.
};

} // namespace tarnwick
