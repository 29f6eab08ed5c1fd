#pragma once

#include <sys/socket.h>

#include <functional>

#include "platform/net/address.h"
#include "platform/os/descriptor.h"

namespace tarnwick {

/// An address in the form that the socket calls take.
struct Endpoint {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;

    [[nodiscard]] sockaddr* raw() { return reinterpret_cast<sockaddr*>(&storage); }
    [[nodiscard]] const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage); }

    /// The address and the port in numbers.
    [[nodiscard]] HostPort numeric() const;
};

/// What a peer has said, by another way, of the bytes that a connection is delivering to it.
enum class Answer : std::uint8_t { none, accepted, refused };

/// Looks for the answer without waiting.
using AnswerSource = std::function<Answer()>;

/// The sole owner of one TCP connection. Reads and writes block, but never past the deadline.
class Socket {
public:
    /// Takes over a connected, non-blocking descriptor.
    Socket(Descriptor connected, HostPort peer);

    [[nodiscard]] const HostPort& peer() const { return remote; }
    [[nodiscard]] bool isOpen() const { return static_cast<bool>(descriptor); }
    [[nodiscard]] int handle() const { return descriptor.get(); }

    [[nodiscard]] Deadline deadline() const { return limit; }
    void setDeadline(Deadline deadline) { limit = deadline; }

    /// While this is off, a read that would have to wait fails with `operation_would_block` instead.
    void setReadsWait(bool wait) { readsWait = wait; }

    /// From now on, a peer that has answered and takes nothing more is not waited for.
    void heed(AnswerSource source) { answerSoFar = std::move(source); }

    /// Gives all that has arrived, waiting only while nothing has; 0 is the end of the stream.
    Result<std::size_t> read(std::span<char> buffer);

    Status write(std::string_view bytes);

    /// Closes at once. `farewell` goes out first if there is room for it.
    Status close(std::string_view farewell = {});

    /// Sends `farewell` and closes once the peer has taken everything. A plain close would reset the
    /// connection, and drop what is still queued, whenever the peer has sent something unread.
    /// Waits while the queue keeps shrinking, and for `patience` beyond that, until the peer ends its
    /// side or answers. A refusal is the caller's to report; an acceptance of bytes that never arrive fails.
    Status closeAfterDelivery(std::string_view farewell, Duration patience);

    /// Resets the connection, so that the peer cannot take what it has for the whole.
    Status abort();

private:
    class Delivery; // delivery.cpp

    /// How long a peer that has answered may go without taking any of what is still unsent.
    static constexpr auto patienceAfterAnswer = 1s;

    Status await(short events, Deadline deadline);
    Status awaitRoom();
    Result<std::size_t> sendSome(std::string_view bytes);
    void setOption(int level, int name, int value);
    [[nodiscard]] std::unexpected<Error> failure(std::string_view operation, const Error& cause) const;

    Descriptor descriptor;
    HostPort remote;
    Deadline limit = noDeadline;
    bool readsWait = true;
    AnswerSource answerSoFar = [] { return Answer::none; };
};

} // namespace tarnwick
