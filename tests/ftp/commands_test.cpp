/*
 * Checks the client's file and folder commands both by what a call returns and by the commands the
 * server received. Where the server would not give the needed reply by itself, a test scripts one
 * with listAs(), script().answer() or script().on(), and the script also holds for later calls.
 * Errors are compared as text through verdict(), which shows a refusal by the server as its code
 * and quoted message.
 */
#include "platform/text/encoding.h"
#include "tests/ftp/client.h"

namespace tarnwick::test {
namespace {

using FtpCommands = FtpClient;

// Next() also returns false on an error, so a caller that cares asks Err() afterwards.
Texts walked(ftp::Walker& walker) {
    Texts paths;
    while (walker.Next()) paths.push_back(walker.Path());
    return paths;
}

TEST_F(FtpCommands, ListsWithMlsdOnlyWhenItIsAnnounced) {
    put("remote/d/a", "12345");
    EXPECT_EQ(must(login()->List("/d")).at(0).Size, 5U);
    EXPECT_THAT(work(), ElementsAre("MLSD /d"));

    serve({.withheldFeatures = {"MLST", "MDTM", "MFMT"}});
    auto conn = login();
    EXPECT_THAT(namesOf(must(conn->List(""))), ElementsAre("d"));
    // The client refuses these three by itself: work() below shows LIST alone, although GetEntry()
    // words its refusal like a server reply.
    EXPECT_EQ(verdict(conn->GetEntry("d")), R"(502 "Command not implemented.")");
    EXPECT_EQ(verdict(conn->GetTime("d")), "GetTime is not supported");
    EXPECT_EQ(verdict(conn->SetTime("d", {})), "SetTime is not supported");
    conn.reset();
    EXPECT_THAT(work(), ElementsAre("LIST"));
}

TEST_F(FtpCommands, AListingGivesWhatItCouldRead) {
    const auto conn = login();
    // List() skips lines it cannot read, while NameList() returns them as they are, even the empty
    // one. The last line counts without a line break.
    listAs("type=file; a\r\nnonsense\n\ntype=file; last");
    EXPECT_THAT(namesOf(must(conn->List(""))), ElementsAre("a", "last"));
    EXPECT_THAT(must(conn->NameList("")), ElementsAre("type=file; a", "nonsense", "", "type=file; last"));

    // A line of 65,535 bytes is merely unreadable and skipped, but one byte more ends the listing.
    // Entry a, read before that, is still returned beside the error.
    listAs(std::string(65'535, 'x') + "\ntype=file; a\n" + std::string(65'536, 'x') + "\ntype=file; b\n");
    const auto cutShort = conn->List("");
    EXPECT_THAT(namesOf(cutShort.value), ElementsAre("a"));
    EXPECT_THAT(verdict(cutShort), StartsWith("line too long"));

    script().on("MLSD", [](Session& session, std::string_view) {
        must(session.transfer([](Conn& data) { return data.write("type=file; a\n"); }));
        return Reply{451, "Oops"};
    });
    const auto refused = conn->List("");
    EXPECT_THAT(namesOf(refused.value), ElementsAre("a"));
    EXPECT_EQ(verdict(refused), R"(451 "Oops")");
}

// A name cut in the middle would look like a real one: report could turn up as repo. An end
// without a TLS closing alert is therefore accepted only after a line break.
TEST_F(FtpCommands, AListingWithoutAGoodbyeMustEndWithItsLine) {
    const std::vector<std::tuple<std::string, Texts, std::string>> cases{
        {"size=1; a\r\nsize=2; report\r\n", {"a", "report"}, "ok"},
        {"size=1; a\r\nsize=2; repo", {"a"}, "unexpected EOF"},
    };
    for (const auto& [lines, names, outcome] : cases) {
        script().on("MLSD", [bytes = lines](Session& session, std::string_view) -> Result<Reply> {
            // Closes the socket beneath TLS, so no closing alert is sent.
            TRY(session.transfer(
                [&](Conn& data) { return joined({data.write(bytes), data.socket().close()}); }));
            return Reply{226, "Done"};
        });
        const auto listed = login()->List("");
        EXPECT_EQ(namesOf(listed.value), names);
        EXPECT_EQ(verdict(listed), outcome);
    }
}

TEST_F(FtpCommands, AListingIsBounded) {
    const auto conn = login({[](ftp::dialOptions& options) {
        options.mostListingEntries = 2;
        options.mostListingBytes = 100;
    }});
    // These lines take 20 bytes, so 80 line breaks reach the limit of 100 exactly. List() does not
    // count blank lines as entries, but NameList() does and fails. The loop exceeds the limits
    // with a third entry, with a 101st byte and with far more.
    const auto two = "size=1; a\nsize=2; b\n"s;
    listAs(two + std::string(80, '\n'));
    EXPECT_EQ(verdict(conn->List("")), "ok");
    EXPECT_EQ(verdict(conn->NameList("")), "listing too large");
    for (const auto& surplus : {"size=3; c\n"s, std::string(81, '\n'), std::string(8 * MiB, '\n')}) {
        listAs(two + surplus);
        EXPECT_EQ(verdict(conn->List("")), "listing too large");
    }
}

TEST_F(FtpCommands, GetEntryMergesTheFactsOfOnePath) {
    const auto conn = login();
    // Facts for one path may be spread over several lines: the type comes from the first, the size
    // from the last, and the blank line between is ignored. A second path, or no facts at all, is
    // an error.
    script().answer("MLST", "250-a\r\n   type=dir; /x\r\n \r\nsize=7; /x\r\n250 b\r\n");
    EXPECT_EQ(must(conn->GetEntry("x")),
              (ftp::Entry{.Name = "/x", .Type = ftp::EntryType::folder, .Size = 7}));
    script().answer("MLST", "250-a\r\n type=dir; /x\r\n size=7; /y\r\n250 b\r\n");
    EXPECT_EQ(verdict(conn->GetEntry("x")), "unsupported LIST line");
    script().answer("MLST", "250-a\r\n250 b\r\n");
    EXPECT_EQ(verdict(conn->GetEntry("x")), "invalid response");
}

TEST_F(FtpCommands, ReadsAndChangesSingleFiles) {
    put("remote/a", "12345");
    const auto conn = login();
    // MFMT carries whole seconds, so the .9 is lost and the time read back equals noon.seconds.
    const auto noon = must(parseTimestamp(compactLayout, "20240315120000.9"));
    must(conn->SetTime("a", noon));
    EXPECT_EQ(must(conn->GetTime("a")), Timestamp{noon.seconds});
    EXPECT_TRUE(ftp::hasCode(conn->Rename("missing", "b").error(), 550));
    EXPECT_THAT(sent(), ElementsAre("MFMT 20240315120000 a", "MDTM a", "RNFR missing"));

    script().answer("SIZE", "213 5 \r\n");
    EXPECT_EQ(verdict(conn->FileSize("a")), R"(parse number "5 ": invalid syntax)");
    // The text between the outer quotes is returned as it stands, with the doubled quote left in.
    script().answer("PWD", "257 \"/a\"\"b\" is it\r\n");
    EXPECT_EQ(must(conn->CurrentDir()), R"(/a""b)");
    script().answer("PWD", "257 \"/a\r\n");
    EXPECT_EQ(verdict(conn->CurrentDir()), "unsuported PWD response format");
}

TEST_F(FtpCommands, RemovesATreeDepthFirst) {
    put("remote/x/f", "");
    fs::create_directory("remote/x/s");
    must(login()->RemoveDirRecur("/x"));
    // PWD after CWD supplies the absolute path for the listing and for RMD. Files are deleted by
    // their bare name, and CDUP leaves a folder before it is removed.
    EXPECT_THAT(work(), ElementsAre("CWD /x", "PWD", "MLSD /x", "DELE f", "CWD /x/s", "PWD", "MLSD /x/s",
                                    "CDUP", "RMD /x/s", "CDUP", "RMD /x"));
}

TEST_F(FtpCommands, AHostileListingLeadsNeitherOutsideNorOnForEver) {
    put("remote/keep", "");
    fs::create_directory("remote/x");
    const auto conn = login();
    // An absolute name, a path with dots, an empty name and the entries for the folder itself and
    // its parent must be passed over. Following ../keep would delete a file outside /x.
    listAs("type=dir; /\ntype=file; ../keep\ntype=dir; \ntype=cdir; .\ntype=pdir; ..\n");
    auto walker = conn->Walk("/x");
    EXPECT_THAT(walked(walker), IsEmpty());
    must(conn->RemoveDirRecur("/x"));
    EXPECT_THAT(namesIn("remote"), ElementsAre("keep"));

    // Now each folder seems to hold another one, so the depth limit has to end the recursion.
    listAs("type=dir; deeper\n");
    script().answer("CWD", "250 OK\r\n");
    EXPECT_EQ(verdict(conn->RemoveDirRecur("/")), "folder tree too deep");
}

TEST_F(FtpCommands, TheWalkerSkipsAndResumes) {
    for (const char* file : {"a", "b/x", "c/y", "d/z", "e"}) put("remote/pub/"s + file, "");
    const auto conn = login();
    auto whole = conn->Walk("/pub/");
    EXPECT_THAT(walked(whole), ElementsAre("/pub/e", "/pub/d", "/pub/d/z", "/pub/c", "/pub/c/y", "/pub/b",
                                           "/pub/b/x", "/pub/a"));
    EXPECT_FALSE(whole.Err());

    auto walker = conn->Walk("/pub");
    ASSERT_TRUE(walker.Next() && walker.Next());
    EXPECT_EQ(walker.Stat().Name, "d");
    // Called on d, this drops d/z from the walk. Folder c is already waiting its turn, so it is
    // still returned after its removal, and listing it then fails with 550.
    walker.SkipDir();
    fs::remove_all("remote/pub/c");
    EXPECT_THAT(walked(walker), ElementsAre("/pub/c"));
    EXPECT_TRUE(ftp::hasCode(walker.Err().value(), 550));
    // After an error, the same call gives up the folder that failed and lets the walk go on with
    // b.
    walker.SkipDir();
    EXPECT_THAT(walked(walker), ElementsAre("/pub/b", "/pub/b/x", "/pub/a"));
}

TEST_F(FtpCommands, TheRemoteDigestIsTheLastWord) {
    const auto conn = login();
    const std::string digits(63, 'A');
    // The 63 digits and one more make the 64 of a SHA-256 digest, which must be the last word of
    // the reply. In the final case g stands at index 63, but the error gives 62, where its pair
    // begins.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"250-Sum\r\n250 is " + digits + "b", std::string(63, 'a') + "b"},
        {"250 " + digits + "b name", "invalid SHA256 response"},
        {"250 " + digits, "invalid SHA256 response"},
        {"250 " + digits + "g", "illegal hexadecimal data at input byte 62"},
    };
    for (const auto& [reply, expected] : cases) {
        script().answer("XSHA256", reply + "\r\n");
        const auto digest = conn->SHA256("a \"b\"");
        EXPECT_EQ(digest ? toHex(*digest) : verdict(digest), expected);
        EXPECT_THAT(sent(), ElementsAre(R"(XSHA256 "a ""b""")"));
    }
    EXPECT_EQ(verdict(conn->SHA256("a\0b"s)), "invalid path");
}

TEST_F(FtpCommands, SiteCommandsTakeOnlyTheirOwnNames) {
    const auto conn = login();
    // A name that the method does not accept gets the same message as a line break, though none of
    // these holds one.
    EXPECT_EQ(verdict(conn->Checkpoint("qxstart", "x")), "command contains CR or LF");
    EXPECT_EQ(verdict(conn->DeviceCommand("QXSTART")), "command contains CR or LF");
    EXPECT_EQ(verdict(must(ftp::Dial(server->address(), {}))->DeviceCommand("QXPAIR")),
              "command contains CR or LF");

    // This name is accepted and refused by the server instead. The reply text and the TLS state
    // are returned beside the error.
    const auto refused = conn->DeviceCommand("QXVERIFY");
    EXPECT_TRUE(ftp::hasCode(refused.error(), 530));
    EXPECT_EQ(refused.value.text, "This device is not paired");
    EXPECT_NE(refused.value.tls, nullptr);
}

} // namespace
} // namespace tarnwick::test
