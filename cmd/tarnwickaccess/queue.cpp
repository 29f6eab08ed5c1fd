#include <algorithm>

#include <QTimer>
#include <fmt/core.h>

#include "cmd/tarnwickaccess/workspace.h"
#include "platform/os/file_system.h"
#include "platform/text/path.h"

namespace tarnwick::desktop {
namespace {

constexpr auto transferLimit = 24h;
constexpr std::size_t mostFailures = 100;

/// A fast transfer reports thousands of times a second, and a repaint can wait for the compositor.
constexpr auto repaintDelay = 100ms;

struct Outcome {
    Status status;
    bool cancelled;
};

Outcome transferTask(const job& work, const Context& ctx) {
    auto status = work.dir == remoteSide ? work.a.Download(ctx, work.remote, work.local)
                                         : work.a.Upload(ctx, work.local, work.remote);
    return {std::move(status), ctx.cancelled()};
}

std::string milestone(std::string_view word, const job& work) {
    return fmt::format("{}  ·  {}  ·  {}", word, work.remote, work.a.Address);
}

} // namespace

void workspace::enqueue(Side index, const std::string& path) {
    if (!connected) return event("Connect before transferring");
    if (path.empty()) return event("Select a file first");
    if (index == localSide) {
        const auto source = linkStatusOf(path);
        if (!source || !source->isRegular()) return event("Only regular files can be queued");
    }
    const auto destination = path::join(panes[index]->other().target(), path::base(path));
    queue.push_back({.a = account(),
                     .local = index == localSide ? path : destination,
                     .remote = index == localSide ? destination : path,
                     .dir = index,
                     .epoch = epoch,
                     .serial = ++jobsQueued});
    event(milestone("Queued", queue.back()));
    next();
}

void workspace::next() {
    if (!paused && !current && !queue.empty()) {
        auto first = std::move(queue.front());
        queue.pop_front();
        start(std::move(first));
    }
    if (queueRefresh) queueRefresh();
}

void workspace::pause() {
    paused = !paused;
    action->setText(paused ? "Resume" : "Pause");
    if (!paused) return next();
    cancel.request_stop();
    event("Paused  ·  partial files retained");
}

void workspace::start(job work) {
    current = std::make_shared<Run>(work);
    cancel = {};
    showFraction(0);
    event(milestone("Starting", work));

    work.a.Progress = [this, back = Background(w.get()),
                       run = current](std::string_view text, std::int64_t done, std::int64_t total) {
        back.post(
            [this, run, report = Report{std::string(text), done, total}] { transferProgress(run, report); });
    };
    const auto ctx = Context::withTimeout(transferLimit, cancel.get_token());
    runInBackground([work = std::move(work), ctx] { return transferTask(work, ctx); },
                    [this](const Outcome& outcome) { complete(outcome.status, outcome.cancelled); });
}

void workspace::transferProgress(const std::shared_ptr<Run>& run, Report report) {
    if (run != current) return;
    const bool repeats = report.event == access::transferringEvent;
    if (repeats && run->first) {
        if (!run->unshown) QTimer::singleShot(repaintDelay, w.get(), [this] { showUnshownProgress(); });
        run->unshown = std::move(report);
        return;
    }
    if (repeats) run->first = report;
    run->unshown = std::move(report);
    showUnshownProgress();
}

void workspace::showUnshownProgress() {
    const auto report = current ? std::exchange(current->unshown, std::nullopt) : std::nullopt;
    if (!report) return;
    if (report->total > 0) {
        showFraction(static_cast<double>(report->done) / static_cast<double>(report->total));
    }
    const auto line = current->statusLine(*report, queue.size());
    if (report->event == access::transferringEvent) {
        status->display(line);
    } else {
        event(line);
    }
}

void workspace::showFraction(double fraction) const {
    // With updates on, the bar would paint at once instead of with the next repaint.
    progress->setUpdatesEnabled(false);
    progress->setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * progress->maximum()));
    progress->setUpdatesEnabled(true);
}

void workspace::complete(const Status& outcome, bool cancelled) {
    showUnshownProgress();
    const auto work = std::exchange(current, nullptr)->work;
    cancel = std::stop_source(std::nostopstate);
    if (outcome) {
        showFraction(1);
        event(milestone("Complete", work));
        if (work.epoch == epoch) panes[work.dir]->other().reloadWhenIdle();
    } else if (cancelled) {
        queue.push_front(work);
        event("Paused  ·  " + work.remote);
    } else {
        failed.push_back(work);
        if (failed.size() > mostFailures) failed.pop_front();
        event(fmt::format("Failed  ·  {}  ·  {}", work.remote, outcome.error().text()));
    }
    next();
}

} // namespace tarnwick::desktop
