/*
 * Runs the dialog in which a pane picks its folder or creates new ones. A step to a folder starts
 * a background listing, and the dialog moves there only when the latest listing succeeds. Using a
 * folder, creating some and opening the policy page are refused while a listing or creation runs,
 * or once the remote connection that the dialog was opened for has been reset. The dialog may
 * close before background work ends, so results reach it through a QPointer.
 */
#include "access/folders.h"

#include <QDesktopServices>
#include <QLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>
#include <fmt/core.h>

#include "cmd/tarnwickaccess/admin_page.h"
#include "cmd/tarnwickaccess/folder_tasks.h"
#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

class PathsEntry : public QPlainTextEdit {
protected:
    void insertFromMimeData(const QMimeData* pasted) override {
        insertPlainText(withStandIns(pasted->text()));
        ensureCursorVisible();
    }
};

QPlainTextEdit* pathsEntry() {
    auto* made = new PathsEntry;
    made->setPlaceholderText("One path per line, e.g. Studio/Design");
    made->setAccessibleName(made->placeholderText());
    made->setTabChangesFocus(true);
    made->viewport()->setAutoFillBackground(false);
    const int margin = night::Size("innerPadding");
    made->document()->setDocumentMargin(margin);
    made->setFixedHeight(3 * made->fontMetrics().lineSpacing() + 3 * margin);
    return made;
}

std::vector<std::string> filledLines(const QPlainTextEdit& entry) {
    // The raw text, since the plain one has its no-break spaces turned into blanks.
    const auto text = toBytes(entry.document()
                                  ->toRawText()
                                  .replace(QChar::ParagraphSeparator, '\n')
                                  .replace(QChar::LineSeparator, '\n'));
    std::vector<std::string> lines;
    for (const auto line : split(text, '\n')) {
        if (const auto trimmed = trimSpace(line); !trimmed.empty()) lines.emplace_back(trimmed);
    }
    return lines;
}

class FolderDialog : public Dialog {
public:
    explicit FolderDialog(pane& p)
        : Dialog(p.u.w.get(), p.isRemote() ? "Remote folders" : "Local folders"), p(p) {
        list->onPicked = [this](std::size_t place) { step(names[place]); };
        auto* buttons = hbox({button("Create folders", [this] { createFolders(); }),
                              important(button("Use folder", [this] { useFolder(); })), filling()});
        if (p.isRemote()) {
            buttons->layout()->addWidget(iconButton("settings", "Folder policy", [this] { askForPolicy(); }));
        }
        arrange(vbox({hbox({button("Up", "arrowUp", [this] { step(".."); }), filling(pathLabel)}),
                      filling(card(list)), status, paths, buttons}),
                {450, 500});
        startListing(current);
    }

private:
    // A local pane doesn't depend on the connection, so its dialog cannot go stale.
    [[nodiscard]] static bool isStale(const pane& p, int epoch) { return p.isRemote() && p.u.epoch != epoch; }
    [[nodiscard]] bool isReady() const { return !creating && !loading && !isStale(p, epoch); }

    void step(std::string_view name) {
        // A step during a listing is allowed, as the newer listing replaces the older. It starts
        // from current, which is still the last folder reached.
        if (!creating) startListing(path::join(current, name));
    }

    void startListing(const std::string& folder) {
        loading = true;
        // Emptied at once, so that no row of the old folder can be picked while the new one loads.
        showNames({});
        displayHint(status, "Loading folders…");
        // The task works on copies, as the dialog may be gone before it ends. The callback keeps
        // the raised sequence: if listing 5 starts before 4 has ended, the result of 4 finds 5 and
        // is ignored.
        p.u.runInBackground(
            [side = p.index, account = account, folder] { return folderListingTask(side, account, folder); },
            [dialog = QPointer(this), folder, started = ++sequence](auto listed) {
                if (dialog && dialog->sequence == started) dialog->listingEnded(folder, std::move(listed));
            });
    }

    void listingEnded(const std::string& folder, Result<std::vector<std::string>> listed) {
        if (isStale(p, epoch)) return;
        loading = false;
        if (!listed) return displayError(status, listed.error());
        // Moves only on success. After a failure the list is empty, but current and its label keep
        // the previous folder.
        current = folder;
        pathLabel->display(current);
        showNames(*std::move(listed));
        displayHint(status, "Open a folder or select this location");
    }

    void showNames(std::vector<std::string> listed) {
        // Set before showLines, since the list reads its rows from names by index.
        names = std::move(listed);
        list->showLines(names.size());
    }

    void useFolder() {
        if (!isReady()) return;
        p.goTo(current);
        accept();
    }

    void createFolders() {
        if (!isReady()) return;
        const auto lines = filledLines(*paths);
        // Checked before the task starts, so that a bad path is reported at once and the entry
        // stays editable.
        if (const auto checked = access::FolderPaths(lines); !checked) {
            return displayError(status, checked.error());
        }
        setCreating(true);
        ++sequence;
        displayHint(status, "Creating folders…");
        p.u.runInBackground(
            [side = p.index, account = account, base = current, lines] {
                return folderCreationTask(side, account, base, lines);
            },
            [dialog = QPointer(this), &owner = p, started = epoch, base = current](const Status& outcome) {
                // The pane and the log hear of it even when the dialog has closed.
                if (dialog) dialog->setCreating(false);
                if (isStale(owner, started)) return;
                // Done after a failure too, since some folders may have been made before it.
                owner.reload();
                if (outcome) owner.u.event("Created folders in " + base);
                if (dialog) dialog->creationEnded(outcome);
            });
    }

    void setCreating(bool on) {
        creating = on;
        paths->setEnabled(!on);
    }

    void creationEnded(const Status& outcome) {
        // On failure the typed paths stay, ready to be corrected.
        if (!outcome) return displayError(status, outcome.error());
        paths->clear();
        startListing(current);
    }

    void askForPolicy() {
        if (!isReady()) return;
        // Escaped, since an "&" in a folder name would otherwise end the path and start the next
        // parameter. The part after "#" stays in the browser and isn't sent with the request.
        const auto text = fmt::format("{}#folders?path={}&user={}", adminPage, queryEscape(current),
                                      queryEscape(account.User));
        const QUrl link(toDisplay(text), QUrl::StrictMode);
        if (!link.isValid()) return showError(this, Error("invalid location"));
        showConfirm(
            this, "Folder policy",
            "Open folder permissions, encryption and quota in the local admin tunnel? Verify the server "
            "before applying changes.",
            [link] { QDesktopServices::openUrl(link); });
    }

    // Has to stay first: members are initialised in order of declaration, and account, epoch and
    // current read p. In the same way current comes before pathLabel.
    pane& p;
    // Taken when the dialog opens, so later edits in the fields don't redirect a listing or
    // creation.
    const access::FTPAccount account = p.u.account();
    const int epoch = p.u.epoch;
    std::string current = p.isRemote() ? path::join("/", p.target()) : p.target();
    std::vector<std::string> names;
    std::int64_t sequence = 0; ///< Raised by every listing and creation; only the latest listing counts.
    bool creating = false;
    bool loading = false;

    Label* pathLabel = paragraph(current, 2);
    Label* status = muted(paragraph("Select a destination or create subfolders", 4));
    QPlainTextEdit* paths = pathsEntry();
    ListView* list = new ListView("Folders", [this](std::size_t place) {
        return Line{.text = names[place], .icon = night::Icon("folder", accent)};
    });
};

} // namespace

void pane::folderDialog() {
    (new FolderDialog(*this))->open();
}

} // namespace tarnwick::desktop
