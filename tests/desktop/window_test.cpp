/*
 * Drives the main window as a user would, with presses, typed text, keys, drags and resizes, and
 * checks what it then shows. The window is reached through u, and the remote side is a local
 * server whose folder the tests fill with put(). Network work takes its time, so settle() or
 * until() stands between an action and the checks on its result. takeEvents() hands over the
 * events gathered so far and is also called just to discard them before the step under test.
 */
#include <QApplication>
#include <QSplitter>

#include "platform/text/text.h"
#include "tests/desktop/driver.h"

namespace tarnwick::test {
namespace {

using desktop::textOf;
using desktop::toBytes;
using MainWindow = Desktop;

TEST_F(MainWindow, ConnectsAndGoesOfflineWithEveryChange) {
    put("remote/a", "");
    EXPECT_EQ(status(), "Drop files on Remote or drag between panes");
    press("Connect");
    EXPECT_EQ(status(), "Enter a username or choose a saved server");

    fillInAccount();
    takeEvents();
    key(Qt::Key_Return);
    settle();
    EXPECT_THAT(takeEvents(), ElementsAre("FTPS  ·  " + server->address() + "  ·  /",
                                          server->address() + "  ·  1 items  ·  /"));
    EXPECT_THAT(labels(), Contains("FTPS  Connected"));
    EXPECT_THAT(rows(remoteSide), ElementsAre("a"));

    // The newline at the end submits the form, so the wrong password leads to a login attempt
    // without a press on Connect.
    type(u->password, "wrong\n");
    settle();
    EXPECT_EQ(status(), "FTPS authentication failed");
    EXPECT_THAT(labels(), Contains("Offline"));
    EXPECT_THAT(rows(remoteSide), IsEmpty());

    // The certificate path follows the host text as typed: localhost:2121 brings up
    // state/localhost.crt, while the same text after a space leaves the field empty. The password
    // is cleared in both rounds.
    for (const char* host : {"localhost:2121", " localhost:2121"}) {
        type(u->host, host);
        EXPECT_EQ(textOf(u->password), "");
        EXPECT_EQ(textOf(u->ca), host[0] == ' ' ? "" : "state/localhost.crt");
    }
}

// Pairing takes the place of the password, whose field ends up empty and disabled. The test does
// not type it again, so the last connection has to come from the device.
TEST_F(MainWindow, PairsAndFindsItsDeviceAgain) {
    fillInAccount();
    press("Pair");
    settle();
    EXPECT_THAT(takeEvents(), Contains("Paired  ·  device and server keys verified"));
    EXPECT_TRUE(u->connected && u->device->isChecked() && !u->password->isEnabled());
    EXPECT_EQ(textOf(u->password), "");

    type(u->user, "other");
    EXPECT_FALSE(u->connected || u->device->isChecked());
    type(u->user, user);
    press("Connect");
    settle();
    EXPECT_TRUE(u->connected);
}

TEST_F(MainWindow, ResultsForAnEarlierAccountAreDroppedOrReduced) {
    put("remote/a", "");
    // Both gates must be set before the commands go out. Waiting for reached() then ensures that
    // listing and pairing are in flight when the user name changes.
    const auto listing = holdAt("MLSD");
    const auto pairing = holdAt("QXCOMMIT");
    fillInAccount();
    press("Connect");
    until([&] { return listing.reached(); });
    press("Pair");
    until([&] { return pairing.reached(); });
    type(u->user, "other");
    // Drops what the edit itself reported. Of the late results the listing leaves no trace, and
    // the pairing shrinks to one line naming ada, the account it was made for.
    takeEvents();
    listing.open();
    pairing.open();
    settle();
    EXPECT_THAT(takeEvents(), ElementsAre("Paired ada at " + server->address()));
    EXPECT_FALSE(u->connected || u->device->isChecked());
    EXPECT_THAT(rows(remoteSide), IsEmpty());
}

TEST_F(MainWindow, KeepsTheLatestEvents) {
    press("Activity");
    // One event more than the list keeps: number 1 falls out, so the 120 lines left begin with
    // number 2.
    for (int number = 1; number <= 121; ++number) u->event(std::to_string(number));
    const auto shown = lines();
    ASSERT_EQ(shown.size(), 120U);
    EXPECT_THAT(shown.front(), MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}     2"));

    press("Pause", u->w.get());
    EXPECT_FALSE(u->paused) << "the dialog is modal";
    press("Close");
    u->event("after it has closed");
}

TEST_F(MainWindow, RearrangesAtItsThresholds) {
    auto* split = u->w->findChild<QSplitter*>();
    // Widths are meant for the splitter, and the window is 12 pixels wider. The helper waits
    // because the layout may follow later.
    const auto resizeTo = [&](int width, int height = 760) {
        u->w->resize(width + 12, height);
        until([&] { return split->width() == width; });
    };
    const auto topOf = [&](const QWidget* widget) { return widget->mapTo(u->w.get(), QPoint()).y(); };
    const auto imbalance = [&] { return std::abs(split->sizes()[0] - split->sizes()[1]); };

    resizeTo(860);
    EXPECT_EQ(topOf(buttons("Connect")[0]), topOf(u->host));
    resizeTo(859);
    EXPECT_EQ(topOf(buttons("Connect")[0]), topOf(u->host) + u->host->height() + 7);

    const auto divider = split->handle(1)->mapTo(u->w.get(), split->handle(1)->rect().center());
    // From equal panes, moving the divider by 100 pixels makes the sizes differ by about 200.
    // Shrinking in proportion from 859 to 780 leaves about 180, still above the 150 asked for
    // below.
    drag(divider, divider + QPoint(100, 0));
    resizeTo(780);
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    EXPECT_GT(imbalance(), 150);
    resizeTo(779);
    EXPECT_EQ(split->orientation(), Qt::Vertical);
    // Stacking the panes discards the dragged sizes and shares the height evenly, give or take a
    // pixel when it is odd.
    EXPECT_LE(imbalance(), 1);

    resizeTo(700, 0);
    EXPECT_EQ(split->height(), 332);
}

TEST_F(MainWindow, TabFollowsTheLayoutAndEveryStopIsNamedAndMarked) {
    Texts stops;
    // Runs until the focus is back on the host field, where it must also start for the list to
    // match. The limit of 50 ends the loop if Tab does not come round.
    do {
        const auto* focused = QApplication::focusWidget();
        const auto name = focused->accessibleName();
        stops.push_back(toBytes(name.isEmpty() ? focused->property("text").toString() : name));
        EXPECT_TRUE(focusShows()) << stops.back();
        key(Qt::Key_Tab);
    } while (!u->host->hasFocus() && stops.size() < 50);
    EXPECT_EQ(stops, (Texts{"Server:port",
                            "Username",
                            "First password",
                            "Device key",
                            "Pair",
                            "Connect",
                            "Filter both panes…",
                            "Search the server",
                            "Linked",
                            "Compare",
                            "Queue",
                            "Upload",
                            "Parent folder",
                            "Directory",
                            "Choose or create folders",
                            "Refresh",
                            "Local files",
                            "Download",
                            "Parent folder",
                            "Directory",
                            "Choose or create folders",
                            "Refresh",
                            "Remote files",
                            "Pause",
                            "Activity",
                            "Servers",
                            "Settings"}));
}

TEST_F(MainWindow, EnterPressesTheFocusedButton) {
    press("Pause");
    EXPECT_TRUE(u->paused && focusShows());
    key(Qt::Key_Return);
    EXPECT_FALSE(u->paused);
}

TEST_F(MainWindow, OneLineHidesNothingAndKeepsErrorsApart) {
    const auto drawn = [&](const char* text) {
        u->status->display(text);
        return u->status->grab().toImage();
    };
    EXPECT_EQ(drawn("reset\nunexpected EOF"), drawn("reset  ·  unexpected EOF"));
    EXPECT_NE(drawn("reset\nunexpected EOF"), drawn("reset unexpected EOF"));
    // A control character and a line separator must look like an undecodable byte, so that neither
    // vanishes from a file name.
    for (const char* name : {"a.jpg\u009c.exe", "a.jpg\u2028.exe"}) {
        EXPECT_EQ(drawn(name), drawn("a.jpg\xff.exe"));
    }
}

TEST(Display, SizesAndBytesSurviveTheScreen) {
    Texts shown;
    // The unit is chosen before rounding: 1,048,575 bytes are still KiB and round up to 1024.0,
    // and one byte more gives 1.0 MiB.
    for (const std::int64_t bytes : {1023, 1536, 1'048'575, 1'048'576, 1'073'741'824}) {
        shown.push_back(desktop::size(bytes));
    }
    EXPECT_THAT(shown, ElementsAre("1023 B", "1.5 KiB", "1024.0 KiB", "1.0 MiB", "1.00 GiB"));
    // File names are bytes and need not be valid UTF-8. A lone continuation byte, an encoded
    // surrogate and a cut sequence must come back unchanged, or the name on screen would no longer
    // lead to its file.
    for (const char* name : {"\xef\xbb\xbfmark", "😀\x80", "\xed\xb2\x80", "\U00010080",
                             "\U00010004\u009c\x9c", "\xe2\x81\xa7שם\xe2\x81\xa9", "a\xff\xe2\x82"}) {
        EXPECT_EQ(toBytes(desktop::toDisplay(name)), name) << quote(name);
    }
}

} // namespace
} // namespace tarnwick::test
