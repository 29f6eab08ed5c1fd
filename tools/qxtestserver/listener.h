#pragma once

#include <cstdint>

#include "platform/net/socket.h"

namespace tarnwick::testserver {

/// The sole owner of a socket that listens on 127.0.0.1.
class Listener {
public:
    /// Port 0 takes a free one.
    static Result<Listener> open(std::uint16_t port);

    [[nodiscard]] int handle() const { return descriptor.get(); }
    [[nodiscard]] std::uint16_t port() const { return boundPort; }
    [[nodiscard]] std::string address() const;

    Result<Socket> accept(const Context& ctx) const;

private:
    Listener(Descriptor descriptor, std::uint16_t port)
        : descriptor(std::move(descriptor)), boundPort(port) {}

    Descriptor descriptor;
    std::uint16_t boundPort;
};

/// While it lives, a stop request ends every wait on a socket, which must stay open that long.
[[nodiscard]] inline auto interruptOnStop(const std::stop_token& stop, int socket) {
    return std::stop_callback(stop, [socket] { shutdown(socket, SHUT_RDWR); });
}

} // namespace tarnwick::testserver
