/*
 * Tests uploads with and without checkpoints, reading the server's folder directly to see what
 * arrived. An upload asks for the remote size, has what is already there confirmed against the
 * source and sends the rest under the final name, so an interrupted one leaves a remote file for
 * the next run to extend. Checkpoints let the server vouch for the finished file; without them it
 * is asked only for the size after sending.
 */
#include <sys/stat.h>

#include <fstream>

#include "tests/access/transfers.h"

namespace tarnwick::test {
namespace {

class Upload : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        put("file", content);
    }

    Status upload() { return account().Upload(ctx, "file", "/file"); }

    // The tap comes off so that this run is undisturbed, and the log is emptied so that the REST
    // found is its own.
    void expectResumes() {
        script().tap({});
        commands();
        const auto held = fs::file_size("remote/file");
        EXPECT_EQ(verdict(upload()), "ok");
        EXPECT_THAT(work(), Contains(fmt::format("REST {}", held)));
        EXPECT_TRUE(holds("remote/file", content));
    }
};

TEST_P(Upload, ConfirmsThePrefixAndSendsOnlyTheRest) {
    put("file", "123456789");
    put("remote/file", "1234");
    must(upload());
    EXPECT_TRUE(holds("remote/file", "123456789"));
    const auto resumed = work();
    // The remote file is already whole, so this run compares digests and sends no STOR.
    must(upload());
    if (checkpoints()) {
        const auto done = "SITE QXDONE " + digestOfNine;
        EXPECT_THAT(resumed, ElementsAre("SIZE /file", "SITE QXSTART U ZmlsZQ 9 4 " + digestOfFour, "REST 4",
                                         "STOR /file", "SIZE /file", done));
        EXPECT_THAT(work(), ElementsAre("SIZE /file", "SITE QXSTART U ZmlsZQ 9 9 " + digestOfNine, done));
    } else {
        EXPECT_THAT(resumed,
                    ElementsAre("SIZE /file", R"(XSHA256 "/file")", "REST 4", "STOR /file", "SIZE /file"));
        EXPECT_THAT(work(), ElementsAre("SIZE /file", R"(XSHA256 "/file")"));
    }
}

TEST_P(Upload, SendsAnEmptyFileThroughALink) {
    put("empty", "");
    fs::create_symlink("empty", "link");
    must(account().Upload(ctx, "link", "/n\xff"));
    EXPECT_TRUE(holds("remote/n\xff", ""));
}

TEST_P(Upload, LeavesAnotherRemoteFileAsItIs) {
    put("remote/file", "something else");
    EXPECT_EQ(verdict(upload()), checkpoints() ? R"(551 "Prefix differs")" : "remote prefix differs");
    // A failing SIZE must not pass for a missing file, which would be uploaded from the start.
    script().answer("SIZE", "450 Busy\r\n");
    EXPECT_EQ(verdict(upload()), R"(450 "Busy")");
    script().on("SIZE", {});
    put("file", "short");
    EXPECT_EQ(verdict(upload()), "remote larger than source");
    EXPECT_TRUE(holds("remote/file", "something else"));
}

TEST_P(Upload, TakesOnlyRegularFiles) {
    // Opening a pipe that has no writer can block, so the kind of file must be settled without
    // waiting, and before any command is sent.
    mkfifo("pipe", 0600);
    for (const char* source : {"pipe", "home", "/dev/null"}) {
        EXPECT_EQ(verdict(account().Upload(ctx, source, "/file")), "regular file required");
    }
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_P(Upload, ResumesAfterACut) {
    cutAt(MiB, Flow::cut);
    EXPECT_THAT(verdict(upload()), EndsWith(R"(426 "Transfer aborted")"));
    cutAt(2 * MiB, Flow::endQuietly);
    EXPECT_EQ(verdict(upload()), "unexpected EOF");
    expectResumes();
}

TEST_P(Upload, ResumesAfterTheRemoteDiskWasFull) {
    {
        // The limit hits the server, which does the writing here.
        const FileSizeLimit limit(MiB + 5);
        EXPECT_THAT(verdict(upload()), EndsWith(R"(552 "No room for the file")"));
    }
    expectResumes();
}

TEST_P(Upload, ResumesAfterACancellation) {
    std::stop_source stop;
    const auto cancel = [&] {
        // With no bytes on the server yet there would be nothing to resume from.
        await([] { return fs::file_size("remote/file") > 0; });
        stop.request_stop();
    };
    EXPECT_THAT(verdict(midway(cancel).Upload({.cancellation = stop.get_token()}, "file", "/file")),
                StartsWith("operation canceled"));
    expectResumes();
}

TEST_P(Upload, QueuesLittleAheadOfASlowLink) {
    // What is queued must drain before the next report, and before a cancellation is seen.
    serve({.dataReceiveBuffer = 32 * KiB});
    put("file", noise(16 * MiB));
    throttle(4 * MiB);
    std::stop_source stop;
    std::uintmax_t ahead = 0;
    auto slow = account();
    slow.Progress = [&](std::string_view event, std::int64_t done, auto) {
        if (event != access::transferringEvent) return;
        // Keeps the greatest lead of the reported count over what the server has stored. It must
        // stay under 1.25 MiB, though 16 MiB are waiting and the stop comes only past 4 MiB.
        ahead = std::max(ahead, static_cast<std::uintmax_t>(done) - fs::file_size("remote/file"));
        if (std::cmp_greater(done, 4 * MiB)) stop.request_stop();
    };
    EXPECT_FALSE(slow.Upload({.cancellation = stop.get_token()}, "file", "/file"));
    EXPECT_LT(ahead, MiB + 256 * KiB);
}

TEST_P(Upload, NoticesCorruptionInFlight) {
    // One flipped bit leaves the size right, so the size alone cannot give it away.
    corruptAt(MiB);
    // Without checkpoints it takes a second run, which compares digests, to find out.
    if (!checkpoints()) must(upload());
    EXPECT_EQ(verdict(upload()), checkpoints() ? R"(551 "File differs")" : "remote prefix differs");
}

TEST_P(Upload, NoticesASourceThatChanges) {
    // Puts the old time an hour back, so that the overwrite is sure to change it.
    fs::last_write_time("file", fs::last_write_time("file") - 1h);
    // Opening for both reading and writing does not truncate. Only the first 15 bytes change,
    // after they were sent, and the size stays the same.
    const auto overwrite = [] { std::fstream("file", std::ios::in | std::ios::out) << "a new beginning"; };
    EXPECT_EQ(verdict(midway(overwrite).Upload(ctx, "file", "/a")),
              checkpoints() ? R"(551 "File differs")" : "source changed");

    // The source now yields four bytes more than the size taken at the start.
    const auto grow = [] { std::ofstream("file", std::ios::app) << "more"; };
    EXPECT_EQ(verdict(midway(grow).Upload(ctx, "file", "/b")), "unexpected EOF");
}

INSTANTIATE_TEST_SUITE_P(, Upload, testing::Bool(), checkpointsName);

} // namespace
} // namespace tarnwick::test
