#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "tests/desktop/driver.h"

namespace tarnwick::test {
namespace {

using Panes = Desktop;

TEST_F(Panes, SortFilterAndListABranchOnce) {
    for (const char* file : {"a9", "a10", "B.PDF", "z/in.pdf", "z/out"}) put("remote/"s + file, "");
    put("local/notes", "");
    connect();
    EXPECT_THAT(rows(remoteSide), ElementsAre("z", "B.PDF", "a10", "a9"));
    for (int round = 0; round < 3; ++round) {
        tap(remoteSide, "z");
        settle();
    }
    EXPECT_THAT(work(), ElementsAre("MLSD /z"));

    key(Qt::Key_Down);
    EXPECT_EQ(status(), "/z/in.pdf");
    type(field("Filter both panes…"), "Pdf");
    EXPECT_THAT(rows(remoteSide), ElementsAre("z", " in.pdf", "B.PDF"));
    EXPECT_THAT(rows(localSide), IsEmpty());
    EXPECT_THAT(labels(), Contains("4 items"));
    press("Download");
    EXPECT_EQ(status(), "Select a file first");
}

TEST_F(Panes, ARefreshKeepsBranchesSelectionAndScrollPosition) {
    for (int number = 100; number < 200; ++number) put(fmt::format("remote/m/{}", number), "");
    connect();
    tap(remoteSide, "m");
    settle();
    pane(remoteSide).tree->verticalScrollBar()->setValue(20);
    tap(remoteSide, "125");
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

TEST_F(Panes, TheKeyboardActsOnlyOnTheSelectedRow) {
    put("remote/a", "");
    put("remote/b", "");
    connect();
    pane(remoteSide).tree->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    EXPECT_THAT(takeEvents(), IsEmpty());
    key(Qt::Key_Return);
    EXPECT_THAT(takeEvents(), Contains(milestone("Queued", "/a")));
}

TEST_F(Panes, AListingOfAFolderThatWasLeftIsDropped) {
    put("remote/a", "");
    connect();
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
    click(pane(remoteSide).dir);
    key(Qt::Key_Slash);
    key(Qt::Key_Return);
    settle();
    doubleTap(remoteSide, "f\xfe");
    dropFiles(middleOf(remoteSide),
              {QUrl::fromEncoded(QByteArray::fromStdString("file://" + fullPath("local/e%FD/g%FC")))});
    settle();
    EXPECT_TRUE(holds("local/e\xfd/f\xfe", "down"));
    EXPECT_TRUE(holds("remote/d\xff/g\xfc", "up"));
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
        press("Save");
        settle();
    };
    for (const char* name : {"x/y", "..", ""}) {
        rename(name);
        EXPECT_THAT(labels(), ElementsAre("Error", "Invalid argument"));
        press("OK");
    }
    rename("c \n");
    EXPECT_THAT(rows(remoteSide), ElementsAre("a", " c "));
}

TEST_F(Panes, DeleteTheNodeThatTheMenuBeganOn) {
    put("remote/full/x", "");
    put("remote/m<b>", "");
    connect();
    openMenu(remoteSide, "m<b>");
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
    remove("innocent", "Yes", [&] { u->reset(); });
    EXPECT_THAT(namesIn("remote"), ElementsAre("full", "innocent"));
}

} // namespace
} // namespace tarnwick::test
