/*
 * Splits and joins "host:port" text, and parses and classifies IP addresses. Both address families
 * share one 16-byte form, so the range tests all come down to comparing leading bits in `within`.
 */
#include "platform/net/address.h"

#include <arpa/inet.h>

#include <fmt/core.h>

#include "platform/text/text.h"

namespace tarnwick {

Result<HostPort> HostPort::split(std::string_view address) {
    const auto refuse = [&](const char* reason) { return fail(Error(reason).during("address", address)); };
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return refuse("missing port");

    auto host = address.substr(0, colon);
    const auto port = address.substr(colon + 1);
    // "[::1]:443" gives the host "::1", while "::1:443" is refused because its port cannot be told
    // from the address.
    if (host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
    } else if (host.contains(':')) {
        return refuse("too many colons");
    }
    if (containsAny(host, "[]") || containsAny(port, "[]")) return refuse("misplaced bracket");
    // Either half may be empty here: ":80" gives an empty host.
    return HostPort{std::string(host), std::string(port)};
}

std::string HostPort::text() const {
    return host.contains(':') ? fmt::format("[{}]:{}", host, port) : fmt::format("{}:{}", host, port);
}

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    const auto asIPv6 = text.contains(':') ? std::string(text) : fmt::format("::ffff:{}", text);
    IpAddress address;
    // Without this, "1" would pass as "::ffff:1", and a NUL would hide the text after it from
    // `inet_pton`.
    if (text.contains('\0') || !containsAny(text, ".:")) return std::nullopt;
    if (inet_pton(AF_INET6, asIPv6.c_str(), address.bytes.data()) != 1) return std::nullopt;
    return address;
}

bool IpAddress::isLoopback() const {
    return within("127.0.0.0", 8) || within("::1", 128);
}

bool IpAddress::isMulticast() const {
    return within("224.0.0.0", 4) || within("ff00::", 8);
}

bool IpAddress::isPrivate() const {
    return within("10.0.0.0", 8) || within("172.16.0.0", 12) || within("192.168.0.0", 16) ||
           within("fc00::", 7);
}

bool IpAddress::within(std::string_view network, int prefixBits) const {
    constexpr std::size_t mappedPrefixBits = 96;
    const auto first = parse(network).value_or(IpAddress());
    const auto bits = static_cast<std::size_t>(prefixBits) + (network.contains(':') ? 0 : mappedPrefixBits);
    for (std::size_t bit = 0; bit < bits; ++bit) {
        if (((bytes[bit / 8] ^ first.bytes[bit / 8]) & (0x80 >> (bit % 8))) != 0) return false;
    }
    return true;
}

} // namespace tarnwick
