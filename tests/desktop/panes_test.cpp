/*
 * Drives the two file panes with mouse, key, clipboard and drop input, and checks what they show
 * and what becomes of the files behind them. A test typically fills the remote and local folders
 * of the sandbox, calls connect(), acts, and calls settle() so that listings and transfers are
 * over before it compares rows, status or activity. Several tests change the tree in the middle of
 * a gesture, between two clicks or between a menu and its choice, to show that the gesture stays
 * with the node it began on.
 */
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "tests/desktop/driver.h"

namespace tarnwick::test {
namespace {

class Panes : public Desktop {
protected:
    /// Files from "100" up, more than a view has room for.
    static void putMany(const std::string& folder) {
        // Numbers of equal length sort alike as text and by value, so 125 has exactly 25 files
        // above it in its folder.
        for (int number = 100; number < 200; ++number) put(fmt::format("{}/{}", folder, number), "");
    }

    [[nodiscard]] QScrollBar* scrollBar() const { return pane(remoteSide).tree->verticalScrollBar(); }
};

// Folders come before files, and names compare by character code: B.PDF precedes a10 because
// capitals have lower codes, and a10 precedes a9 because the digit 1 is below 9.
TEST_F(Panes, SortFilterAndListABranchOnce) {
    for (const char* file : {"a9", "a10", "B.PDF", "z/in.pdf", "z/out"}) put("remote/"s + file, "");
    put("local/notes", "");
    connect();
    EXPECT_THAT(rows(remoteSide), ElementsAre("z", "B.PDF", "a10", "a9"));
    // The taps open, close and reopen z. Its contents outlast the closing, so the second opening
    // sends no further MLSD.
    for (int round = 0; round < 3; ++round) {
        tap(remoteSide, "z");
        settle();
    }
    EXPECT_THAT(work(), ElementsAre("MLSD /z"));

    key(Qt::Key_Down);
    EXPECT_EQ(status(), "/z/in.pdf");
    // The filter ignores case and keeps z for the match inside it. The 4 items counted are the
    // folder's own entries, z, B.PDF, a10 and a9, although three rows are left in view.
    type(field("Filter both panes…"), "Pdf");
    EXPECT_THAT(rows(remoteSide), ElementsAre("z", " in.pdf", "B.PDF"));
    EXPECT_THAT(rows(localSide), IsEmpty());
    EXPECT_THAT(labels(), Contains("4 items"));
    press("Download");
    EXPECT_EQ(status(), "Select a file first");
}

TEST_F(Panes, ARefreshKeepsBranchesSelectionAndScrollPosition) {
    putMany("remote/m");
    connect();
    tap(remoteSide, "m");
    settle();
    scrollBar()->setValue(20);
    tap(remoteSide, "125");
    // The new folders sort ahead of m and add three rows above 125, while the loss of 100 takes
    // one away. The row moves down by two, so it keeps its place on the screen only if the view
    // scrolls along.
    for (const char* folder : {"remote/a", "remote/b", "remote/c"}) fs::create_directory(folder);
    const auto place = placeOf(remoteSide, "125");
    fs::remove("remote/m/100");
    press("Refresh", pane(remoteSide).box);
    settle();
    EXPECT_THAT(rows(remoteSide), testing::IsSupersetOf({"a", " 101"}));
    EXPECT_THAT(rows(remoteSide), Not(Contains(" 100")));
    EXPECT_EQ(pane(remoteSide).tree->selectionModel()->selectedIndexes().value(0).data(), "125");
    EXPECT_EQ(placeOf(remoteSide, "125"), place);

    fs::remove_all("remote/m");
    press("Refresh", pane(remoteSide).box);
    settle();
    EXPECT_EQ(pane(remoteSide).selected, "");
    EXPECT_TRUE(u->connected) << "a failed branch only logs";
}

TEST_F(Panes, ADoubleClickOnARowThatIsCutScrollsNothing) {
    putMany("remote");
    connect();
    const auto* tree = pane(remoteSide).tree;
    const auto bottom = [&] { return QPoint(100, tree->viewport()->height() - 1); };
    // QRect::bottom() is the last pixel inside the rectangle, so equality means that a row ends
    // exactly at the edge of the view. The window then grows by one pixel until the lowest row
    // reaches past the edge and is cut.
    while (tree->visualRect(tree->indexAt(bottom())).bottom() == bottom().y()) {
        u->w->resize(u->w->size() + QSize(0, 1));
        settle();
    }
    const auto cut = tree->indexAt(bottom()).data().toString().toStdString();
    doubleClick(tree->viewport(), bottom());
    EXPECT_EQ(scrollBar()->value(), 0);
    EXPECT_THAT(takeEvents(), Contains(milestone("Queued", "/" + cut)));

    key(Qt::Key_End);
    EXPECT_EQ(scrollBar()->value(), scrollBar()->maximum()) << "the keys do scroll";
}

TEST_F(Panes, ADoubleClickBelongsToTheNodeOfItsFirstClick) {
    for (const char* folder : {"remote/a", "remote/b", "remote/c"}) fs::create_directory(folder);
    putMany("remote/d");
    connect();
    const auto backToTheTop = [&] {
        EXPECT_EQ(pane(remoteSide).folder(), "/d");
        press("Parent folder", pane(remoteSide).box);
        settle();
    };

    // Closing the branch makes the view jump.
    tap(remoteSide, "d");
    settle();
    scrollBar()->setValue(3);
    // Settling between the clicks lets the branch close first. Only four rows are left then, so
    // the scroll offset of 3 cannot last and the rows shift under the pointer before the second
    // click.
    doubleClick(u->w.get(), placeOf(remoteSide, "d"), settle);
    backToTheTop();

    // Opening it puts a scroll bar under the pointer.
    const auto* tree = pane(remoteSide).tree;
    doubleClick(tree, {tree->width() - 3, tree->mapFrom(u->w.get(), placeOf(remoteSide, "d")).y()}, settle);
    backToTheTop();

    // With a gone, b takes its row under the pointer. Judged by place alone, the second click
    // would open b.
    doubleClick(u->w.get(), placeOf(remoteSide, "a"), [&] {
        fs::remove("remote/a");
        pane(remoteSide).reload();
        settle();
    });
    EXPECT_EQ(pane(remoteSide).target(), "/") << "a node that is gone leaves its click to no other";
}

TEST_F(Panes, TheSecondClickOnADialogsButtonMissesThePaneBehindIt) {
    putMany("remote");
    connect();
    tap(remoteSide, "100");
    press("Activity");
    auto* close = buttons("Close").front();
    // This offset brings the clicked point of Close over row 105. The first click closes the
    // dialog and the second reaches the window, where an ordinary click would select /105 and a
    // double click would queue it.
    const auto aboveRow = u->w->mapToGlobal(placeOf(remoteSide, "105")) - close->mapToGlobal(QPoint(5, 5));
    front()->move(front()->pos() + aboveRow);
    settle();
    doubleClick(close, {5, 5});
    EXPECT_EQ(frontTitle(), "");
    EXPECT_EQ(pane(remoteSide).selected, "/100");
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(Panes, KeysOnlyMoveSelectAndOpenOneBranch) {
    for (const char* file : {"remote/a/x/1", "remote/a/y/1", "remote/other"}) put(file, "");
    connect();
    tap(remoteSide, "a");
    settle();
    commands();
    QApplication::clipboard()->setText("mine");
    // By default a QTreeView opens the whole subtree on an asterisk, which would list x and y
    // here, and copies the current row's text on Ctrl+C. The pane must do neither.
    key(Qt::Key_Asterisk);
    QTest::keyClick(u->w->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_THAT(work(), IsEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), "mine");

    for (const auto step : {Qt::Key_Down, Qt::Key_Right}) key(step);
    settle();
    EXPECT_THAT(rows(remoteSide), ElementsAre("a", " x", "  1", " y", "other"));
    for (const auto step : {Qt::Key_Home, Qt::Key_Left}) key(step);
    EXPECT_THAT(rows(remoteSide), ElementsAre("a", "other"));
}

TEST_F(Panes, TheKeyboardActsOnlyOnTheSelectedRow) {
    put("remote/a", "");
    put("remote/b", "");
    connect();
    // Focus alone selects nothing, so the first Return has no row to act on. Down then selects the
    // first row, not the one after it.
    pane(remoteSide).tree->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_THAT(takeEvents(), IsEmpty());
    key(Qt::Key_Return);
    EXPECT_THAT(takeEvents(), Contains(milestone("Queued", "/a")));

    put("remote/d/hidden", "");
    press("Refresh", pane(remoteSide).box);
    settle();
    tap(remoteSide, "d");
    settle();
    tap(remoteSide, "hidden");
    const auto* tree = pane(remoteSide).tree;
    // The click falls on the branch arrow at the left edge and closes d while the file inside it
    // is selected. Return must not queue a row that is out of sight.
    QTest::mouseClick(u->w->windowHandle(), Qt::LeftButton, {},
                      {tree->mapTo(u->w.get(), QPoint(5, 0)).x(), placeOf(remoteSide, "d").y()});
    EXPECT_THAT(rows(remoteSide), ElementsAre("d", "a", "b"));
    takeEvents();
    key(Qt::Key_Return);
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(Panes, AListingOfAFolderThatWasLeftIsDropped) {
    put("remote/a", "");
    connect();
    // The reply is held until the entry names /x. It then arrives for a folder that the pane has
    // left, and may neither fill the rows nor mark the window as connected.
    const auto listing = holdAt("MLSD");
    press("Refresh", pane(remoteSide).box);
    type(pane(remoteSide).dir, "/x");
    listing.open();
    settle();
    EXPECT_THAT(rows(remoteSide), IsEmpty());
    EXPECT_FALSE(u->connected);
}

TEST_F(Panes, MoveTogetherWhenLinked) {
    for (const char* side : {"local", "remote"}) fs::create_directories(side + "/docs/2024"s);
    connect();
    press("Linked");
    EXPECT_EQ(status(), "Linked browsing  ·  Open matching subfolders together");
    tap(localSide, "docs");
    settle();
    doubleTap(localSide, "2024");
    settle();
    EXPECT_EQ(pane(remoteSide).folder(), "/docs/2024");
    press("Parent folder", pane(remoteSide).box);
    settle();
    EXPECT_EQ(pane(localSide).folder(), fullPath("local/docs"));

    type(pane(remoteSide).dir, "/docs//\n");
    settle();
    EXPECT_THAT(openMenu(remoteSide, "2024"), ElementsAre("Open folder", "Copy path", "Rename…", "Delete…"));
    choose("Open folder");
    EXPECT_EQ(status(), "Choose a child folder");
    EXPECT_EQ(pane(localSide).folder(), fullPath("local/docs"));
}

TEST_F(Panes, KeepTheBytesOfNamesThatAreNotUtf8) {
    put("remote/d\xff/f\xfe", "down");
    put("local/e\xfd/g\xfc", "up");
    connect();
    doubleTap(remoteSide, "d\xff");
    doubleTap(localSide, "e\xfd");
    // Adding a slash by hand sends the folder's path through the text of the entry and back, which
    // must yield the byte ff again for the next double tap to find its file.
    click(pane(remoteSide).dir);
    key(Qt::Key_Slash);
    key(Qt::Key_Return);
    settle();
    doubleTap(remoteSide, "f\xfe");
    // The percent forms %FD and %FC stand for single raw bytes, so the link reaches the file
    // without its name ever being valid UTF-8.
    dropFiles(middleOf(remoteSide),
              {QUrl::fromEncoded(QByteArray::fromStdString("file://" + fullPath("local/e%FD/g%FC")))});
    settle();
    EXPECT_TRUE(holds("local/e\xfd/f\xfe", "down"));
    EXPECT_TRUE(holds("remote/d\xff/g\xfc", "up"));
}

TEST_F(Panes, ShowButKeepTheDirectionControlsOfAName) {
    const QChar reverse(0x202e);
    const auto name = "rtl" + QString(reverse) + "gpj.exe";
    put("remote/" + name.toStdString(), "");
    connect();
    EXPECT_FALSE(pane(remoteSide).model.index(0, 0, {}).data().toString().contains(reverse));
    openMenu(remoteSide, name.toStdString());
    choose("Copy path");
    EXPECT_EQ(QApplication::clipboard()->text(), "/" + name);

    openMenu(remoteSide, name.toStdString());
    choose("Rename…");
    QApplication::clipboard()->setText(name);
    key(Qt::Key_End);
    // The entry starts with the old name, so pasting at its end doubles it. Both direction
    // controls must reach the server although the entry displays neither.
    QTest::keySequence(front()->windowHandle(), QKeySequence::Paste);
    EXPECT_FALSE(field("New name")->displayText().contains(reverse));
    key(Qt::Key_Return);
    settle();
    EXPECT_THAT(namesIn("remote"), ElementsAre((name + name).toStdString()));
}

TEST_F(Panes, RenameWithinTheFolder) {
    put("remote/a/b", "");
    put("local/mine", "");
    connect();
    EXPECT_THAT(openMenu(localSide, "mine"), ElementsAre("Upload", "Copy path"));
    choose("Copy path");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), fullPath("local/mine"));

    tap(remoteSide, "a");
    settle();
    const auto rename = [&](const char* name) {
        openMenu(remoteSide, "b");
        choose("Rename…");
        type(field("New name"), name);
    };
    for (const char* name : {"x/y", "..", ""}) {
        rename(name);
        press("Save");
        EXPECT_THAT(labels(), ElementsAre("Error", "Invalid argument"));
        press("OK");
    }
    // The line break acts as Return and saves. The blank before it belongs to the name, while the
    // leading blank in the expected row is the indentation.
    rename("c \n");
    settle();
    EXPECT_THAT(rows(remoteSide), ElementsAre("a", " c "));
}

TEST_F(Panes, DeleteTheNodeThatTheMenuBeganOn) {
    put("remote/full/x", "");
    put("remote/m<b>", "");
    connect();
    openMenu(remoteSide, "m<b>");
    // The new file sorts between full and m<b>, so after the reload it stands in the row where the
    // menu was opened. A menu that remembered the row would delete it.
    put("remote/innocent", "");
    pane(remoteSide).reload();
    settle();
    choose("Delete…");
    EXPECT_THAT(labels(), ElementsAre("Delete remote item", "Permanently remove /m<b>?"));
    press("Yes");
    settle();
    EXPECT_THAT(rows(remoteSide), ElementsAre("full", "innocent"));

    const auto remove = [&](
                            const char* name, const char* answer,
                            const std::function<void()>& meanwhile = [] {}) {
        openMenu(remoteSide, name);
        choose("Delete…");
        meanwhile();
        press(answer);
        settle();
    };
    remove("full", "Yes");
    EXPECT_THAT(labels(), ElementsAre("Error", R"(550 "directory not empty")"));
    press("OK");
    remove("innocent", "No");
    // The reset comes while the question is still open, and the Yes given afterwards deletes
    // nothing.
    remove("innocent", "Yes", [&] { u->reset(); });
    EXPECT_THAT(namesIn("remote"), ElementsAre("full", "innocent"));
}

} // namespace
} // namespace tarnwick::test
