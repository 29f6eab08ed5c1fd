/*
 * Builds a row's context menu and carries out the remote edits that it offers. Rename and delete
 * both end in `run`, which sends one command in the background and reloads the pane on success.
 * The epoch copied when the menu opened is compared before the command starts and again when it
 * ends.
 */
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "access/folders.h"
#include "cmd/tarnwickaccess/kit/dialog.h"
#include "cmd/tarnwickaccess/row.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/path.h"

namespace tarnwick::desktop {
namespace {

constexpr auto commandLimit = 60s;

Status commandTask(const access::FTPAccount& account, std::string_view verb,
                   const std::vector<std::string>& arguments) {
    return withoutValue(account.Command(Context::withTimeout(commandLimit), verb, arguments));
}

/// The changes that a menu offers for a remote node, with the account and epoch at its opening.
struct RemoteEdit {
    row node;
    access::FTPAccount account;
    int epoch;

    void rename() const {
        auto* name = entry("New name", node.entry.Name);
        auto* dialog = new Dialog(node.p->u.w.get(), "Rename");
        // The callback needs its own copy of the edit: `open` returns at once, and the menu that
        // holds this one deletes itself on closing.
        dialog->arrange(hbox({plainLabel("Name"), filling(name)}), {420, 0}, "Cancel", "Save",
                        [edit = *this, name] { edit.renameTo(textOf(name)); });
        dialog->open();
        name->selectAll();
    }

    void renameTo(const std::string& name) const {
        // With a slash in the name, the join below would move the node to another folder instead
        // of renaming it.
        if (!access::FolderPaths({name}) || name.contains('/')) {
            return showError(node.p->u.w.get(), Error(std::errc::invalid_argument));
        }
        // Renaming /pub/a.txt to b.txt sends `mv` with /pub/a.txt and /pub/b.txt.
        run("mv", {node.id, path::join(path::parent(node.id), name)});
    }

    void remove() const {
        showConfirm(node.p->u.w.get(), "Delete remote item", "Permanently remove " + node.id + "?",
                    [edit = *this] { edit.run(edit.node.entry.Directory ? "rmdir" : "rm", {edit.node.id}); });
    }

    void run(const char* verb, const std::vector<std::string>& arguments) const {
        auto* p = node.p;
        if (p->u.epoch != epoch) return;
        // The task owns copies of the account and the arguments, but `verb` is a bare pointer, so
        // callers must pass string literals.
        p->u.runInBackground(
            [account = account, verb, arguments] { return commandTask(account, verb, arguments); },
            [p, started = epoch](const Status& outcome) {
                // The epoch may have changed while the command ran; its outcome, even an error, is
                // then dropped.
                if (p->u.epoch != started) return;
                if (!outcome) return showError(p->u.w.get(), outcome.error());
                p->reload();
            });
    }
};

} // namespace

void row::TappedSecondary(QPoint position) const {
    auto* menu = new QMenu(p->u.w.get());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const char* transfer = p->isRemote() ? "Download" : "Upload";
    menu->addAction(entry.Directory ? "Open folder" : transfer, menu,
                    [self = *this] { self.DoubleTapped(); });
    menu->addAction("Copy path", menu,
                    [path = withControls(toDisplay(id))] { QApplication::clipboard()->setText(path); });
    if (p->isRemote()) {
        const RemoteEdit edit{*this, p->u.account(), p->u.epoch};
        menu->addAction("Rename…", menu, [edit] { edit.rename(); });
        menu->addAction("Delete…", menu, [edit] { edit.remove(); });
    }
    menu->popup(position);
}

} // namespace tarnwick::desktop
