/*
 * Drives the dialogs of the desktop window with clicks and keys, against a real server and sandbox
 * folders. A test opens a dialog with press(), fills it in with type() and pick(), and calls
 * settle() so that background work and its results are through before it looks at labels, lines
 * and rows. Tests about overlapping work hold a server command with a gate, act while it waits,
 * then open the gate and settle. An empty frontTitle() means that no dialog is left open.
 */
#include <QApplication>
#include <QPlainTextEdit>

#include "tests/desktop/driver.h"

namespace tarnwick::test {
namespace {

using access::Site;
using desktop::textOf;

class Dialogs : public Desktop {
protected:
    // Both panes have a button of this name, so the search is limited to the pane's own box.
    void openFolders(Side side) const {
        press("Choose or create folders", pane(side).box);
        settle();
    }

    /// The texts in front that have the colour of an error.
    [[nodiscard]] Texts errors() const {
        // Errors are told from other labels by colour alone, so a message shown in the normal
        // colour is not found.
        Texts texts;
        for (const auto* shown : front()->findChildren<QLabel*>()) {
            const bool marked = shown->palette().windowText() == desktop::night::Color("error");
            if (marked) texts.push_back(desktop::toBytes(shown->text()));
        }
        return texts;
    }

    [[nodiscard]] QPlainTextEdit* paths() const { return front()->findChild<QPlainTextEdit*>(); }

    void create(std::string_view text) const {
        // A line break in the text is typed as Return, which starts a new path in this editor.
        type(paths(), text);
        press("Create folders");
        settle();
    }
};

TEST_F(Dialogs, ProfilesAreSavedUsedAndRemoved) {
    put("elsewhere/x", "");
    fillInAccount();
    press("Servers");
    // Refused, because the profile has no name yet.
    press("Save & use");
    EXPECT_THAT(labels(), ElementsAre("Error", "Invalid or duplicate server"));
    press("OK");
    // The final line break presses Return in the name field.
    type(field("Profile name"), "work\n");
    type(field("/"), "");
    type(field("Local bookmark"), fullPath("elsewhere"));
    type(field("Automatic"), "not-yet.qxk");
    press("Save & use");
    settle();
    const Site work{"work",        server->address(),    user, "", server->certificateFile(),
                    "not-yet.qxk", fullPath("elsewhere")};
    // The profile that was there from the start stays first, and the new one is added after it.
    EXPECT_THAT(must(access::LoadSites()), ElementsAre(testing::_, work));
    EXPECT_EQ(status(), "Selected  ·  work");
    EXPECT_EQ(pane(remoteSide).folder(), "/");
    EXPECT_THAT(rows(localSide), ElementsAre("x"));
    // Using a profile that names a device file turns device login on and empties the password.
    EXPECT_TRUE(u->device->isChecked() && textOf(u->password).empty());

    // Typed into the main window, to show that removing a profile leaves the host there alone.
    type(u->host, "another");
    press("Servers");
    pick(0);
    press("Remove");
    EXPECT_THAT(labels(), Contains("Remove Tarnwick? Device files are kept."));
    press("Yes");
    EXPECT_THAT(lines(), ElementsAre("work  ·  " + server->address()));
    EXPECT_EQ(textOf(field("Host:port")), "another");
    pick(0);
    press("New");
    EXPECT_EQ(textOf(field("Profile name")), "");
    pick(0);
    click(front()->findChild<QListView*>());
    press("Save & use");
    // Saving an existing profile replaces it, so the list still has one entry.
    EXPECT_THAT(must(access::LoadSites()), ElementsAre(work));
    EXPECT_EQ(textOf(u->ca), work.CA) << "set after the host, which empties it";

    // Valid JSON but not a list of servers: the error appears instead of the dialog.
    put("config/servers.json", "[1]");
    press("Servers");
    EXPECT_THAT(labels(), ElementsAre("Error", MatchesRegex("Read .*/servers.json: json: .*")));
}

TEST_F(Dialogs, SettingsChangeNothingUntilApplied) {
    const Browser browser;
    connect();
    // Cancelling comes first, while the connection stands. Applying changes the certificate and
    // ends the connection, so connected is the opposite of apply.
    for (const bool apply : {false, true}) {
        press("Settings");
        type(field("System certificate store"), "ca.pem");
        press("Server TLS  ·  Open admin");
        press(apply ? "Apply" : "Cancel");
        EXPECT_EQ(textOf(u->ca) == "ca.pem", apply);
        EXPECT_EQ(u->connected, !apply);
    }
    // The admin page was opened once in each round, whether the settings were then applied or not.
    EXPECT_EQ(browser.opened, Texts(2, "http://127.0.0.1:3000/"));

    press("Settings");
    // Return in the field applies the settings just like the button.
    type(field("Automatic per server and user"), "device.qxk\n");
    EXPECT_EQ(textOf(u->key), "device.qxk");
}

TEST_F(Dialogs, OpenWithAVisibleFocusAndCannotBeSqueezed) {
    connect();
    // Each opener is paired with the accessible name of the widget that must have the focus once
    // its dialog is open.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Servers", "Profile name"},
        {"Settings", "System certificate store"},
        {"Search the server", "Search remote names…"},
        {"Choose or create folders", "One path per line, e.g. Studio/Design"},
        {"Compare", "Differences"},
        {"Queue", "Transfers"},
        {"Activity", "Activity"},
    };
    for (const auto& [opener, first] : cases) {
        press(opener);
        settle();
        EXPECT_EQ(QApplication::focusWidget()->accessibleName().toStdString(), first);
        EXPECT_TRUE(focusShows()) << opener;
        const auto opened = front()->size();
        // The dialog must refuse the smaller size and keep the one it opened with.
        front()->resize(1, 1);
        EXPECT_EQ(front()->size(), opened) << opener;
        // Closes the dialog, or the next opener would be out of reach behind it.
        key(Qt::Key_Escape);
        settle();
    }
}

TEST_F(Dialogs, EnterDeclinesAQuestionAndShowsThatItWill) {
    put("remote/a", "");
    connect();
    openMenu(remoteSide, "a");
    choose("Delete…");
    settle();
    // Return presses the button with the focus, so No must have it from the start, and visibly.
    EXPECT_TRUE(buttons("No").front()->hasFocus() && focusShows());
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(frontTitle(), "");
    EXPECT_THAT(work(), IsEmpty());
}

TEST_F(Dialogs, AComparisonQueuesOnlyMissingFilesIntoTheComparedFolder) {
    press("Compare");
    EXPECT_EQ(status(), "Connect before comparing");
    for (const char* file :
         {"local/both", "local/in/x", "remote/both", "remote/a", "remote/b", "remote/dir/x"}) {
        // Each file holds its own path, so the two files named both differ in size: "local/both"
        // has 10 bytes, "remote/both" has 11.
        put(file, file);
    }
    connect();
    // Selects a folder without entering it. The comparison must still be about the folder that is
    // shown.
    tap(localSide, "in");
    press("Compare");
    settle();
    EXPECT_THAT(lines(), ElementsAre("a: Remote only", "b: Remote only", "both: Size differs",
                                     "dir: Remote only", "in: Local only"));
    // Folders don't count as missing files: in is only local, yet there is nothing to upload, and
    // of a, b and dir only two can be downloaded.
    EXPECT_FALSE(buttons("Upload missing (0)")[0]->isEnabled());
    press("Download missing (2)");
    EXPECT_THAT(labels(), ElementsAre("Download", "Queue 2 missing files in this directory?\n" +
                                                      fullPath("local") + "\n/"));
    // Declining leaves the comparison open, so the same button can be pressed again.
    press("No");
    press("Download missing (2)");
    press("Yes");
    settle();
    EXPECT_EQ(frontTitle(), "");
    EXPECT_THAT(namesIn("local"), ElementsAre("a", "b", "both", "in"));
}

TEST_F(Dialogs, AComparisonOfAFolderThatWasLeftShowsNothing) {
    connect();
    const auto listing = holdAt("MLSD");
    press("Compare");
    // Changes the local folder while the comparison waits for the server, so its result belongs to
    // a folder that is no longer chosen.
    type(pane(localSide).dir, "missing");
    listing.open();
    settle();
    EXPECT_EQ(frontTitle(), "");

    // A new comparison uses the typed folder, and reports that it doesn't exist.
    press("Compare");
    settle();
    EXPECT_THAT(labels(), ElementsAre("Error", "Open missing: no such file or directory"));
}

TEST_F(Dialogs, ASearchOpensTheFolderOfAMatchOrIsCancelled) {
    put("remote/a/b/Report", "");
    put("remote/report", "");
    connect();
    const auto listing = holdAt("MLSD");
    // The filter is carried over into the search, so Find works below without typing anything.
    type(field("Filter both panes…"), "REP");
    press("Search the server");
    EXPECT_THAT(labels(), Contains("Search within /"));
    press("Find");
    // The second press must not start another search. The single MLSD below proves it, and also
    // that closing stops the walk before it enters /a.
    press("Find");
    until([&] { return listing.reached(); });
    EXPECT_THAT(labels(), Contains("Searching…"));
    press("Close");
    listing.open();
    settle();
    EXPECT_THAT(work(), ElementsAre("MLSD /"));

    press("Search the server");
    script().answer("MLSD", "550 No\r\n");
    press("Find");
    settle();
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("550")));
    // Takes the failing answer away, so the same dialog can search again after an error.
    script().on("MLSD", {});
    // Case is ignored, so "port" finds both Report and report.
    type(field("Search remote names…"), "port\n");
    settle();
    EXPECT_THAT(labels(), Contains("2 matches  ·  Select to open the parent directory"));
    EXPECT_THAT(lines(), ElementsAre("/a/b/Report", "/report"));
    pick(0);
    settle();
    EXPECT_EQ(frontTitle(), "");
    EXPECT_THAT(takeEvents(), Contains("Found  ·  /a/b/Report"));
    EXPECT_THAT(rows(remoteSide), ElementsAre("Report"));
}

TEST_F(Dialogs, TheSecondClickOnAMatchMissesTheWindow) {
    put("remote/report", "");
    connect();
    press("Search the server");
    type(field("Search remote names…"), "port\n");
    settle();
    pick(0);
    // As under Wayland, where it seems to land somewhere else.
    hurry();
    // This press counts as the second click of a double click and must be swallowed. The next one
    // comes after a pause and works.
    press("Pause");
    EXPECT_FALSE(u->paused);
    press("Pause");
    EXPECT_TRUE(u->paused);
}

TEST_F(Dialogs, ADoubleClickOnAFolderEntersOnlyThatOne) {
    put("local/outer/inner/x", "");
    openFolders(localSide);
    // Settling between the clicks lets the list change to the contents of outer, so the second
    // click lands where inner now is. It must not enter inner, whose list would be empty.
    doubleClick(front()->findChild<QListView*>()->viewport(), {50, 5}, settle);
    settle();
    EXPECT_THAT(lines(), ElementsAre("inner"));
}

TEST_F(Dialogs, FoldersAreCreatedWalkedAndUsedOnEitherSide) {
    connect();
    // The same steps run on both sides, which are expected to differ only in their base folder.
    for (const auto& [side, base] : {std::pair{localSide, fullPath("local")}, {remoteSide, "/"s}}) {
        openFolders(side);
        create("../x");
        EXPECT_THAT(errors(), ElementsAre("invalid relative folder path"));
        // Blanks around a path and empty lines are ignored, so this makes a/b and a/c.
        create("a/b\n  a/c \n\n");
        EXPECT_THAT(errors(), IsEmpty());
        EXPECT_THAT(takeEvents(), Contains("Created folders in " + base));
        EXPECT_THAT(rows(side), ElementsAre("a"));
        // The editor is emptied only after success. After a failure the text stays, as another
        // test here checks.
        EXPECT_EQ(paths()->toPlainText(), "");

        pick(0);
        settle();
        EXPECT_THAT(lines(), ElementsAre("b", "c"));
        // The list must be usable by keyboard alone. Both b and c are empty, so entering either
        // shows no lines.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        settle();
        EXPECT_THAT(lines(), IsEmpty());
        press("Up");
        settle();
        press("Use folder");
        settle();
        EXPECT_THAT(rows(side), ElementsAre("b", "c"));
    }
}

TEST_F(Dialogs, NoLocalFolderIsCreatedThroughALink) {
    fs::create_directory("outside");
    // The target is relative to the link's own folder, so it means the folder outside next to
    // local.
    fs::create_directory_symlink("../outside", "local/door");
    openFolders(localSide);
    EXPECT_THAT(lines(), IsEmpty());
    // Paths are made in order: first already exists when door/x fails, and it stays. The link is
    // treated as a file in the way, and nothing appears behind it.
    create("first\ndoor/x");
    EXPECT_THAT(labels(), Contains("mkdir " + fullPath("local/door") + ": file already exists"));
    EXPECT_THAT(rows(localSide), ElementsAre("first"));
    EXPECT_THAT(namesIn("outside"), IsEmpty());
    EXPECT_EQ(paths()->toPlainText(), "first\ndoor/x");
}

TEST_F(Dialogs, ACreationThatOutlastsItsDialogStillCounts) {
    connect();
    openFolders(remoteSide);
    const auto creation = holdAt("MKD");
    type(paths(), "late");
    press("Create folders");
    // While the creation is under way this does nothing, and the dialog stays in front. Close
    // still works.
    press("Use folder");
    EXPECT_EQ(frontTitle(), "Remote folders");
    press("Close");
    creation.open();
    settle();
    EXPECT_THAT(takeEvents(), Contains("Created folders in /"));
    // The result arrives after the dialog is gone, and the pane must still be refreshed.
    EXPECT_THAT(rows(remoteSide), ElementsAre("late"));
}

TEST_F(Dialogs, OnlyTheLatestListingOfTheCurrentConnectionCounts) {
    const Browser browser;
    put("remote/a b&é/inner/x", "");
    connect();
    tap(remoteSide, "a b&é");
    openFolders(remoteSide);
    press("Folder policy");
    press("Yes");
    // In the address a slash becomes %2F, the space a plus and the ampersand %26, and é becomes
    // its two UTF-8 bytes, %C3%A9.
    EXPECT_THAT(browser.opened, ElementsAre("http://127.0.0.1:3000/#folders?path=%2Fa+b%26%C3%A9&user=ada"));

    const Gate slow;
    // Holds every listing except that of the root, so that a later request can overtake an earlier
    // one.
    script().on("MLSD", [slow](Session& session, std::string_view path) {
        if (path != "/") slow.pass(session);
        return session.perform("MLSD", path);
    });
    // Entering inner is held, while Up from the folder still shown asks for the root and is
    // answered first. When the held listing arrives at last, it must not replace the newer one.
    pick(0);
    press("Up");
    until([&] { return !lines().empty(); });
    slow.open();
    settle();
    EXPECT_THAT(lines(), ElementsAre("a b&é"));

    // The dialog outlives the connection it was opened with. Its buttons must do no harm then, and
    // no listing comes any more.
    u->reset();
    press("Use folder");
    press("Up");
    settle();
    EXPECT_THAT(labels(), Contains("Loading folders…"));
}

} // namespace
} // namespace tarnwick::test
