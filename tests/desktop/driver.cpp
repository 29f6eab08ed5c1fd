/*
 * Carries out what a user does with the desktop window, and reads back what the window shows.
 * Mouse and key events are sent to windows rather than to single widgets, so whatever lies at the
 * position or has the focus receives them. front() decides which window that is: an open menu,
 * else a modal dialog, else the main window. Background work reaches the window only through the
 * event loop, which runs while until() and settle() wait, so a test must settle before it reads
 * the result of such work.
 */
#include "tests/desktop/driver.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QThreadPool>

namespace tarnwick::test {
namespace {

using desktop::toBytes;
using desktop::toDisplay;

// processEvents leaves out deferred deletions, so these are sent separately. Otherwise closed
// dialogs and their widgets would stay and still be found.
void runEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Notices what background tasks post to the UI thread while it lives.
struct ResultWatch : QObject {
    // A filter on the application object sees the events of all objects in the UI thread.
    ResultWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Calls posted to the application object arrive as MetaCall events. Returning false lets
        // them through, so watching changes nothing.
        seen = seen || (receiver == QCoreApplication::instance() && event->type() == QEvent::MetaCall);
        return false;
    }

    bool seen = false;
};

QPoint inWindow(const QWidget* widget, QPoint position) {
    return widget->mapTo(widget->window(), position);
}

void clickAt(const QWidget* widget, QPoint position) {
    // Clicking the window instead of the widget lets a covering widget or a modal dialog take or
    // block the click, as with a real mouse.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, inWindow(widget, position));
    runEvents();
}

template <class Widget>
std::vector<Widget*> shownIn(const QWidget* container) {
    std::vector<Widget*> shown;
    for (auto* child : container->findChildren<Widget*>()) {
        // Dialogs may be children of the main window, so widgets that belong to another window are
        // left out.
        if (child->isVisible() && child->window() == container->window()) shown.push_back(child);
    }
    // Sorts from top to bottom, and widgets at the same height keep the order in which they were
    // found.
    std::ranges::stable_sort(shown, {}, [](const QWidget* widget) { return inWindow(widget, {}).y(); });
    return shown;
}

std::vector<QModelIndex> shownRows(const QTreeView* tree) {
    std::vector<QModelIndex> shown;
    // Follows the rows as displayed: children of an open folder are included, those of a closed
    // one are not.
    for (auto index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index)) {
        shown.push_back(index);
    }
    return shown;
}

} // namespace

// While this object lives, http addresses go to its open method, which Qt calls by name, and no
// real browser starts.
Browser::Browser() {
    QDesktopServices::setUrlHandler("http", this, "open");
}

Browser::~Browser() {
    QDesktopServices::unsetUrlHandler("http");
}

void Desktop::SetUp() {
    // The order matters: the server and sandbox come first, then the local folder, which the
    // window is built on.
    Served::SetUp();
    fs::create_directory("local");
    u = desktop::build(fullPath("local"));
    u->w->show();
    // Keyboard focus works only in an active window, so a test can't go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(u->w.get()));
}

void Desktop::TearDown() {
    // In this order, tasks that are still under way come back to a window that is gone.
    u.reset();
    server.reset();
    // Needs neither the window nor the server, as it looks only at the thread pool and the event
    // queue.
    settle();
}

void Desktop::until(const std::function<bool()>& condition, std::source_location where) {
    await(
        [&] {
            // Events run before each check, because a condition that depends on a background
            // result could not become true otherwise.
            runEvents();
            return condition();
        },
        where);
}

void Desktop::settle() {
    // A task posts its result before it ends, and handling that result may start the next. So all is
    // done only when the threads were idle and nothing came in after that.
    while (true) {
        until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
        // New in each round, so seen starts as false. If a task posts its result just before the
        // count drops to zero, the watch sees that result handled, and another round waits for
        // whatever it started.
        const auto watch = std::make_unique<ResultWatch>();
        runEvents();
        if (!watch->seen) return;
    }
}

QWidget* Desktop::front() const {
    // Lets a dialog that was just opened or closed take effect before the choice is made.
    runEvents();
    if (auto* menu = QApplication::activePopupWidget()) return menu;
    auto* dialog = QApplication::activeModalWidget();
    return dialog ? dialog : u->w.get();
}

std::string Desktop::frontTitle() const {
    return front() == u->w.get() ? "" : toBytes(front()->windowTitle());
}

Texts Desktop::labels() const {
    Texts texts;
    for (const auto* shown : shownIn<QLabel>(front())) {
        // Names from a server could contain markup, so a label with text must be set to show it
        // plainly.
        EXPECT_TRUE(shown->text().isEmpty() || shown->textFormat() == Qt::PlainText);
        texts.push_back(toBytes(shown->text()));
    }
    return texts;
}

Texts Desktop::lines() const {
    // Reads the topmost list, and throws if the front window has none.
    const auto* model = shownIn<QListView>(front()).at(0)->model();
    Texts texts;
    for (int line = 0; line < model->rowCount(); ++line) {
        const auto index = model->index(line, 0);
        // The description follows the name after a colon, as in "both: Size differs".
        const auto detail = toBytes(index.data(Qt::AccessibleDescriptionRole).toString());
        texts.push_back(toBytes(index.data().toString()) + (detail.empty() ? "" : ": " + detail));
    }
    return texts;
}

std::vector<QAbstractButton*> Desktop::buttons(std::string_view name, const QWidget* within) const {
    auto found = shownIn<QAbstractButton>(within ? within : front());
    // In a button's text a single ampersand marks a shortcut, so a real one is doubled: "Save &
    // use" is looked up as "Save && use". The accessible name is compared as it is.
    std::erase_if(found, [wanted = toDisplay(name)](const QAbstractButton* button) {
        return button->accessibleName() != wanted && button->text() != QString(wanted).replace('&', "&&");
    });
    // The result is never empty, so callers may take its first element without checking.
    if (found.empty()) throw std::runtime_error(fmt::format("no button {}", name));
    return found;
}

QLineEdit* Desktop::field(std::string_view placeholder) const {
    for (auto* entry : shownIn<QLineEdit>(front())) {
        if (entry->placeholderText() == toDisplay(placeholder)) return entry;
    }
    throw std::runtime_error(fmt::format("no entry {}", placeholder));
}

// Compares pictures of the window with and without the focus, then gives the focus back. Some
// widget must have the focus beforehand.
bool Desktop::focusShows() const {
    auto* focused = QApplication::focusWidget();
    const auto with = front()->grab().toImage();
    focused->clearFocus();
    const auto without = front()->grab().toImage();
    focused->setFocus();
    return with != without;
}

void Desktop::click(QWidget* widget) {
    clickAt(widget, widget->rect().center());
}

// After this, the next click falls within the double-click interval of the last one.
void Desktop::hurry() {
    // Takes back the pause that the toolkit's helper adds to every click.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
}

void Desktop::doubleClick(const QWidget* widget, QPoint position,
                          const std::function<void()>& between) const {
    // Worked out before the first click, which may close or replace the widget's window. The
    // second click goes to the same place on the screen, in whatever window is in front by then.
    const auto onScreen = widget->mapToGlobal(position);
    clickAt(widget, position);
    between();
    hurry();
    clickAt(front(), front()->mapFromGlobal(onScreen));
}

void Desktop::press(std::string_view name, const QWidget* within) const {
    // If several buttons match, the topmost one is pressed.
    click(buttons(name, within).front());
}

void Desktop::pick(int line) const {
    const auto* list = shownIn<QListView>(front()).at(0);
    // Row positions are relative to the viewport, not to the list with its frame.
    clickAt(list->viewport(), list->visualRect(list->model()->index(line, 0)).center());
}

void Desktop::key(Qt::Key key) const {
    QTest::keyClick(front()->windowHandle(), key);
    runEvents();
}

// Replaces what the entry holds: the click gives it the focus, then everything is selected and
// deleted. A line break is sent as Return. Each byte is sent as one key, so the text must be
// ASCII. The window is looked up again for each key, since Return may open or close one.
void Desktop::type(QWidget* entry, std::string_view text) const {
    click(entry);
    QTest::keyClick(front()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    for (const char letter : text) {
        if (letter == '\n') {
            key(Qt::Key_Return);
        } else {
            QTest::keyClick(front()->windowHandle(), letter);
        }
    }
}

void Desktop::fillInAccount() const {
    type(u->host, server->address());
    // Must come after the host, because typing a host empties the certificate field.
    desktop::setText(u->ca, server->certificateFile());
    type(u->user, user);
    type(u->password, password);
}

void Desktop::connect() {
    fillInAccount();
    press("Connect");
    press("Refresh", pane(localSide).box);
    settle();
    // Throws, so that a test doesn't go on without a connection and fail somewhere less clear.
    if (!u->connected) throw std::runtime_error("not connected: " + status());
    // Both results are dropped, so that the test later sees only commands and events of its own.
    commands();
    takeEvents();
}

Texts Desktop::rows(Side side) const {
    Texts texts;
    for (const auto& index : shownRows(pane(side).tree)) {
        auto& text = texts.emplace_back(toBytes(index.data().toString()));
        // Adds one space for each level, so a row inside an open folder "a" reads " b".
        for (auto above = index.parent(); above.isValid(); above = above.parent()) text.insert(0, " ");
    }
    return texts;
}

// The position is relative to the main window, which is what tap, doubleTap and drag expect.
QPoint Desktop::placeOf(Side side, std::string_view name) const {
    const auto* tree = pane(side).tree;
    for (const auto& index : shownRows(tree)) {
        if (index.data() == toDisplay(name)) {
            return inWindow(tree->viewport(), tree->visualRect(index).center());
        }
    }
    throw std::runtime_error(fmt::format("no row {}", name));
}

QPoint Desktop::middleOf(Side side) const {
    return inWindow(pane(side).box, pane(side).box->rect().center());
}

void Desktop::tap(Side side, std::string_view name) const {
    clickAt(u->w.get(), placeOf(side, name));
}

void Desktop::doubleTap(Side side, std::string_view name) const {
    doubleClick(u->w.get(), placeOf(side, name));
}

void Desktop::drag(QPoint from, QPoint to, const std::function<void()>& meanwhile) const {
    auto* window = u->w->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Goes half way first, so the drag is already under way when meanwhile looks at it with the
    // button still down.
    QTest::mouseMove(window, (from + to) / 2);
    meanwhile();
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    runEvents();
}

void Desktop::dropFiles(QPoint position, const QList<QUrl>& items) const {
    QMimeData carried;
    carried.setUrls(items);
    const auto offered = Qt::CopyAction | Qt::MoveAction;
    // Shift asks for a move, although a copy is offered too. The window has to choose the copy by
    // itself.
    QDragEnterEvent enter(position, offered, &carried, Qt::LeftButton, Qt::ShiftModifier);
    QDropEvent drop(position, offered, &carried, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(u->w->windowHandle(), &enter);
    QCoreApplication::sendEvent(u->w->windowHandle(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "after a move, the other program deletes its files";
}

// Leaves the menu open, so that choose() can pick from it afterwards.
Texts Desktop::openMenu(Side side, std::string_view name) const {
    QTest::mouseClick(u->w->windowHandle(), Qt::RightButton, {}, placeOf(side, name));
    Texts items;
    for (const auto* action : front()->actions()) items.push_back(toBytes(action->text()));
    return items;
}

void Desktop::choose(std::string_view item) const {
    // The cast throws if no menu is in front, so openMenu must come first.
    const auto& menu = dynamic_cast<QMenu&>(*front());
    for (auto* action : menu.actions()) {
        if (action->text() == toDisplay(item)) return clickAt(&menu, menu.actionGeometry(action).center());
    }
    throw std::runtime_error(fmt::format("no menu item {}", item));
}

std::string Desktop::status() const {
    return toBytes(u->status->text());
}

Texts Desktop::takeEvents() const {
    Texts texts;
    // Empties the window's list, so each event is returned once. The time at the start of a line
    // varies and is cut off by its fixed width.
    for (const auto& line : std::exchange(u->events, {})) {
        texts.push_back(line.substr("00:00:00     "s.size()));
    }
    return texts;
}

std::string Desktop::milestone(std::string_view word, std::string_view path) const {
    return fmt::format("{}  ·  {}  ·  {}", word, path, server->address());
}

} // namespace tarnwick::test
