/*
 * Searches the remote tree below the pane's folder and lists the matching paths. `startSearch`
 * hands the query to a background task, whose result returns through `searchEnded` to the list.
 * Picking a match closes the dialog and takes the remote pane to the match's parent folder.
 */
#include <fmt/core.h>

#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

constexpr auto searchLimit = 120s;

using Matches = std::vector<std::string>;

Result<Matches> searchTask(const access::FTPAccount& account, const Context& ctx, std::string_view folder,
                           std::string_view query) {
    return account.Find(ctx, path::join("/", folder), query);
}

class SearchDialog : public Dialog {
public:
    explicit SearchDialog(workspace& u) : Dialog(u.w.get(), "Remote search"), u(u) {
        connect(query, &QLineEdit::returnPressed, this, &SearchDialog::startSearch);
        // Closing the dialog asks a search under way to stop, instead of leaving it to run to its
        // time limit.
        connect(this, &QDialog::finished, this, [this] {
            if (running) running->request_stop();
        });
        list->onPicked = [this](std::size_t place) { openMatch(matches[place]); };
        arrange(vbox({hbox({filling(query), important(button("Find", [this] { startSearch(); }))}), status,
                      filling(card(list))}),
                {540, 420});
    }

private:
    void startSearch() {
        const auto text = textOf(query);
        // An engaged `running` marks a search under way, so Return or another click cannot start a
        // second one.
        if (running || trimSpace(text).empty()) return;
        const auto ctx = Context::withTimeout(searchLimit, running.emplace().get_token());
        displayHint(status, "Searching…");
        // Old matches go at once, so that none can be picked while the new search runs.
        showMatches({});
        u.runInBackground([account = account, ctx, folder = folder,
                           text] { return searchTask(account, ctx, folder, text); },
                          [dialog = QPointer(this)](Result<Matches> found) {
                              if (dialog) dialog->searchEnded(std::move(found));
                          });
    }

    void searchEnded(Result<Matches> found) {
        // Reset before the checks below, so that a failed search also lets the next one start.
        running.reset();
        if (u.epoch != epoch) return;
        if (!found) return displayError(status, found.error());
        displayHint(status, fmt::format("{} matches  ·  Select to open the parent directory", found->size()));
        showMatches(*std::move(found));
    }

    void showMatches(Matches found) {
        // The list's line callback indexes `matches`, so the new vector must be in place before
        // the row count changes.
        matches = std::move(found);
        list->showLines(matches.size());
    }

    void openMatch(const std::string& match) {
        if (u.epoch != epoch) return;
        accept();
        u.panes[remoteSide]->goTo(path::parent(match));
        u.event("Found  ·  " + match);
    }

    workspace& u;
    // Account, folder and epoch are fixed when the dialog is built, so later searches still use
    // them after the pane has moved on. Their initializers read `u`, which must stay declared
    // above them.
    const access::FTPAccount account = u.account();
    const std::string folder = u.panes[remoteSide]->folder();
    const int epoch = u.epoch;
    Matches matches;
    std::optional<std::stop_source> running;

    QLineEdit* query = entry("Search remote names…", u.filter);
    Label* status = muted(label("Search within " + folder));
    ListView* list = new ListView("Matches", [this](std::size_t place) { return Line{matches[place]}; });
};

} // namespace

void workspace::search() {
    if (!connected) return event("Connect to search the remote folder tree");
    (new SearchDialog(*this))->open();
}

} // namespace tarnwick::desktop
