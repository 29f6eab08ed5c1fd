#include <algorithm>

#include <QAbstractScrollArea>
#include <QLayout>
#include <QScrollBar>
#include <fmt/core.h>

#include "cmd/tarnwickaccess/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {
namespace {

/// Shows the job at one place of the active, waiting and failed jobs, counted in that order.
class JobRow : public QWidget {
public:
    JobRow(workspace& u, QWidget* parent) : QWidget(parent), u(u) {
        auto* texts = vbox({heading, remote, local});
        texts->layout()->setSpacing(2);
        heading->setFont(night::Font(QFont::Bold));
        auto* whole = vbox({hbox({filling(texts), toFront, retry, remove}), separator()});
        whole->setContentsMargins(0, night::Size("padding"), 0, 0);
        fill(this, whole, 0);
    }

    void showJob(std::size_t position) {
        const bool active = u.current && position == 0;
        place = position - (u.current && !active ? 1 : 0);
        list = active ? nullptr : &u.queue;
        if (!active && place >= u.queue.size()) {
            place -= u.queue.size();
            list = &u.failed;
        }
        const bool waiting = list == &u.queue;
        const auto& work = active ? u.current->work : (*list)[place];
        const auto kind =
            waiting ? fmt::format("Waiting {:02}", place + 1) : std::string(active ? "Active" : "Failed");
        heading->display(fmt::format("{}   ·   {}   ·   {}", kind,
                                     work.dir == remoteSide ? "Download" : "Upload", work.a.Address));
        setColor(heading, night::Color(waiting ? "foreground" : active ? "primary" : "warning"));
        remote->display(work.remote);
        local->display(work.local);
        toFront->setVisible(waiting);
        retry->setVisible(!active && !waiting);
        remove->setVisible(!active);
        // A press that began on another job must not end on this one.
        for (auto* pressable : {toFront, retry, remove}) pressable->setDown(false);
    }

private:
    job take() {
        auto taken = std::move((*list)[place]);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(place));
        return taken;
    }

    workspace& u;
    std::deque<job>* list = nullptr;
    std::size_t place = 0;

    Label* heading = label("");
    Label* remote = label("");
    Label* local = muted(label(""));
    QPushButton* toFront = iconButton("arrowUp", "Move to the front", [this] {
        u.queue.push_front(take());
        u.queueRefresh();
    });
    QPushButton* retry = button("Retry", [this] {
        u.queue.push_back(take());
        u.next();
    });
    QPushButton* remove = iconButton("delete", "Remove", [this] {
        take();
        u.queueRefresh();
    });
};

/// Scrolls over any number of jobs with only as many rows as are in view.
class JobList : public QAbstractScrollArea {
public:
    explicit JobList(workspace& u) : u(u), rows{new JobRow(u, viewport())} {
        setAccessibleName("Transfers");
        setFrameShape(QFrame::NoFrame);
        viewport()->setAutoFillBackground(false);
        empty->setParent(viewport());
    }

    void rebuild() {
        const int height = rows.front()->sizeHint().height();
        const auto count = static_cast<int>((u.current ? 1 : 0) + u.queue.size() + u.failed.size());
        const auto view = viewport()->size();
        verticalScrollBar()->setRange(0, std::max(0, count * height - view.height()));
        verticalScrollBar()->setPageStep(view.height());
        verticalScrollBar()->setSingleStep(height / 3);
        empty->setVisible(count == 0);

        const int top = verticalScrollBar()->value();
        while (std::ssize(rows) < view.height() / height + 2) rows.push_back(new JobRow(u, viewport()));
        int position = top / height;
        for (auto* shown : rows) {
            if (position < count) shown->showJob(static_cast<std::size_t>(position));
            shown->setGeometry(0, position * height - top, view.width(), height);
            shown->setVisible(position++ < count);
        }
    }

protected:
    void resizeEvent(QResizeEvent* /*event*/) override { rebuild(); }
    void scrollContentsBy(int /*dx*/, int /*dy*/) override { rebuild(); }

private:
    workspace& u;
    std::vector<JobRow*> rows;
    QLabel* empty = plainLabel("No pending transfers");
};

} // namespace

void workspace::showQueue() {
    auto* jobs = new JobList(*this);
    queueRefresh = [jobs] { jobs->rebuild(); };
    auto* dialog = new Dialog(w.get(), "Transfer queue");
    QObject::connect(dialog, &QDialog::finished, dialog, [this] { queueRefresh = {}; });
    dialog->present(card(jobs), {565, 440});
    queueRefresh();
}

} // namespace tarnwick::desktop
