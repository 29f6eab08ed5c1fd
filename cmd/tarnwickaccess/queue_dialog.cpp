#include <algorithm>

#include <QAbstractScrollArea>
#include <QLayout>
#include <QScrollBar>
#include <fmt/core.h>

#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {
namespace {

/// Takes a job out of a list, if it is still there.
std::optional<job> take(std::deque<job>& list, std::int64_t serial) {
    const auto found = std::ranges::find(list, serial, &job::serial);
    if (found == list.end()) return std::nullopt;
    auto taken = std::move(*found);
    list.erase(found);
    return taken;
}

/// Shows one job after another as the queue moves or scrolls. A button acts on the job that it was
/// pressed on, whatever the row shows by the time that it is released.
class JobRow : public QWidget {
public:
    JobRow(workspace& u, QAbstractScrollArea* list) : QWidget(list->viewport()), u(u), list(list) {
        auto* texts = vbox({heading, remote, local});
        texts->layout()->setSpacing(2);
        heading->setFont(night::Font(QFont::Bold));
        auto* whole = vbox({hbox({filling(texts), toFront, retry, remove}), separator()});
        whole->setContentsMargins(0, night::Size("padding"), 0, 0);
        fill(this, whole, 0);
        for (auto* each : buttons()) {
            each->installEventFilter(this);
            connect(each, &QPushButton::pressed, this, [this] { pressed = shown; });
        }
    }

    [[nodiscard]] std::array<QPushButton*, 3> buttons() const { return {toFront, retry, remove}; }

    /// `position` counts the active, the waiting and the failed jobs, in that order.
    void showJobAt(std::size_t position) {
        if (u.current && position == 0) return showJob(u.current->work, "Active", "primary", {});
        const auto place = position - (u.current ? 1 : 0);
        if (place >= u.queue.size()) {
            return showJob(u.failed[place - u.queue.size()], "Failed", "warning", {retry, remove});
        }
        showJob(u.queue[place], fmt::format("Waiting {:02}", place + 1), "foreground", {toFront, remove});
    }

protected:
    /// The second click of a double click would land on the job that has moved up.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        list->setFocus();
        return true;
    }

private:
    void showJob(const job& work, std::string_view kind, std::string_view color,
                 const QList<QPushButton*>& offered) {
        const bool changed = std::exchange(shown, work.serial) != work.serial;
        heading->display(fmt::format("{}   ·   {}   ·   {}", kind,
                                     work.dir == remoteSide ? "Download" : "Upload", work.a.Address));
        setColor(heading, night::Color(color));
        remote->display(work.remote);
        local->display(work.local);
        const bool cut = !parentWidget()->rect().contains(geometry());
        for (auto* each : buttons()) {
            // Were the focus to stay, the next key press would act on another job, or on one out of sight.
            const bool losesFocus = changed || cut || !offered.contains(each);
            if (losesFocus && each->hasFocus() && !each->isDown()) list->setFocus();
            each->setFocusPolicy(cut ? Qt::ClickFocus : Qt::StrongFocus);
            each->setVisible(offered.contains(each));
        }
    }

    workspace& u;
    QWidget* list;
    std::int64_t shown = 0;
    std::int64_t pressed = 0;

    Label* heading = label("");
    Label* remote = label("");
    Label* local = muted(label(""));
    QPushButton* toFront = iconButton("arrowUp", "Move to the front", [this] {
        if (auto work = take(u.queue, pressed)) u.queue.push_front(*std::move(work));
        u.queueRefresh();
    });
    QPushButton* retry = button("Retry", [this] {
        if (auto work = take(u.failed, pressed)) u.queue.push_back(*std::move(work));
        u.next();
    });
    QPushButton* remove = iconButton("delete", "Remove", [this] {
        if (!take(u.queue, pressed)) take(u.failed, pressed);
        u.queueRefresh();
    });
};

/// Scrolls over any number of jobs with only as many rows as are in view.
class JobList : public QAbstractScrollArea {
public:
    explicit JobList(workspace& u) : u(u) {
        addRow();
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
        while (std::ssize(rows) < view.height() / height + 2) addRow();
        int position = top / height;
        for (auto* shown : rows) {
            shown->setGeometry(0, position * height - top, view.width(), height);
            const bool inView = position < count && shown->y() < view.height();
            if (inView) shown->showJobAt(static_cast<std::size_t>(position));
            shown->setVisible(inView);
            ++position;
        }
    }

protected:
    void resizeEvent(QResizeEvent* /*event*/) override { rebuild(); }
    void scrollContentsBy(int /*dx*/, int /*dy*/) override { rebuild(); }

private:
    void addRow() {
        QWidget* previous = this;
        if (!rows.empty()) previous = rows.back()->buttons().back();
        for (auto* next : rows.emplace_back(new JobRow(u, this))->buttons()) {
            setTabOrder(std::exchange(previous, next), next);
        }
    }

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
    dialog->arrange(card(jobs), {565, 440});
    dialog->open();
    queueRefresh();
}

} // namespace tarnwick::desktop
