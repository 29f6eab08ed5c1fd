#include "platform/net/socket.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace tarnwick {
namespace {

constexpr int keepAliveSeconds = 15;

/// Left to itself the kernel queues megabytes, and on a slow link one write then blocks for seconds
/// without a progress report or a look at the cancellation.
constexpr int unsentLimit = 512 * 1024;

/// No event tells that the send queue has shrunk, so a closing connection looks this often.
constexpr auto deliveryPollInterval = 10ms;

/// A peer that accepts what has not even been sent is waited for only while it goes on reading.
constexpr auto hastyPeerPatience = 1s;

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
        if (const auto ready = await(POLLOUT, limit); !ready) return failure("write", ready.error());
    }
}

Status Socket::close(std::string_view farewell) {
    // The peer may well have closed first; that is no failure of ours.
    if (isOpen() && !farewell.empty()) std::ignore = sendSome(farewell);
    return descriptor.close(remote.text());
}

Status Socket::closeAfterDelivery(std::string_view farewell, Duration patience, const AnswerSource& ask) {
    return joined({awaitDelivery(farewell, patience, ask), close()});
}

Status Socket::abort() {
    const linger immediately{.l_onoff = 1, .l_linger = 0};
    setsockopt(handle(), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    return close();
}

Status Socket::awaitDelivery(std::string_view farewell, Duration patience, const AnswerSource& ask) {
    // With the limit lifted the farewell nearly always fits at once, however much is queued.
    setOption(IPPROTO_TCP, TCP_NOTSENT_LOWAT, std::numeric_limits<int>::max());
    const auto onlyFarewellIn = [&, whole = farewell.size()](unsigned long queue) {
        return queued(queue) + farewell.size() <= whole;
    };
    auto answer = Answer::none;
    auto lastProgress = Clock::now();
    auto fewest = std::numeric_limits<std::size_t>::max();
    for (bool sending = true;;) {
        if (sending) {
            farewell.remove_prefix(TRY(sendSome(farewell)));
            sending = !farewell.empty();
            if (!sending) shutdown(handle(), SHUT_WR);
        }
        if (ask && answer == Answer::none) answer = ask();
        const auto peerEnded = discardInput();
        const bool sent = onlyFarewellIn(SIOCOUTQNSD);
        // Some peers reset instead of closing. If all had been sent, their reply says how it went.
        if (!peerEnded) return sent ? Status() : failure("close", peerEnded.error());

        // An answer can overtake the last acknowledgements, which are then still waited for.
        const bool delivered = onlyFarewellIn(SIOCOUTQ);
        if (answer == Answer::refused || (answer == Answer::accepted && delivered)) return {};
        const auto outstanding = queued(SIOCOUTQ) + farewell.size();
        if (outstanding == 0 && *peerEnded) return {};

        if (outstanding < fewest) lastProgress = Clock::now();
        fewest = std::min(fewest, outstanding);
        const bool hasty = answer == Answer::accepted && !sent;
        const auto giveUp = std::min(limit, lastProgress + (hasty ? hastyPeerPatience : patience));
        if (Clock::now() >= giveUp) return delivered ? Status() : failure("close", deadlineExceeded());

        const auto nextLook = std::min(giveUp, deadlineAfter(deliveryPollInterval));
        if (*peerEnded) {
            std::this_thread::sleep_until(nextLook);
        } else {
            std::ignore = await(POLLIN, nextLook);
        }
    }
}

Status Socket::await(short events, Deadline deadline) {
    pollfd watched{.fd = handle(), .events = events, .revents = 0};
    return awaitEvents({&watched, 1}, deadline);
}

Result<std::size_t> Socket::sendSome(std::string_view bytes) {
    const auto count = send(handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EAGAIN) return 0;
    return failure("write", Error::ofLastCall());
}

/// Drops what has arrived, and tells whether the peer has ended its side.
Result<bool> Socket::discardInput() {
    int pending = 0;
    socklen_t size = sizeof pending;
    // After the peer's end, a read no longer reports a reset.
    getsockopt(handle(), SOL_SOCKET, SO_ERROR, &pending, &size);
    if (pending != 0) return fail(static_cast<std::errc>(pending));

    std::array<char, 4096> unwanted{};
    const auto count = recv(handle(), unwanted.data(), unwanted.size(), 0);
    if (count < 0 && errno != EAGAIN) return fail(Error::ofLastCall());
    return count == 0;
}

/// The bytes that are unacknowledged (SIOCOUTQ) or unsent (SIOCOUTQNSD), not counting the one that
/// stands for the end of the stream.
std::size_t Socket::queued(unsigned long request) const {
    int count = 0;
    ioctl(handle(), request, &count);
    return static_cast<std::size_t>(std::max(count - 1, 0));
}

void Socket::setOption(int level, int name, int value) {
    setsockopt(handle(), level, name, &value, sizeof value);
}

std::unexpected<Error> Socket::failure(std::string_view operation, const Error& cause) const {
    return fail(cause.during(operation, remote.text()));
}

} // namespace tarnwick
