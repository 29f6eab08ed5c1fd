/*
 * Keeps a log of timed events and shows it in a dialog on request. An event goes to the status
 * label and to the end of the list, and an open list view is refreshed at once, since its rows are
 * read from the list by index.
 */
#include <QTime>
#include <fmt/core.h>

#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {
namespace {

constexpr std::size_t mostEvents = 120;

void showLatest(ListView* log, std::size_t count) {
    log->showLines(count);
    log->scrollToBottom();
    // The keys then start from what is in view.
    log->selectionModel()->setCurrentIndex(log->model()->index(static_cast<int>(count) - 1, 0),
                                           QItemSelectionModel::NoUpdate);
}

} // namespace

void workspace::event(std::string_view text) {
    status->display(text);
    const auto now = QTime::currentTime();
    events.push_back(fmt::format("{:02}:{:02}:{:02}     {}", now.hour(), now.minute(), now.second(), text));
    // The event that makes it 121 pushes out the oldest, so 120 stay.
    if (events.size() > mostEvents) events.pop_front();
    if (log) showLatest(log, events.size());
}

void workspace::history() {
    log = new ListView("Activity", [this](std::size_t line) { return Line{events[line]}; });
    auto* dialog = new Dialog(w.get(), "Transfer activity");
    dialog->arrange(card(log), {710, 380});
    dialog->open();
    showLatest(log, events.size());
}

} // namespace tarnwick::desktop
