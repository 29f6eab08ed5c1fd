/*
 * Tests downloads against a server with checkpoints and one without, from the commands on the wire
 * to what ends up on disk. Bytes go first into a partial file beside the target, named by a digest
 * of the transfer's details, and are linked to the final name after the checks. A typical test
 * disturbs one transfer and runs it again, to see whether it resumes, quarantines or refuses. The
 * last test drives the progress meter alone.
 */
#include <unistd.h>

#include "access/check.h"
#include "tests/access/transfers.h"
#include "tests/support/child.h"

namespace tarnwick::test {
namespace {

class Download : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        fs::create_directory("local");
        put("remote/file", content);
    }

    Status download() { return account().Download(ctx, "/file", "local/file"); }

    /// The one thing in the local folder, which must be a partial file.
    static fs::path partial() {
        const auto names = namesIn("local");
        EXPECT_THAT(names, ElementsAre(MatchesRegex(R"(\.tarn-[0-9a-f]{64}\.part)")));
        return "local/" + names.at(0);
    }

    // Leaves exactly the first MiB behind. The tap has to come off again, or the next download
    // would be cut too.
    fs::path leavePartial() {
        cutAt(MiB, Flow::endQuietly);
        EXPECT_EQ(verdict(download()), "unexpected EOF");
        script().tap({});
        return partial();
    }

    // Measures the partial file and empties the command log before the new run, so the REST found
    // afterwards is its own and must carry that exact size.
    void expectResumes() {
        const auto held = fs::file_size(partial());
        script().tap({});
        commands();
        EXPECT_EQ(verdict(download()), "ok");
        EXPECT_THAT(work(), Contains(fmt::format("REST {}", held)));
        EXPECT_TRUE(holds("local/file", content));
        EXPECT_THAT(namesIn("local"), ElementsAre("file"));
    }

    // The first run sets the bad partial file aside and fails, the second starts afresh. With
    // checkpoints the server refuses the prefix; without them the mismatch shows in the digest of
    // the whole file.
    void expectQuarantine() {
        const auto refused = verdict(download());
        const auto names = namesIn("local");
        ASSERT_THAT(names, ElementsAre(MatchesRegex(R"(\.tarn-[0-9a-f]{64}\.part\.[A-Z2-7]{26}\.bad)")));
        EXPECT_EQ(refused, checkpoints() ? R"(551 "Prefix differs")"
                                         : "checksum mismatch, inspect partial local/" + names[0]);
        EXPECT_EQ(verdict(download()), "ok");
        EXPECT_TRUE(holds("local/file", content));
    }
};

TEST_P(Download, ResumesThePartialFileOfItsNameAndSaysSoOnTheWire) {
    put("remote/data/in/a?>.bin", "123456789");
    run({"touch", "-d", "@1700000000.5", "remote/data/in/a?>.bin"});
    // The partial name is the SHA-256 of this line, which holds the remote path as given and the
    // time in whole seconds, so 1700000000.5 becomes 1700000000. The invalid byte and the tab
    // appear escaped, hence the raw string.
    const auto descriptor =
        fmt::format(R"("{}" "ada" "/data//in/./a?>.bin" "né\xff\t" 9 1700000000)", server->address());
    put("local/.tarn-" + run({"sha256sum"}, descriptor).out.substr(0, 64) + ".part", "1234");

    Texts events;
    must(watched(events).Download(ctx, "/data//in/./a?>.bin", "local/né\xff\t"));
    EXPECT_TRUE(holds("local/né\xff\t", "123456789"));
    EXPECT_EQ(namesIn("local").size(), 1U);
    const auto path = "/data//in/./a?>.bin"s;
    if (checkpoints()) {
        EXPECT_THAT(work(), ElementsAre("SIZE " + path, "MDTM " + path,
                                        "SITE QXSTART D ZGF0YS9pbi9hPz4uYmlu 9 4 " + digestOfFour, "REST 4",
                                        "RETR " + path, "SITE QXDONE " + digestOfNine, "MDTM " + path));
        // The five missing bytes come in one read and are reported then, and once more at the end
        // of the transfer.
        EXPECT_THAT(events,
                    ElementsAre("Checking prefix 4/9", "Prefix accepted 4/9", "Transferring 9/9",
                                "Transferring 9/9", "Verifying CRC32C + SHA-256 9/9", "File verified 9/9"));
    } else {
        EXPECT_THAT(work(), ElementsAre("SIZE " + path, "MDTM " + path, "REST 4", "RETR " + path,
                                        "MDTM " + path, "XSHA256 \"" + path + '"'));
        EXPECT_THAT(events, ElementsAre("Transferring 9/9", "Transferring 9/9"));
    }
}

TEST_P(Download, FetchesAnEmptyFilePrivately) {
    put("remote/file", "");
    must(download());
    EXPECT_TRUE(holds("local/file", ""));
    EXPECT_EQ(modeOf("local/file"), fs::perms{0600});
    EXPECT_THAT(work(), testing::AllOf(Contains("RETR /file"), Not(Contains(StartsWith("XSHA256")))));
}

// The system follows the link and resolves door/../file to local/file, while shortening the path
// as text would give file in the sandbox itself. The partial file must lie beside the real target.
TEST_P(Download, KeepsItsPartialFileWhereTheTargetReallyLies) {
    fs::create_directory("local/sub");
    fs::create_directory_symlink("local/sub", "door");
    const auto look = [] { EXPECT_THAT(namesIn("local"), Contains(EndsWith(".part"))); };
    must(midway(look).Download(ctx, "/file", "door/../file"));
    EXPECT_TRUE(holds("local/file", content));
}

TEST_P(Download, ResumesAfterACut) {
    cutAt(MiB / 2, Flow::cut);
    EXPECT_THAT(verdict(download()), EndsWith("\n426 \"Transfer aborted\""));
    leavePartial();
    expectResumes();
}

TEST_P(Download, ResumesAfterACancellation) {
    std::stop_source stop;
    const auto outcome = midway([&] {
                             stop.request_stop();
                         }).Download({.cancellation = stop.get_token()}, "/file", "local/file");
    EXPECT_THAT(verdict(outcome), StartsWith("operation canceled"));
    expectResumes();
}

TEST_P(Download, ResumesAfterTheDiskWasFull) {
    {
        // The limit stands in for a full disk and is lifted at the end of this block, before the
        // resumed run.
        const FileSizeLimit limit(MiB + 5);
        EXPECT_THAT(verdict(download()), HasSubstr(".part: file too large"));
    }
    expectResumes();
}

TEST_P(Download, QuarantinesADamagedPartialFile) {
    put(leavePartial(), "not the first bytes");
    expectQuarantine();
}

TEST_P(Download, NeverPublishesWhatWasCorruptedInFlight) {
    leavePartial();
    // Lies beyond the MiB already held, so the prefix is intact and only new bytes are wrong.
    corruptAt(2 * MiB);
    const auto refused = verdict(download());
    script().tap({});
    // With checkpoints the server rejects the finished file, and the partial one stays until the
    // next run finds its prefix bad. Without them this same run sets it aside.
    if (checkpoints()) {
        EXPECT_EQ(refused, R"(551 "File differs")");
        expectQuarantine();
    } else {
        EXPECT_THAT(refused, StartsWith("checksum mismatch"));
        EXPECT_THAT(namesIn("local"), ElementsAre(EndsWith(".bad")));
    }
}

TEST_P(Download, NoticesASourceThatChanges) {
    // Size and bytes stay the same; one millisecond on the modification time is enough.
    const auto touch = [] { fs::last_write_time("remote/file", fs::last_write_time("remote/file") + 1ms); };
    EXPECT_EQ(verdict(midway(touch).Download(ctx, "/file", "local/file")), "source changed");
    partial();
}

TEST_P(Download, RefusesMoreBytesThanWereAnnounced) {
    // The server announces 10 bytes for a file of over 2 MiB, and the scripted QXSTART keeps it
    // from objecting. The partial file ends up too large for the next run, but by no more than one
    // piece.
    script().answer("SIZE", "213 10\r\n");
    script().answer("QXSTART", "200 Fine\r\n");
    EXPECT_EQ(verdict(download()), "unexpected EOF");
    EXPECT_EQ(verdict(download()), "partial larger than source");
    EXPECT_LE(fs::file_size(partial()), 10 + pieceSize);
}

TEST_P(Download, NeverReplacesAnything) {
    fs::create_symlink("nowhere", "local/file");
    EXPECT_EQ(verdict(download()), "file already exists");
    fs::remove("local/file");

    // A file that turns up during the transfer survives because link fails on an existing name.
    // The finished partial file stays, so a later run can publish it without RETR.
    const auto late = midway([] { put("local/file", "theirs"); }).Download(ctx, "/file", "local/file");
    EXPECT_THAT(verdict(late), MatchesRegex(R"(link local/\.tarn-.*\.part local/file: file already exists)"));
    EXPECT_TRUE(holds("local/file", "theirs"));

    fs::remove("local/file");
    commands();
    must(download());
    EXPECT_THAT(work(), Not(Contains(StartsWith("RETR"))));
    EXPECT_TRUE(holds("local/file", content));
}

TEST_P(Download, NeverWritesThroughALink) {
    const auto name = leavePartial();
    fs::remove(name);
    put("local/victim", "");
    fs::create_symlink("victim", name);
    EXPECT_EQ(verdict(download()), "permission denied");
    fs::remove(name);
    // A hard link looks like a regular file, so refusing symbolic links alone would let this one
    // through.
    fs::create_hard_link("local/victim", name);
    EXPECT_EQ(verdict(download()), "open " + name.string() + ": permission denied");
    EXPECT_TRUE(holds("local/victim", ""));
}

TEST_P(Download, NeverAdoptsAStrangersPartialFile) {
    const auto name = leavePartial();
    const uid_t stranger = geteuid() + 1;
    if (chown(name.c_str(), stranger, getegid()) != 0) GTEST_SKIP() << "only root can give a file away";
    EXPECT_EQ(verdict(download()), "open " + name.string() + ": permission denied");
    EXPECT_EQ(fs::file_size(partial()), MiB);

    // The folder's owner is no stranger.
    ASSERT_EQ(chown("local", stranger, getegid()), 0);
    expectResumes();
}

TEST_P(Download, KeepsASecondWriterOutUntilItIsPublished) {
    std::string second;
    // The second MDTM comes after the partial file was closed, and before it is linked.
    script().on("MDTM", [&, count = std::make_shared<int>()](Session& session, std::string_view path) {
        // Testing for exactly two matters: if the inner download asks for MDTM as well, the count
        // has moved on and no third one starts.
        if (++*count == 2) second = verdict(download());
        return session.perform("MDTM", path);
    });
    must(download());
    EXPECT_EQ(second, "download already in progress");
    EXPECT_TRUE(holds("local/file", content));
}

TEST_P(Download, NeverPublishesAnotherFileThatTookThePartialName) {
    // What is linked must be the file that was written, not whatever now bears its name.
    const auto replace = [] {
        const auto name = partial();
        fs::remove(name);
        put(name, "someone else's");
    };
    EXPECT_THAT(verdict(midway(replace).Download(ctx, "/file", "local/file")), StartsWith("link "));
    partial();
}

TEST_P(Download, WaitsOutASlowFinalCheck) {
    leavePartial();
    const auto* verb = checkpoints() ? "QXDONE" : "XSHA256";
    // Holds back the answer to the last check for 3.2 seconds, and the client must still be
    // waiting for it.
    script().on(verb, [verb](Session& session, std::string_view argument) {
        std::this_thread::sleep_for(3200ms);
        return session.perform(verb, argument);
    });
    expectResumes();
}

INSTANTIATE_TEST_SUITE_P(, Download, testing::Bool(), checkpointsName);

TEST(Meter, ReportsTheFirstReadEachBlockAndEveryOutcome) {
    std::vector<std::int64_t> reports;
    const access::FTPAccount account{
        .Progress = [&](auto, std::int64_t done, auto) { reports.push_back(done); }};
    const Context ctx;
    Result<std::size_t> next;
    access::meter metered{ctx, [&](std::span<char>) { return next; }, account, 10, 600'000};
    const auto read = [&](Result<std::size_t> outcome) {
        next = std::move(outcome);
        auto given = metered.Read({});
        // An hour ahead, so elapsed time cannot cause a report and the counts alone decide.
        metered.last = Clock::now() + 1h;
        return given;
    };
    // Starting at 10, the first read reports 11. The second reaches 262,143, one short of a block
    // of 262,144, and stays silent until the third fills it. The next 300,000 pass the boundary at
    // 524,288 and report 562,144; the last byte shows up with the failing read, as 562,145.
    for (const std::size_t count : {1U, 262'132U, 1U, 300'000U, 1U}) must(read(count));
    metered.last = Clock::now() - 101ms;
    EXPECT_EQ(verdict(read(fail("broken"))), "broken");
    EXPECT_THAT(reports, ElementsAre(11, 262'144, 562'144, 562'145));
}

} // namespace
} // namespace tarnwick::test
