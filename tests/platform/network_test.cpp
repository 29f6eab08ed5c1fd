/*
 * Runs the dialer, the socket and the reply reader against listeners on this machine and against
 * bytes from memory. The socket tests bring about refusal, silence and a peer that stops reading,
 * then check that deadlines and cancellation end the wait with an error naming the address. The
 * reply tests need no network.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include "platform/net/dialer.h"
#include "platform/net/text_conn.h"
#include "tests/support/sandbox.h"
#include "tools/qxtestserver/listener.h"

namespace tarnwick::test {
namespace {

using testserver::Listener;

// A failed query leaves zero, which none of the expected options equals.
int optionOf(const Socket& socket, int level, int name) {
    int value = 0;
    socklen_t size = sizeof value;
    getsockopt(socket.handle(), level, name, &value, &size);
    return value;
}

TEST(Dialling, ResolvesNamesAndSetsTheSocketUp) {
    // Port 0 lets the system choose a free port, so parallel runs do not collide.
    const auto listener = must(Listener::open(0));
    const auto socket = must(Dialer().dial({}, fmt::format("localhost:{}", listener.port())));
    EXPECT_EQ(socket.peer().text(), listener.address());
    EXPECT_EQ(optionOf(socket, IPPROTO_TCP, TCP_NODELAY), 1);
    EXPECT_EQ(optionOf(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(optionOf(socket, IPPROTO_TCP, TCP_KEEPIDLE), 15);
    EXPECT_EQ(fcntl(socket.handle(), F_GETFD), FD_CLOEXEC);
}

TEST(Dialling, NamesWhatWentWrong) {
    EXPECT_EQ(verdict(Dialer().dial({}, "127.0.0.1:1")), "dial 127.0.0.1:1: connection refused");
    // 65557 is 65536 + 21 and would turn into port 21 if it were cut to sixteen bits.
    EXPECT_EQ(verdict(Dialer().dial({}, "127.0.0.1:65557")), "dial 127.0.0.1:65557: invalid port");
    EXPECT_EQ(verdict(Dialer().dial({}, "127.0.0.1:")), "dial 127.0.0.1:: invalid port");
}

TEST(Dialling, ObeysDeadlineAndCancellationWhileUnanswered) {
    // With its backlog full, a listener leaves further attempts unanswered.
    const auto listener = must(Listener::open(0));
    // Listening again only lowers the backlog. Linux still admits one connection at zero, and the
    // filler takes that place.
    listen(listener.handle(), 0);
    const auto filler = must(Dialer().dial({}, listener.address()));

    EXPECT_THAT(verdict(Dialer{50ms}.dial({}, listener.address())), EndsWith(": deadline exceeded"));
    EXPECT_THAT(verdict(Dialer().dial(Context::withTimeout(50ms), listener.address())),
                EndsWith(": deadline exceeded"));

    std::stop_source stop;
    const auto before = openDescriptors();
    const std::jthread canceller([&] {
        // The descriptor count rises once the dial is under way, so the stop comes during the
        // attempt and not before it.
        await([&] { return openDescriptors() >= before + 2; });
        stop.request_stop();
    });
    EXPECT_THAT(verdict(Dialer().dial({.cancellation = stop.get_token()}, listener.address())),
                EndsWith(": operation canceled"));
}

TEST(Closing, GivesUpOnAPeerThatTakesNothing) {
    const auto listener = must(Listener::open(0));
    auto socket = must(Dialer().dial({}, listener.address()));
    const auto piece = noise(MiB);
    // Nobody reads at the other end, so the sends fail once the buffers on both sides are full.
    await([&] { return send(socket.handle(), piece.data(), piece.size(), 0) < 0; });
    socket.setDeadline(deadlineAfter(50ms));
    EXPECT_THAT(verdict(socket.write(piece)), EndsWith(": deadline exceeded"));
    // Without this the deadline that has already passed could end the close, and its own 100ms
    // would go untested.
    socket.setDeadline(noDeadline);
    EXPECT_EQ(verdict(socket.closeAfterDelivery("bye", 100ms)),
              "close " + listener.address() + ": deadline exceeded");
}

TEST(Replies, AreReadByTheRules) {
    // A reply opened by "211-" ends only at a line with the same code and a space. In the third
    // case "212 c" and the bare "211" are therefore text, while "211-d" loses its prefix. The last
    // two cases pass the limits for one line and for a whole reply, where empty lines count too.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"200 fine\r\n", "200|fine"},
        {"200 \n", "200|"},
        {"211-a\r\n b\r\n212 c\r\n211-d\r\n211\r\n211 e\r\n", "211|a\n b\n212 c\nd\n211\ne"},
        {"200\r\n", R"(short response: "200")"},
        {"2000 x\r\n", R"(short response: "2000 x")"},
        {"099 x\r\n", R"(invalid response code: "099 x")"},
        {"abc x\r\n", R"(invalid response code: "abc x")"},
        {"213 12", "unexpected EOF"},
        {"211-a\r\n", "unexpected EOF"},
        {"200 " + std::string(64 * KiB, 'x') + "\r\n", "line too long"},
        {"211-" + std::string(MiB + 2, '\n') + "211 end\r\n", "reply too long"},
    };
    for (const auto& [bytes, expected] : cases) {
        const auto reply = TextConn(readerOf(bytes), {}).readReply();
        EXPECT_EQ(reply ? fmt::format("{}|{}", reply->code, reply->text) : verdict(reply), expected);
    }
}

} // namespace
} // namespace tarnwick::test
