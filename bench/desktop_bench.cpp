/*
 * Times the desktop client by driving its window within this process, against a test server.
 * `measure` builds and shows the window, gives it the server and the password, and opens the root
 * folder before anything is timed. The measurements then act on the window and wait in `until`,
 * which runs the event loop and has the result painted, so that the painting counts too.
 */
#include <QTest>

#include "bench/measure.h"
#include "cmd/tarnwickaccess/kit/application.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::bench {
namespace {

using namespace desktop;

/// Runs the event loop until a condition holds, and then has the outcome painted.
void until(const std::function<bool()>& condition) {
    while (!condition()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    // `update` only asks for a repaint; sending the posted requests makes it happen before the
    // clock stops.
    for (auto* window : QApplication::topLevelWidgets()) window->update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void show(pane& side, std::string_view folder) {
    // Clearing comes first, since the wait takes any text in the count as the sign that the folder
    // is shown.
    side.clear();
    side.goTo(folder);
    until([&] { return !side.count->text().isEmpty(); });
}

void measureDownload(workspace& u, const Stage& stage) {
    makeFile("remote/large", GiB);
    const auto queued = [&] {
        discard("local/large");
        const double taken = seconds([&] {
            u.enqueue(remoteSide, "/large");
            until([&] { return !u.current; });
        });
        // An idle queue does not tell success from failure, so the list of failures is consulted
        // before the time is used.
        if (!u.failed.empty()) throw std::runtime_error(u.events.back());
        return taken;
    };
    compareTimes("1 GiB download through the queue", queued, "`qxaccess get`",
                 stage.timed({"get", "large", "local/large"}, "local/large"), 1.1);
}

void measureLargeFolders(workspace& u) {
    makeFolder("remote/many", 100'000);
    makeFolder("remote/few", 10'000);
    auto& remote = *u.panes[remoteSide];
    const auto showing = [&](const char* folder) {
        return [&remote, folder] {
            // Each sample starts from the root, and getting there is not timed.
            show(remote, "/");
            return seconds([&] { show(remote, folder); });
        };
    };
    compareTimes("showing a remote folder of 100,000 entries", showing("/many"), "of 10,000", showing("/few"),
                 12);

    // Every name holds the letter, so that the tree has them all to lay out again.
    auto* filter = u.link->parentWidget()->findChild<QLineEdit*>();
    const auto typing = [&](const char* folder) {
        return [&remote, filter, folder] {
            filter->clear();
            show(remote, folder);
            return seconds([&] {
                QTest::keyClick(filter, Qt::Key_R);
                // The condition holds at once, so this does not wait for an event; it handles
                // those pending and paints.
                until([] { return true; });
            });
        };
    };
    compareTimes("one filter keystroke among 100,000", typing("/many"), "among 10,000", typing("/few"), 12);
    show(remote, "/");
}

void measureQueueing(workspace& u) {
    // This benchmark makes no files for the queued paths, so the queue must not start on them.
    u.pause();
    const auto queueing = [&](int count) {
        return [&u, count] {
            u.queue.clear();
            const double taken = seconds([&] {
                for (int number = 0; number < count; ++number) {
                    u.enqueue(remoteSide, fmt::format("/file-{}", number));
                }
                u.showQueue();
                // `showQueue` must have opened its modal window by now, since the condition uses
                // it unchecked.
                until([] { return QApplication::activeModalWidget()->windowHandle()->isExposed(); });
            });
            // Closed outside the timing, so that the next round opens the queue anew.
            QApplication::activeModalWidget()->close();
            return taken;
        };
    };
    compareTimes("queueing 5,000 files and opening the queue", queueing(5000), "500 files", queueing(500),
                 12);
}

void measure() {
    const Stage stage;
    fs::create_directory("local");
    // Qt needs the application before any widget. Being declared before the window, it is also
    // destroyed after it.
    const auto application = createApplication();
    preferOpenGL();
    const auto u = build(fullPath("local"));
    u->w->show();
    u->use({.Host = stage.server->address(),
            .User = stage.server->settings.user,
            .CA = stage.server->certificateFile()});
    setText(u->password, stage.password);
    show(*u->panes[remoteSide], "/");

    measureDownload(*u, stage);
    measureLargeFolders(*u);
    // Comes last because it pauses the queue and does not resume it, while the download needs it
    // running.
    measureQueueing(*u);
}

} // namespace
} // namespace tarnwick::bench

int main(int argc, char** argv) {
    return tarnwick::bench::runBenchmark(argc, argv, tarnwick::bench::measure);
}
