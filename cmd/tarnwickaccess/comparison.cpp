/*
 * Compares the two panes' current folders and offers to transfer what one side lacks. compare()
 * lists both folders in the background and hands the result to a dialog, provided the connection
 * and both folders are still the ones it was asked for. The dialog shows the rows and queues the
 * missing files, not folders, through enqueue(). Rows and paths come from one shared Comparison
 * that stays unchanged once the task has filled it.
 */
#include <fmt/core.h>

#include "access/compare.h"
#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/path.h"

namespace tarnwick::desktop {

/// Two compared folders, by side, with the listings that the rows point into.
struct Comparison {
    std::array<std::string, 2> folders;
    std::array<std::vector<access::FTPEntry>, 2> listings;
    std::vector<access::Difference> rows;

    /// The paths of the files that only this side has.
    [[nodiscard]] std::vector<std::string> onlyOn(Side side) const {
        std::vector<std::string> paths;
        for (const auto& row : rows) {
            // In the order of Side, so that entries[side] picks this side's entry.
            const std::array entries{row.Local, row.Remote};
            // True only if this side has an entry and the other has none. A name on both sides is
            // left out even when the sizes differ, and the next line drops folders.
            const bool alone = entries[side] && !(row.Local && row.Remote);
            if (alone && !entries[side]->Directory) paths.push_back(path::join(folders[side], row.Name));
        }
        return paths;
    }
};

namespace {

constexpr auto comparisonLimit = 60s;

Result<std::shared_ptr<const Comparison>> comparisonTask(const access::FTPAccount& account,
                                                         const std::array<std::string, 2>& folders) {
    // The limit starts before the local listing, so a slow local folder leaves less time for the
    // remote one.
    const auto ctx = Context::withTimeout(comparisonLimit);
    // Filled where it stays, because rows point into listings. Only the pointer is handed on, as
    // the rows of a copy would still point into the original.
    auto compared = std::make_shared<Comparison>();
    compared->folders = folders;
    compared->listings[localSide] = TRY(access::LocalList(folders[localSide]));
    compared->listings[remoteSide] = TRY(account.List(ctx, folders[remoteSide]));
    compared->rows = access::Compare(compared->listings[localSide], compared->listings[remoteSide]);
    return compared;
}

QColor colorOf(std::string_view state) {
    if (state == access::state::remoteOnly) return night::Color("primary");
    if (state == access::state::localOnly) return night::Color("success");
    if (state == access::state::sizeDiffers || state == access::state::typeDiffers) {
        return night::Color("warning");
    }
    return night::Color("foreground");
}

class ComparisonDialog : public Dialog {
public:
    ComparisonDialog(workspace& u, std::shared_ptr<const Comparison> shown)
        : Dialog(u.w.get(), "Compare folders"), u(u), compared(std::move(shown)) {
        auto* list = new ListView("Differences", [this](std::size_t place) {
            const auto& row = compared->rows[place];
            return Line{.text = std::string(row.Name),
                        .detail = std::string(row.State),
                        .detailColor = colorOf(row.State)};
        });
        list->showLines(compared->rows.size());
        arrange(vbox({label(compared->folders[localSide]), label(compared->folders[remoteSide]), separator(),
                      filling(card(list)),
                      muted(paragraph("Names and sizes only. Existing files and folders are skipped.", 3)),
                      grid({missingButton(localSide, "Upload"), missingButton(remoteSide, "Download")})}),
                {570, 515});
    }

private:
    // The click handler keeps word as a bare pointer, so pass a literal or text that outlives the
    // button.
    QPushButton* missingButton(Side side, const char* word) {
        const auto count = compared->onlyOn(side).size();
        auto* made = button(fmt::format("{} missing ({})", word, count), [this, side, word, count] {
            showConfirm(this, word,
                        fmt::format("Queue {} missing files in this directory?\n{}\n{}", count,
                                    compared->folders[localSide], compared->folders[remoteSide]),
                        [this, side] { queueMissing(side); });
        });
        made->setEnabled(count > 0);
        return made;
    }

    void queueMissing(Side side) {
        accept();
        // Without a selection each pane's target is its own folder, the one that was compared.
        for (const auto& each : u.panes) each->unselect();
        // side holds the source, so localSide uploads and remoteSide downloads.
        for (const auto& path : compared->onlyOn(side)) u.enqueue(side, path);
    }

    workspace& u;
    std::shared_ptr<const Comparison> compared;
};

} // namespace

void workspace::compare() {
    if (!connected) return event("Connect before comparing");
    const auto folders = [this] {
        return std::array{panes[localSide]->folder(), panes[remoteSide]->folder()};
    };
    event("Comparing current folders…");
    runInBackground([account = account(), asked = folders()] { return comparisonTask(account, asked); },
                    [this, folders, asked = folders(), started = epoch](auto compared) {
                        // A reset raises epoch, and a pane may have moved on meanwhile. Either way
                        // the result describes folders that are no longer the current ones, so it
                        // is dropped silently, errors included.
                        if (epoch != started || folders() != asked) return;
                        if (!compared) return showError(w.get(), compared.error());
                        comparison(*std::move(compared));
                    });
}

void workspace::comparison(std::shared_ptr<const Comparison> compared) {
    (new ComparisonDialog(*this, std::move(compared)))->open();
}

} // namespace tarnwick::desktop
