/*
 * Checks uploads and downloads through to their end: the commands, the data connection and the
 * completion reply. A transfer uses two connections, so much here turns on whether the data has
 * arrived when a reply comes in, and on which wait a timeout limits. Handlers set with
 * script().on() play a slow, silent or refusing server, and gates hold them at a known point.
 */
#include "ftp/passive.h"
#include "platform/text/text.h"
#include "tests/ftp/client.h"

namespace tarnwick::test {
namespace {

using FtpTransfer = FtpClient;

TEST_F(FtpTransfer, SendsItsCommandsInOrder) {
    script().answer("FEAT", "211-Features\r\n PRET\r\n211 End\r\n");
    const auto conn = login();
    must(conn->Stor("a", readerOf("0123xx")));
    must(conn->StorFrom("a", readerOf("456"), 4));
    must(conn->Append("a", readerOf("789")));
    EXPECT_EQ(retrieve(*conn, "a", 2), "23456789");
    // PRET is sent because FEAT announces it, and it has to precede EPSV. REST stands directly
    // before its transfer command.
    EXPECT_THAT(sent(),
                ElementsAre("PRET STOR a", "EPSV", "STOR a", "PRET STOR a", "EPSV", "REST 4", "STOR a",
                            "PRET APPE a", "EPSV", "APPE a", "PRET RETR a", "EPSV", "REST 2", "RETR a"));
}

TEST_F(FtpTransfer, EveryDataConnectionResumesTheSession) {
    put("remote/a", "content");
    // TLS 1.2 settles the session in the handshake, while TLS 1.3 sends tickets after it, so both
    // are tried, with an empty upload in each round.
    for (const auto version : {testserver::TlsVersion::tls12, testserver::TlsVersion::tls13}) {
        serve({.newestTls = version});
        const auto conn = login();
        for (int round = 0; round < 10; ++round) {
            must(conn->Stor("empty", readerOf("")));
            EXPECT_EQ(retrieve(*conn, "a"), "content");
        }
    }
}

TEST_F(FtpTransfer, FallsBackToPasvForGoodAndIgnoresItsAddress) {
    put("remote/a", "content");
    script().on("PASV", [](Session& session, std::string_view) {
        auto reply = must(session.perform("PASV", ""));
        reply.text = replaceAll(reply.text, "127,0,0,1", "127,0,0,9");
        return reply;
    });
    // After one unusable EPSV reply the client stays with PASV: the second download asks for it
    // directly.
    for (const char* reply : {"500 What\r\n", "229 (||||)\r\n", "229 (|||x|)\r\n", "22\r\n"}) {
        script().answer("EPSV", reply);
        auto conn = login();
        EXPECT_EQ(retrieve(*conn, "a") + retrieve(*conn, "a"), "contentcontent");
        EXPECT_THAT(sent(), ElementsAre("EPSV", "PASV", "RETR a", "PASV", "RETR a"));
        conn.reset();
        commands();
    }
    EXPECT_THAT(verdict(login({ftp::DialWithTrustPasvIP(true)})->Retr("a")), StartsWith("dial 127.0.0.9:"));
}

TEST(Passive, RepliesAndAddressesAreJudged) {
    // The port is 4 * 256 + 1 = 1025. The space in the address survives as text, but a space in a
    // port part is an error.
    EXPECT_EQ(must(ftp::parsePASV("Mode (10,0, 0,1,4,1)")).text(), "10.0. 0.1:1025");
    EXPECT_EQ(verdict(ftp::parsePASV("(1,2,3,4, 5,6)")), R"(parse number " 5": invalid syntax)");
    for (const char* text : {"1,2,3,4,5,6", "(1,2,3,4,5)", ")1,2,3,4,5,6("}) {
        EXPECT_EQ(verdict(ftp::parsePASV(text)), "invalid PASV response format");
    }
    const std::vector<std::tuple<const char*, const char*, bool>> cases{
        {"192.0.2.1", "192.0.2.2", false},  {"192.0.2.1", "172.31.0.1", true},
        {"192.0.2.1", "172.32.0.1", false}, {"10.0.0.1", "192.168.0.1", false},
        {"192.0.2.1", "127.0.0.1", true},   {"192.0.2.1", "239.0.0.1", true},
        {"::1", "127.0.0.1", false},        {"fd00::1", "192.0.2.1", true}};
    for (const auto& [control, data, bogus] : cases) {
        EXPECT_EQ(ftp::isBogusDataIP(IpAddress::parse(control).value(), IpAddress::parse(data).value()),
                  bogus)
            << data;
    }
}

TEST_F(FtpTransfer, ARefusedCommandLeavesTheConnectionUsable) {
    const auto conn = login();
    EXPECT_TRUE(ftp::hasCode(conn->Retr("missing").error(), 550));
    script().answer("REST", "502 No\r\n");
    EXPECT_EQ(verdict(conn->StorFrom("a", readerOf("x"), 1)), R"(502 "No")");
    EXPECT_EQ(verdict(conn->NoOp()), "ok");
}

TEST_F(FtpTransfer, AFailedSourceIsNeverStoredAsComplete) {
    const auto conn = login();
    const auto partly = [first = true](std::span<char> buffer) mutable {
        // Yields abc once and then fails. The 426 shows that the server saw the transfer break
        // off; after a regular end of stream, abc would look like the whole file.
        return std::exchange(first, false) ? readerOf("abc")(buffer) : fail("source broke");
    };
    EXPECT_EQ(verdict(conn->Stor("a", partly)), "source broke\n426 \"Transfer aborted\"");
    EXPECT_EQ(verdict(conn->NoOp()), "ok");
}

TEST_F(FtpTransfer, TheShutTimeoutBoundsOnlyTheCompletionReply) {
    put("remote/a", "content");
    const auto conn = login({ftp::DialWithShutTimeout(1s)});
    script().on("NOOP", [](Session&, std::string_view) {
        // This takes longer than the timeout of 1s, so the limit must be lifted again once the
        // transfer is complete.
        std::this_thread::sleep_for(1100ms);
        return Reply{200, "At last"};
    });
    retrieve(*conn, "a");
    EXPECT_EQ(verdict(conn->NoOp()), "ok");

    const Gate late;
    script().on("RETR", [late](Session& session, std::string_view path) {
        auto completion = session.perform("RETR", path);
        late.pass(session);
        return completion;
    });
    auto response = must(conn->Retr("a"));
    must(readAll(response.reader()));
    EXPECT_THAT(verdict(response.Close()), EndsWith(": deadline exceeded"));
    // The first Close() has settled the transfer, so a second one has nothing to report. NoOp()
    // fails even though the gate is open, since the late reply could be taken for its answer.
    EXPECT_EQ(verdict(response.Close()), "ok");
    late.open();
    EXPECT_THAT(verdict(conn->NoOp()), EndsWith(": deadline exceeded"))
        << "the late reply answers nothing else";
}

TEST_F(FtpTransfer, AnUploadOverASlowLinkKeepsItsTail) {
    // With a small receive buffer and a slow link, data is still on its way when the last write
    // returns. If the shut timeout ran from there, the tail could be cut off.
    serve({.dataReceiveBuffer = 8 * KiB});
    throttle(128 * KiB);
    const auto content = noise(320 * KiB);
    must(login({ftp::DialWithShutTimeout(1s)})->Stor("a", readerOf(content)));
    EXPECT_TRUE(holds("remote/a", content));
}

TEST_F(FtpTransfer, AnUploadOutlastsAStallAtItsEnd) {
    serve({.dataReceiveBuffer = 8 * KiB});
    // The server takes the smaller one off the network at once, and reads it only later.
    for (const auto& content : {noise(64 * KiB), noise(100)}) {
        std::string received;
        script().on("STOR", [&](Session& session, std::string_view) {
            return session.transfer([&](Conn& data) -> Status {
                // Neither of these is a reply.
                TRY(testserver::sendTicket(session.control()));
                TRY(session.control().write("226-Under way\r\n"));
                // The stall is more than twice the shut timeout, and the upload must still
                // succeed.
                std::this_thread::sleep_for(2200ms);
                received = TRY(readAll(data.reader()));
                return {};
            });
        });
        EXPECT_EQ(verdict(login({ftp::DialWithShutTimeout(1s)})->Stor("a", readerOf(content))), "ok");
        commands();
        EXPECT_TRUE(received == content);
    }
}

TEST_F(FtpTransfer, AReplyEndsTheWaitForDelivery) {
    struct Case {
        bool reads;
        std::string reply;
        // With 1h, a client that sat out its patience would hang the test, so something else has
        // to end the wait.
        Duration patience;
        std::string outcome;
        std::size_t size = 64 * KiB; ///< Fits into the send queue.
    };
    // A refusal is reported although the data is unread, but a 226 does not count as success while
    // the data is undelivered. In the third case the upload exceeds the send queue, so writing
    // breaks before the reply is reported. The dot in Over.nquota matches a backslash.
    const std::vector<Case> cases{
        {true, "226 Done\r\n", 1h, "ok"},
        {false, "552-Over\r\n552 quota\r\n", 1h, R"(552 "Over.nquota")"},
        {false, "552 Full\r\n", 1h, "write [0-9.:]+ broken pipe\n552 \"Full\"", 2 * MiB},
        {false, "226 Done\r\n", 1h, "close [0-9.:]+ deadline exceeded"},
        {false, "", 100ms, "close [0-9.:]+ deadline exceeded\nread [0-9.:]+ deadline exceeded"},
    };
    for (const auto& each : cases) {
        serve({.dataReceiveBuffer = 8 * KiB});
        script().on("STOR", [each](Session& session, std::string_view) {
            return session.transfer([&](Conn& data) -> Status {
                if (each.reads) TRY(readAll(data.reader()));
                TRY(session.control().write(each.reply));
                // Nothing opens this gate. It holds the handler here, so that the server does not
                // end the transfer by returning.
                Gate().pass(session);
                return {};
            });
        });
        const auto conn = login({ftp::DialWithShutTimeout(100ms), [&](ftp::dialOptions& options) {
                                     options.deliveryPatience = each.patience;
                                 }});
        EXPECT_THAT(verdict(conn->Stor("a", readerOf(noise(each.size)))), MatchesRegex(each.outcome));
    }
}

TEST_F(FtpTransfer, AStreamMayEndOnlyBetweenRecords) {
    // The five bytes are a TLS record header announcing 32 bytes. The stream may end before a
    // header, but not within it or its payload, and a full payload that fails its check is a
    // different error. The s suffix keeps the zero byte in the string.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "ok"},
        {"\x17\x03", "unexpected EOF"},
        {"\x17\x03\x03\x00\x20"s, "unexpected EOF"},
        {"\x17\x03\x03\x00\x20half"s, "unexpected EOF"},
        {"\x17\x03\x03\x00\x20"s + std::string(32, 'x'), "bad record mac"},
    };
    for (const auto& [tail, expected] : cases) {
        script().on("RETR", [bytes = tail](Session& session, std::string_view) {
            return session.transfer([&](Conn& data) -> Status {
                TRY(data.write("whole"));
                TRY(data.socket().write(bytes));
                // Ends the sending side without a TLS closing alert, while the server can still
                // read from the client.
                shutdown(data.socket().handle(), SHUT_WR);
                return withoutValue(readAll(data.reader()));
            });
        });
        const auto conn = login();
        auto response = must(conn->Retr("a"));
        std::string received;
        // Collects piece by piece, so that what came before the error can be checked.
        const auto copied = copyStream(response.reader(), [&](std::string_view bytes) {
            received += bytes;
            return Status();
        });
        EXPECT_EQ(received, "whole");
        EXPECT_THAT(verdict(copied), EndsWith(expected));
    }
}

} // namespace
} // namespace tarnwick::test
