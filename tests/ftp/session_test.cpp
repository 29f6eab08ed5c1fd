/*
 * Checks how a control connection is opened, secured, used and closed, against a server whose
 * replies can be scripted per command. tryLogin() returns the first failure of dialling or logging
 * in, while login() hands over a connection that already works. commands() and sent() list what
 * the server received, which also shows what the client kept back.
 */
#include "tests/ftp/client.h"

namespace tarnwick::test {
namespace {

using FtpSession = FtpClient;
using testserver::greeting;
using testserver::noReply;
using testserver::TlsVersion;

TEST_F(FtpSession, LogsInAndOutInOrder) {
    auto conn = must(dial());
    must(conn->Login(user, password));
    must(conn->NoOp());
    must(conn->Type("A"));
    must(conn->Logout());
    conn.reset();
    // AUTH TLS precedes the user name and password, and PBSZ precedes PROT, as FTP over TLS
    // demands. REIN comes from Logout(), QUIT from destroying the connection.
    EXPECT_THAT(commands(),
                ElementsAre("AUTH TLS", "USER ada", "PASS " + password, "FEAT", "TYPE I", "OPTS UTF8 ON",
                            "PBSZ 0", "PROT P", "NOOP", "TYPE A", "REIN", "QUIT"));
}

TEST_F(FtpSession, EachReplyOfTheLoginIsJudged) {
    struct Case {
        std::string_view verb;
        std::string reply;
        std::string expected;
    };
    // A 500 to FEAT or OPTS is tolerated here, while the other refusals end the login. The 332 is
    // reported by its text alone.
    const std::vector<Case> cases{
        {greeting, "120 Soon\r\n", R"(120 "Soon")"},
        {greeting, "hello there\r\n", R"(short response: "hello there")"},
        {"AUTH", "502-No\r\n502 \"TLS\"\r\n", R"(502 "No\n\"TLS\"")"},
        {"USER", "332 Need an account\r\n", "Need an account"},
        {"PASS", "530 No\r\n", R"(530 "No")"},
        {"FEAT", "500 What\r\n", "ok"},
        {"TYPE", "504 No\r\n", R"(504 "No")"},
        {"OPTS", "500 What\r\n", "ok"},
        {"PBSZ", "503 No\r\n", R"(503 "No")"},
        {"PROT", "536 No\r\n", R"(536 "No")"},
    };
    for (const auto& [verb, reply, expected] : cases) {
        script().answer(verb, reply);
        EXPECT_EQ(verdict(tryLogin()), expected) << verb;
        EXPECT_EQ(commands().back(), "QUIT") << verb;
        // An empty handler gives the verb back to the server, so that the next case fails at its
        // own command.
        script().on(verb, {});
    }
}

TEST_F(FtpSession, WithoutTlsSkipsWhatIsNotAskedForAndReportsARefusedUtf8) {
    script().answer("USER", "230 Welcome\r\n");
    script().answer("TYPE", "200 OK\r\n");
    // A 230 to USER makes PASS needless, and without TLS there is no AUTH, PBSZ or PROT. This
    // login accepts a 504 to OPTS but reports a 500.
    for (const auto& [reply, expected] : {std::pair{"504 Fine\r\n", "ok"}, {"500 Never\r\n", "Never"}}) {
        script().answer("OPTS", reply);
        EXPECT_EQ(verdict(must(ftp::Dial(server->address(), {}))->Login(user, password)), expected);
        EXPECT_THAT(commands(), ElementsAre("USER ada", "FEAT", "TYPE I", "OPTS UTF8 ON", "QUIT"));
    }
}

TEST_F(FtpSession, FeaturesAreMatchedExactly) {
    // One leading space and the exact text are required, and a space at the end is ignored.
    // QXCHECK 11 must not pass for QXCHECK 1.
    for (const auto& [line, announced] : {std::pair{" QXCHECK 1 ", true},
                                          {" QXCHECK  1", false},
                                          {" QXCHECK 11", false},
                                          {" QXCHECK", false},
                                          {" qxcheck 1", false},
                                          {"QXCHECK 1", false}}) {
        script().answer("FEAT", fmt::format("211-Features\r\n{}\r\n211 End\r\n", line));
        EXPECT_EQ(login()->SupportsCheckpoints(), announced) << line;
    }
}

TEST_F(FtpSession, NoLineBreakReachesTheServer) {
    const auto conn = login();
    // Arguments are checked before the first command of a call: Login() sends no USER when the
    // password holds a line break.
    for (const auto& outcome :
         {conn->Login("a\r\nDELE x", "p"), conn->Login("a", "p\n"), conn->Delete("a\rb"),
          conn->Rename("a", "b\nc"), withoutValue(conn->Retr("a\nb"))}) {
        EXPECT_EQ(verdict(outcome), "command contains CR or LF");
    }
    must(conn->NoOp());
    EXPECT_THAT(sent(), ElementsAre("NOOP"));
}

TEST_F(FtpSession, RefusesACertificateBeforeAnythingIsSent) {
    struct Case {
        Settings settings;
        std::string serverName;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{.stateFolder = "a"}, "other.example", "hostname mismatch"},
        {{.stateFolder = "a"}, "127.0.0.2", "ip address mismatch"},
        {{.stateFolder = "b", .certificate = {.alternativeNames = ""}}, "localhost", "hostname mismatch"},
        {{.stateFolder = "c", .certificate = {.expired = true}}, "localhost", "certificate has expired"},
        {{.stateFolder = "a", .newestTls = TlsVersion::tls11}, "localhost", "protocol version"},
        {{.stateFolder = "a"}, "", "invalid server name"},
    };
    for (const auto& [settings, serverName, expected] : cases) {
        serve(settings);
        EXPECT_THAT(verdict(tryLogin({trusting(server->certificateFile(), serverName)})),
                    HasSubstr(expected));
        // A failed handshake ends the connection after AUTH TLS, without a QUIT. An empty server
        // name is refused earlier, so AUTH is not sent.
        EXPECT_THAT(commands(), ElementsAre(serverName.empty() ? "QUIT" : "AUTH TLS"));
    }
    // The server of the last case runs from folder a, so the certificate in state does not vouch
    // for it. The final login succeeds, which shows that the refusals come from the changed
    // settings.
    EXPECT_THAT(verdict(tryLogin({trusting("state/localhost.crt")})), HasSubstr("certificate verify failed"));
    EXPECT_EQ(verdict(tryLogin({trusting("a/localhost.crt", "localhost")})), "ok");
}

TEST_F(FtpSession, ClearTextBehindTheUpgradeIsNeverAReply) {
    script().on("AUTH", [&](Session& session, std::string_view) -> Result<Reply> {
        // Both lines leave in one clear-text write, so the second may already sit in the client's
        // buffer when TLS starts. Taken as the reply to USER, its 530 would fail the login.
        TRY(session.control().write("234 Go on\r\n530 Injected\r\n"));
        session.control().startTls(TRY(server->tls.newStream()));
        return noReply();
    });
    EXPECT_EQ(verdict(tryLogin()), "ok");
}

TEST_F(FtpSession, EndlessAndCutRepliesFail) {
    for (const auto& [piece, expected] :
         {std::pair{"xxxx", "line too long"}, {"more\r\n", "reply too long"}}) {
        // The first piece never ends its line, and the second never ends the reply that 200-
        // opened. The server goes on until a write fails.
        script().on("NOOP", [repeated = std::string(1000, 'x') + piece](Session& session, std::string_view) {
            auto sent = session.control().write("200-");
            while (sent) sent = session.control().write(repeated);
            return noReply();
        });
        const auto conn = login();
        EXPECT_EQ(verdict(conn->NoOp()), expected);
        // The error stays with the connection, since the rest of the reply could be mistaken for
        // the next one.
        EXPECT_EQ(verdict(conn->NoOp()), expected);
    }
    // Without a line end, 12 may be the start of a longer number, so it must not count as a size.
    script().on("SIZE", [](Session& session, std::string_view) -> Result<Reply> {
        session.hangUp();
        TRY(session.control().write("213 12"));
        return noReply();
    });
    EXPECT_EQ(verdict(login()->FileSize("a")), "unexpected EOF");
}

TEST(StatusText, TellsAnEmptyTextFromAnUnknownCode) {
    EXPECT_EQ(ftp::StatusText(215), "");
    EXPECT_EQ(ftp::StatusText(299), "Unknown status code: 299");
}

} // namespace
} // namespace tarnwick::test
