/*
 * Runs one folder browser, from its path field to its tree. `load` lists a folder in the
 * background, and the result passes through `showListing` to `populate`, which fills the model.
 * Changing the path clears the pane and starts a new generation, so that late results of the old
 * one are dropped. With the panes linked, a step in one is first made in the other.
 */
#include "cmd/tarnwickaccess/tree.h"

#include <QScrollBar>
#include <fmt/core.h>

#include "access/compare.h"
#include "cmd/tarnwickaccess/tree_view.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "platform/text/path.h"

namespace tarnwick::desktop {
namespace {

constexpr auto listingLimit = 45s;

} // namespace

Result<std::vector<access::FTPEntry>> listingTask(Side side, const access::FTPAccount& account,
                                                  std::string_view path) {
    return side == remoteSide ? account.List(Context::withTimeout(listingLimit), path)
                              : access::LocalList(path);
}

std::unique_ptr<pane> newPane(workspace& u, Side index, std::string_view folder) {
    return std::make_unique<pane>(u, index, folder);
}

// Members are initialized in their declared order, which puts `box` last: `arrange` needs `index`,
// `dir`, `tree` and `count`.
pane::pane(workspace& u, Side index, std::string_view folder)
    : u(u), index(index), dir(entry("Directory", folder)), tree(new TreeView(*this)),
      count(muted(plainLabel(""))), box(arrange()) {
    clear();
    attachHandlers();
}

QWidget* pane::arrange() {
    const auto transfer = [this] { transferSelected(); };
    auto* header =
        isRemote()
            ? hbox({title("REMOTE", accent, 15), filling(count), button("Download", "download", transfer)})
            : hbox({title("LOCAL", primary, 15), filling(count), button("Upload", "upload", transfer)});
    auto* pathRow = hbox({iconButton("arrowUp", "Parent folder", [this] { navigate(".."); }), filling(dir),
                          iconButton("folderNew", "Choose or create folders", [this] { folderDialog(); }),
                          iconButton("viewRefresh", "Refresh", [this] { reload(); })});
    return card(vbox({header, pathRow, separator(), filling(tree)}));
}

void pane::attachHandlers() {
    QObject::connect(dir, &QLineEdit::returnPressed, dir, [this] { load(); });
    QObject::connect(dir, &QLineEdit::textChanged, dir, [this] {
        clear();
        // A changed remote path counts as unconnected until a listing of it succeeds;
        // `showListing` sets the flag again.
        if (isRemote()) u.connected = false;
    });
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree, [this] {
        const auto* node = TreeModel::nodeAt(tree->selectionModel()->selectedIndexes().value(0));
        selected = node ? node->id : "";
        if (node) u.status->display(selected);
    });
    QObject::connect(tree, &QTreeView::expanded, tree, [this](const QModelIndex& branch) {
        const auto* node = TreeModel::nodeAt(branch);
        // Opening a branch lists it only if the model has no listing for it yet.
        if (node && node->entry.Directory && !model.isListed(node)) load(std::string(node->id));
    });
}

void pane::load(const std::string& sub) {
    // `sub` travels on beside `path`, because an empty `sub` later tells the pane's own folder
    // from a branch.
    const auto path = sub.empty() ? folder() : sub;
    const auto account = u.account();
    if (isRemote()) {
        if (account.User.empty()) return u.event("Enter a username to connect");
        u.event(fmt::format("FTPS  ·  {}  ·  {}", account.Address, path));
    }
    ++listingsUnderWay;
    u.runInBackground([side = index, account, path] { return listingTask(side, account, path); },
                      [this, sub, path, address = account.Address, started = generation](auto listed) {
                          // A new epoch clears the remote pane, so this test covers that too.
                          if (generation != started) return;
                          // Results of an older generation must not get here: `clear` has already
                          // set the count to 0, and two late ones would take it to -2.
                          --listingsUnderWay;
                          showListing(sub, address, path, std::move(listed));
                          if (reloadWanted) reloadWhenIdle();
                      });
}

void pane::showListing(const std::string& sub, std::string_view address, std::string_view path,
                       Result<std::vector<access::FTPEntry>> listed) {
    if (!listed) {
        u.event(listed.error().text());
        // Only a failure of the pane's own remote folder resets the connection; a branch that
        // cannot be listed is merely reported.
        if (isRemote() && sub.empty()) u.reset();
        return;
    }
    const auto items = listed->size();
    populate(sub, *std::move(listed));
    if (!isRemote()) return;
    u.connected = true;
    u.stateText("FTPS  Connected", primary);
    u.event(fmt::format("{}  ·  {} items  ·  {}", address, items, path));
}

void pane::populate(const std::string& sub, std::vector<access::FTPEntry> entries) {
    if (sub.empty()) count->setText(toDisplay(fmt::format("{} items", entries.size())));
    // Remembers the first visible row, unless the view is at the top, and scrolls back to it after
    // the rows are replaced. The index is persistent to follow its row through the change, and
    // turns invalid if the row is gone.
    const bool scrolled = tree->verticalScrollBar()->value() > 0;
    const QPersistentModelIndex top = scrolled ? tree->indexAt({0, 0}) : QModelIndex();
    model.populate(sub, sub.empty() ? folder() : sub, std::move(entries));
    if (top.isValid()) tree->scrollTo(top, QTreeView::PositionAtTop);
    // The selected node may be missing from the new listing, and its id must not remain the target
    // of a transfer.
    if (!selected.empty() && !selectedIndex().isValid()) unselect();
}

void pane::reload() {
    load();
    // Closed branches are skipped: with two open, a reload makes three listings.
    for (const auto* branch : model.listedBranches()) {
        if (tree->isExpanded(model.indexOf(branch))) load(std::string(branch->id));
    }
}

void pane::reloadWhenIdle() {
    // While listings run, this only leaves a flag, and each one that ends calls back here. With
    // two under way, the first finds one left and the second reloads, however many requests came
    // in between.
    reloadWanted = listingsUnderWay > 0;
    if (!reloadWanted) reload();
}

void pane::clear() {
    ++generation;
    listingsUnderWay = 0;
    reloadWanted = false;
    tree->scrollToTop();
    unselect();
    model.clear();
    count->clear();
}

void pane::goTo(std::string_view folder) {
    // A new text triggers the handler that clears the pane, so the load below belongs to the new
    // generation. With the same text there is no signal, and the old rows stay until the listing
    // arrives.
    setText(dir, folder);
    load();
}

void pane::navigate(const std::string& target) {
    // The other pane goes first, because `mirror` measures the step from this pane's present
    // folder, which `goTo` replaces. A step that cannot be mirrored moves neither pane.
    if (u.link->isChecked() && u.connected && !mirror(target)) return u.event("Choose a child folder");
    goTo(target == ".." ? path::join(folder(), "..") : target);
}

/// Makes the same step in the other pane, if it is a step up or into a child.
bool pane::mirror(const std::string& target) const {
    std::string_view step = target;
    if (target != "..") {
        // From /pub to /pub/docs the step is "docs", which takes a partner at /home/x to
        // /home/x/docs. The added slash keeps /public from passing as a child of /pub; it stays
        // absolute and is refused, as is /pub/.. with its step "..".
        auto prefix = folder();
        if (!prefix.ends_with('/')) prefix += '/';
        if (step.starts_with(prefix)) step.remove_prefix(prefix.size());
        if (step.empty() || step == ".." || step.starts_with("../") || step.starts_with('/')) return false;
    }
    other().goTo(path::join(other().folder(), step));
    return true;
}

void pane::unselect() {
    tree->selectionModel()->clear();
    // Cleared here too, because an already empty selection sends no signal that would do it.
    selected.clear();
}

std::string pane::target() const {
    return folderIsSelected() ? selected : folder();
}

pane& pane::other() const {
    return *u.panes[isRemote() ? localSide : remoteSide];
}

void pane::transferSelected() {
    if (folderIsSelected()) return u.event("Select a file inside the folder");
    u.enqueue(index, selected);
}

bool pane::folderIsSelected() const {
    const auto* node = model.find(selected);
    return node && node->entry.Directory;
}

} // namespace tarnwick::desktop
