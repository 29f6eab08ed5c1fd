/*
 * Checks the transfer queue from the gestures that fill it to the files that result. Jobs are
 * queued by double click, drag, drop, menu or button, or by enqueue() directly, and pausing first
 * keeps them waiting so that their order can be examined. Where timing matters, holdAt() and
 * holdDataAt() stop the server at a known point, until() waits for the client to get there, and
 * open() lets both go on. The last test needs no window and checks the arithmetic of the status
 * line alone.
 */
#include <QAbstractScrollArea>
#include <QTest>

#include "tests/desktop/driver.h"

namespace tarnwick::test {
namespace {

class Queue : public Desktop {
protected:
    /// The rows of the open queue dialog, each as its kind and its remote path.
    [[nodiscard]] Texts jobs() const {
        // The dialog's title is label 0 and a job takes three labels, of which the first begins
        // with its kind and the second is its remote path. One job thus gives four labels and one
        // round at index 1. An empty queue gives two labels, the title and a notice, and no round.
        const auto texts = labels();
        Texts found;
        for (std::size_t at = 1; at + 2 < texts.size(); at += 3) {
            found.push_back(texts[at].substr(0, texts[at].find("   ·   ")) + ' ' + texts[at + 1]);
        }
        return found;
    }

    static QUrl urlOf(const char* path) { return QUrl::fromLocalFile(desktop::toDisplay(fullPath(path))); }
};

TEST_F(Queue, EveryGestureTransfersBothWays) {
    for (const auto* name : {"1", "2", "3", "4"}) {
        put("local/up"s + name, name);
        put("remote/down"s + name, name);
    }
    connect();
    for (const auto& [side, stem, word] :
         {std::tuple{localSide, "up"s, "Upload"}, {remoteSide, "down"s, "Download"}}) {
        doubleTap(side, stem + "1");
        drag(placeOf(side, stem + "2"), middleOf(pane(side).other().index));
        openMenu(side, stem + "3");
        choose(word);
        tap(side, stem + "4");
        press(word);
        settle();
    }
    const Texts all{"down1", "down2", "down3", "down4", "up1", "up2", "up3", "up4"};
    EXPECT_EQ(rows(localSide), all);
    EXPECT_EQ(rows(remoteSide), all);
    EXPECT_TRUE(holds("local/down2", "2") && holds("remote/up3", "3"));
}

TEST_F(Queue, LogsEverythingButTheRepeatedReports) {
    put("remote/file", noise(3 * MiB));
    fs::create_directory("local/in");
    connect();
    // The selected folder receives the download, which is why the file appears indented below it
    // in the end.
    tap(localSide, "in");
    doubleTap(remoteSide, "file");
    settle();
    const auto line = [](const char* event, const char* done) {
        return fmt::format("{}   ·   file   ·   {} / 3.0 MiB   ·   0 queued", event, done);
    };
    EXPECT_THAT(takeEvents(), ElementsAre(milestone("Queued", "/file"), milestone("Starting", "/file"),
                                          line("Checking prefix", "0 B"), line("Prefix accepted", "0 B"),
                                          line("Verifying CRC32C + SHA-256", "3.0 MiB"),
                                          line("File verified", "3.0 MiB"), milestone("Complete", "/file")));
    EXPECT_THAT(rows(localSide), ElementsAre("in", " file"));
    EXPECT_EQ(u->progress->value(), u->progress->maximum());
}

TEST_F(Queue, ReloadsOnceForAllThatCompletesDuringAListing) {
    const Texts names{"1", "2", "3", "4"};
    for (const auto& name : names) put("local/" + name, name);
    connect();
    // The first finished upload asks for a listing, which is held here. The uploads that finish
    // meanwhile share a single further one, so four files cost two listings, not four.
    const auto late = holdAt("MLSD");
    for (const auto& name : names) doubleTap(localSide, name);
    until([&] { return !u->current && u->queue.empty(); });
    late.open();
    settle();
    EXPECT_THAT(work(), Contains("MLSD /").Times(2));
    EXPECT_EQ(rows(remoteSide), names);
}

TEST_F(Queue, TakesOnlyFilesThatLandOnTheOtherSide) {
    put("local/folder/x", "");
    put("local/m", "");
    fs::create_symlink("m", "local/link");
    dropFiles(middleOf(remoteSide), {urlOf("local/m")});
    EXPECT_EQ(status(), "Drop files into the connected remote pane");
    press("Upload");
    EXPECT_EQ(status(), "Connect before transferring");

    connect();
    press("Pause");
    takeEvents();
    drag(placeOf(localSide, "folder"), middleOf(remoteSide));
    EXPECT_EQ(status(), "Drag  ·  folder");
    drag(placeOf(localSide, "m"), middleOf(localSide));
    // The new file sorts ahead of m and moves it down in the middle of the drag, yet the job
    // queued must be /m.
    drag(placeOf(localSide, "m"), middleOf(remoteSide), [&] {
        put("local/innocent", "");
        pane(localSide).reload();
        settle();
    });
    dropFiles(middleOf(localSide), {urlOf("local/m")});
    const auto onEntry = pane(remoteSide).dir->mapTo(u->w.get(), QPoint(5, 5));
    // The path entry counts as part of the remote pane. Of the three items only x is a regular
    // local file; it is queued although the others are refused.
    dropFiles(onEntry, {urlOf("local/link"), QUrl("https://example.invalid/a"), urlOf("local/folder/x")});
    tap(localSide, "folder");
    press("Upload");
    EXPECT_THAT(takeEvents(),
                ElementsAre(milestone("Queued", "/m"), "Drop files into the connected remote pane",
                            "Only regular files can be queued", milestone("Queued", "/x"),
                            "Select a file inside the folder"));
}

TEST_F(Queue, APausedJobGoesFirstAndResumesWithItsOwnAccount) {
    const auto content = noise(4 * MiB);
    put("remote/big", content);
    put("remote/small", "x");
    connect();
    const auto held = holdDataAt(MiB);
    doubleTap(remoteSide, "big");
    doubleTap(remoteSide, "small");
    // One of four MiB has arrived, so the bar stands at a quarter of its range.
    until([&] { return u->progress->value() == u->progress->maximum() / 4; });
    EXPECT_THAT(status(), HasSubstr("big   ·   1.0 MiB / 4.0 MiB"));
    press("Pause");
    EXPECT_EQ(status(), "Paused  ·  partial files retained");
    press("Queue");
    EXPECT_THAT(jobs(), ElementsAre("Active /big", "Waiting 01 /small"));
    held.open();
    settle();
    EXPECT_EQ(status(), "Paused  ·  /big");
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /big", "Waiting 02 /small"));
    press("Close");

    // The change of user comes while both jobs wait. They must still finish with the account they
    // were queued under.
    type(u->user, "other");
    press("Resume");
    settle();
    // REST names the offset at which a transfer goes on, so big continues from its partial file.
    EXPECT_THAT(work(), Contains(StartsWith("REST ")));
    EXPECT_TRUE(holds("local/big", content) && holds("local/small", "x"));
    EXPECT_THAT(rows(localSide), IsEmpty()) << "jobs of an earlier epoch reload nothing";
}

TEST_F(Queue, ASuccessCountsEvenWhenPausedMeanwhile) {
    put("remote/a", "x");
    connect();
    // The job is held at its closing step, when the content is already across. A pause at this
    // point must not put it back into the queue.
    const auto verifying = holdAt("QXDONE");
    doubleTap(remoteSide, "a");
    until([&] { return verifying.reached(); });
    press("Pause");
    verifying.open();
    settle();
    EXPECT_EQ(status(), milestone("Complete", "/a"));
    EXPECT_THAT(u->queue, IsEmpty());
}

TEST_F(Queue, JobsAreReorderedRemovedAndRetried) {
    for (const char* file : {"local/a", "remote/a", "remote/b", "remote/c", "remote/d"}) put(file, file);
    connect();
    doubleTap(remoteSide, "a");
    settle();
    EXPECT_EQ(status(), "Failed  ·  /a  ·  file already exists");
    press("Pause");
    for (const char* name : {"b", "c", "d"}) doubleTap(remoteSide, name);

    press("Queue");
    EXPECT_THAT(labels(), testing::IsSupersetOf(
                              {"Failed   ·   Download   ·   " + server->address(), fullPath("local/a")}));
    // Moving the third job to the front turns b, c, d into d, b, c. The second Remove button then
    // belongs to b, which leaves d and c ahead of the failed a.
    click(buttons("Move to the front").at(2));
    click(buttons("Remove").at(1));
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /d", "Waiting 02 /c", "Failed /a"));
    press("Retry");
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /d", "Waiting 02 /c", "Waiting 03 /a"));

    fs::remove("local/a");
    // The queue is paused already, so this call sets it going again. With local/a out of the way
    // the retried job succeeds, and b stays absent because it was removed.
    u->pause();
    settle();
    EXPECT_THAT(labels(), ElementsAre("Transfer queue", "No pending transfers"));
    EXPECT_THAT(namesIn("local"), ElementsAre("a", "c", "d"));
}

TEST_F(Queue, AButtonActsOnceAndOnTheJobThatItWasPressedOn) {
    connect();
    press("Pause");
    for (const char* name : {"/a", "/b", "/c", "/d", "/e"}) u->enqueue(remoteSide, name);
    press("Queue");
    auto* window = front()->windowHandle();
    const auto secondBin = buttons("Remove").at(1)->mapTo(front(), QPoint(9, 9));
    // The first click removes /b and brings /c under the pointer. Neither the second click nor the
    // space bar may remove another job.
    QTest::mouseDClick(window, Qt::LeftButton, {}, secondBin);
    key(Qt::Key_Space);
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /a", "Waiting 02 /c", "Waiting 03 /d", "Waiting 04 /e"));

    // The press is on the button of /c, second of a, c, d, e. Dropping /a moves /d to that place
    // before the release, but /c is what must go, leaving d and e.
    QTest::mousePress(window, Qt::LeftButton, {}, secondBin);
    u->queue.pop_front();
    u->next();
    QTest::mouseRelease(window, Qt::LeftButton, {}, secondBin);
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /d", "Waiting 02 /e"));

    for (int stop = 0; stop < 3; ++stop) key(Qt::Key_Tab);
    key(Qt::Key_Return);
    EXPECT_THAT(jobs(), ElementsAre("Waiting 01 /e", "Waiting 02 /d"));
}

TEST_F(Queue, KeepsTheLatestHundredFailures) {
    connect();
    // This makes 101 failures, numbered 0 to 100. One too many, so the oldest, /missing0, is
    // dropped and /missing1 leads the list.
    for (int number = 0; number <= 100; ++number) u->enqueue(remoteSide, fmt::format("/missing{}", number));
    settle();
    press("Queue");
    EXPECT_EQ(jobs().front(), "Failed /missing1");
    while (!buttons("Close").front()->hasFocus()) {
        key(Qt::Key_Tab);
        const auto* focused = front()->focusWidget();
        EXPECT_EQ(focused->visibleRegion(), focused->rect()) << "Tab stops only at what is in sight";
    }
    click(front()->findChild<QAbstractScrollArea*>());
    for (int page = 0; page < 40; ++page) key(Qt::Key_PageDown);
    EXPECT_EQ(jobs().back(), "Failed /missing100");
}

TEST_F(Queue, ClosingTheWindowCancelsTheTransfer) {
    put("remote/big", noise(4 * MiB));
    connect();
    const auto held = holdDataAt(MiB);
    doubleTap(remoteSide, "big");
    until([&] { return held.reached(); });
    u->w->close();
    u.reset();
    // The server sends the rest only after the workspace is gone. The download must not complete
    // any more, so the partial file is all that remains.
    held.open();
    settle();
    EXPECT_THAT(namesIn("local"), ElementsAre(EndsWith(".part")));
}

TEST(StatusLine, ShowsTheRateOfThisRunAlone) {
    const desktop::Report first{"Transferring", 1'000'000, 4'074'048};
    const desktop::Run run{.work = {{}, "", "/a/c.iso", remoteSide, 0, 1}, .first = first};
    const auto after = [&](Duration elapsed, std::int64_t bytes) {
        return run.statusLine({first.event, first.done + bytes, first.total, first.time + elapsed}, 2);
    };
    // The rate counts the bytes since the first report: 40,960 in 2 s is 20 KiB/s. The 1,000,000
    // bytes from before count towards progress alone: 1,040,960 are done, and the 3,033,088
    // missing take 148 s at that rate, or 2m28s.
    EXPECT_EQ(after(2s, 40'960), "20.0 KiB/s  ·  2m28s left  ·  c.iso   ·   1016.6 KiB / 3.9 MiB");
    // After 400 ms no rate is given yet, nor after 2 s without a new byte, where no time left
    // could be worked out. The event's name takes its place.
    EXPECT_EQ(after(400ms, 40'960), "Transferring   ·   c.iso   ·   1016.6 KiB / 3.9 MiB   ·   2 queued");
    EXPECT_THAT(after(2s, 0), StartsWith("Transferring"));
}

} // namespace
} // namespace tarnwick::test
