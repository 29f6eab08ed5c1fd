#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <thread>

#include "platform/net/socket.h"

namespace tarnwick {
namespace {

/// No event tells that the send queue has shrunk, so a closing connection looks this often.
constexpr auto pollInterval = 10ms;

} // namespace

/// One wait for the end of a stream to reach the peer. It lives inside `closeAfterDelivery`.
class Socket::Delivery {
public:
    Delivery(Socket& socket, std::string_view farewell) : socket(socket), farewell(farewell) {}

    Status await(Duration patience) {
        // With the limit lifted the farewell nearly always fits at once, however much is queued.
        socket.setOption(IPPROTO_TCP, TCP_NOTSENT_LOWAT, std::numeric_limits<int>::max());
        while (true) {
            TRY(sendFarewell());
            answer = socket.answerSoFar();
            // Some peers reset instead of closing. If all had been sent, their reply says how it went.
            if (const auto drained = discardInput(); !drained) return failUnless(isSent(), drained.error());
            if (isOver()) return {};

            const auto giveUp = deadlineFor(patience);
            if (Clock::now() >= giveUp) return failUnless(isAcknowledged(), deadlineExceeded());
            pauseUntil(std::min(giveUp, deadlineAfter(pollInterval)));
        }
    }

private:
    Status sendFarewell() {
        if (!sending) return {};
        farewell.remove_prefix(TRY(socket.sendSome(farewell)));
        sending = !farewell.empty();
        if (!sending) shutdown(socket.handle(), SHUT_WR);
        return {};
    }

    Status discardInput() {
        int pending = 0;
        socklen_t size = sizeof pending;
        // After the peer's end, a read no longer reports a reset.
        getsockopt(socket.handle(), SOL_SOCKET, SO_ERROR, &pending, &size);
        if (pending != 0) return fail(static_cast<std::errc>(pending));

        std::array<char, 4096> unwanted{};
        const auto count = recv(socket.handle(), unwanted.data(), unwanted.size(), 0);
        if (count < 0 && errno != EAGAIN) return fail(Error::ofLastCall());
        peerEnded = count == 0;
        return {};
    }

    [[nodiscard]] bool isOver() const {
        // An acceptance can overtake the last acknowledgements, which are then still waited for.
        if (answer != Answer::none) return answer == Answer::refused || isAcknowledged();
        // What a peer has acknowledged it may not have read. Its end says that it has.
        return peerEnded && outstanding(SIOCOUTQ) == 0;
    }

    /// Moves on whenever the queue has shrunk.
    Deadline deadlineFor(Duration patience) {
        if (const auto left = outstanding(SIOCOUTQ); left < fewest) {
            fewest = left;
            lastProgress = Clock::now();
        }
        const bool hasty = answer == Answer::accepted && !isSent();
        return std::min(socket.deadline(), lastProgress + (hasty ? patienceAfterAnswer : patience));
    }

    void pauseUntil(Deadline nextLook) {
        if (peerEnded) return std::this_thread::sleep_until(nextLook);
        std::ignore = socket.await(POLLIN, nextLook);
    }

    /// Both speak of what came before the farewell.
    [[nodiscard]] bool isSent() const { return outstanding(SIOCOUTQNSD) <= farewellSize; }
    [[nodiscard]] bool isAcknowledged() const { return outstanding(SIOCOUTQ) <= farewellSize; }

    /// The bytes that are unacknowledged (SIOCOUTQ) or unsent (SIOCOUTQNSD), not counting the one that
    /// stands for the end of the stream.
    [[nodiscard]] std::size_t outstanding(unsigned long queue) const {
        int count = 0;
        ioctl(socket.handle(), queue, &count);
        return static_cast<std::size_t>(std::max(count - 1, 0)) + farewell.size();
    }

    Status failUnless(bool harmless, const Error& cause) const {
        return harmless ? Status() : socket.failure("close", cause);
    }

    Socket& socket;
    std::string_view farewell; ///< The part that the kernel has yet to take.
    std::size_t farewellSize = farewell.size();
    bool sending = true;
    bool peerEnded = false;
    Answer answer = Answer::none;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    Clock::time_point lastProgress;
};

Status Socket::closeAfterDelivery(std::string_view farewell, Duration patience) {
    return joined({Delivery(*this, farewell).await(patience), close()});
}

} // namespace tarnwick
