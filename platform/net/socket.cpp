#include "platform/net/socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <array>

namespace tarnwick {
namespace {

constexpr int keepAliveSeconds = 15;

/// Left to itself the kernel queues megabytes, and on a slow link one write then blocks for seconds
/// without a progress report or a look at the cancellation.
constexpr int unsentLimit = 512 * 1024;

} // namespace

HostPort Endpoint::numeric() const {
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> port{};
    getnameinfo(raw(), length, host.data(), host.size(), port.data(), port.size(),
                NI_NUMERICHOST | NI_NUMERICSERV);
    return {host.data(), port.data()};
}

Socket::Socket(Descriptor connected, HostPort peer)
    : descriptor(std::move(connected)), remote(std::move(peer)) {
    setOption(IPPROTO_TCP, TCP_NODELAY, 1);
    setOption(IPPROTO_TCP, TCP_NOTSENT_LOWAT, unsentLimit);
    setOption(SOL_SOCKET, SO_KEEPALIVE, 1);
    setOption(IPPROTO_TCP, TCP_KEEPIDLE, keepAliveSeconds);
    setOption(IPPROTO_TCP, TCP_KEEPINTVL, keepAliveSeconds);
}

Result<std::size_t> Socket::read(std::span<char> buffer) {
    if (Clock::now() >= limit) return failure("read", deadlineExceeded());
    while (true) {
        const auto count = recv(handle(), buffer.data(), buffer.size(), 0);
        if (count >= 0) return static_cast<std::size_t>(count);
        if (errno != EAGAIN || !readsWait) return failure("read", Error::ofLastCall());
        // A peer that leaves Nagle's algorithm on may be waiting for our acknowledgement, which the
        // kernel would hold back for 40 ms. The option does not last, so it is set before every wait.
        setOption(IPPROTO_TCP, TCP_QUICKACK, 1);
        if (const auto ready = await(POLLIN, limit); !ready) return failure("read", ready.error());
    }
}

Status Socket::write(std::string_view bytes) {
    if (Clock::now() >= limit) return failure("write", deadlineExceeded());
    while (true) {
        bytes.remove_prefix(TRY(sendSome(bytes)));
        if (bytes.empty()) return {};
        if (const auto ready = awaitRoom(); !ready) return failure("write", ready.error());
    }
}

Status Socket::close(std::string_view farewell) {
    // The peer may well have closed first; that is no failure of ours.
    if (isOpen() && !farewell.empty()) std::ignore = sendSome(farewell);
    return descriptor.close(remote.text());
}

Status Socket::abort() {
    const linger immediately{.l_onoff = 1, .l_linger = 0};
    setsockopt(handle(), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    return close();
}

Status Socket::await(short events, Deadline deadline) {
    pollfd watched{.fd = handle(), .events = events, .revents = 0};
    return awaitEvents({&watched, 1}, deadline);
}

Status Socket::awaitRoom() {
    while (true) {
        const auto nextLook = std::min(limit, deadlineAfter(patienceAfterAnswer));
        auto ready = await(POLLOUT, nextLook);
        if (ready || !ready.error().is(std::errc::timed_out) || nextLook == limit) return ready;
        if (answerSoFar() != Answer::none) return fail(std::errc::broken_pipe);
    }
}

Result<std::size_t> Socket::sendSome(std::string_view bytes) {
    const auto count = send(handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EAGAIN) return 0;
    return failure("write", Error::ofLastCall());
}

void Socket::setOption(int level, int name, int value) {
    setsockopt(handle(), level, name, &value, sizeof value);
}

std::unexpected<Error> Socket::failure(std::string_view operation, const Error& cause) const {
    return fail(cause.during(operation, remote.text()));
}

} // namespace tarnwick
