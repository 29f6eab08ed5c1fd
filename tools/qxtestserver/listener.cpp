/*
 * Opens a listening TCP socket on loopback and hands out its connections as nonblocking sockets.
 * Waiting happens in poll, which ends at a connection, the deadline or a stop request.
 */
#include "tools/qxtestserver/listener.h"

#include <netinet/in.h>

#include <fmt/core.h>

namespace tarnwick::testserver {

Result<Listener> Listener::open(std::uint16_t port) {
    const auto subject = fmt::format("127.0.0.1:{}", port);
    sockaddr_in local{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    auto* raw = reinterpret_cast<sockaddr*>(&local);
    socklen_t length = sizeof local;
    // Sharing lets a restarted server bind its fixed port while old connections linger. It stays
    // off for port 0, where the kernel is to find an unused one.
    const int reuse = port != 0 ? 1 : 0;
    Descriptor descriptor(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!descriptor || setsockopt(descriptor.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        bind(descriptor.get(), raw, length) != 0 || listen(descriptor.get(), SOMAXCONN) != 0 ||
        getsockname(descriptor.get(), raw, &length) != 0) {
        return failedCall("listen", subject);
    }
    // getsockname has written the real port into local, also when 0 was asked for.
    return Listener(std::move(descriptor), ntohs(local.sin_port));
}

std::string Listener::address() const {
    return fmt::format("127.0.0.1:{}", boundPort);
}

Result<Socket> Listener::accept(const Context& ctx) const {
    const auto interruption = interruptOnStop(ctx.cancellation, handle());
    pollfd watched{.fd = handle(), .events = POLLIN, .revents = 0};
    TRY(awaitEvents({&watched, 1}, ctx.deadline));
    Endpoint peer;
    // The listening socket does not block, so a client that left after the poll gives an error
    // here instead of a hang.
    Descriptor accepted(accept4(handle(), peer.raw(), &peer.length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!accepted) return fail(Error::ofLastCall());
    return Socket(std::move(accepted), peer.numeric());
}

} // namespace tarnwick::testserver
