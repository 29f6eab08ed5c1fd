#pragma once

#include <QTreeView>

#include "cmd/tarnwickaccess/kit/widgets.h"
#include "cmd/tarnwickaccess/side.h"
#include "cmd/tarnwickaccess/tree_model.h"

namespace tarnwick::desktop {

struct workspace;

/// One of the two folder browsers. The workspace owns it; its widgets belong to the window.
struct pane {
    pane(workspace& u, Side index, std::string_view folder);

    /// Lists the branch `sub` in the background, or the pane's own folder.
    void load(const std::string& sub = {});
    void populate(const std::string& sub, std::vector<access::FTPEntry> entries);

    /// Lists the pane's folder and every open branch again.
    void reload();

    /// Reloads once the listings under way are in, so that a run of small transfers cannot pile them up.
    void reloadWhenIdle();

    /// Forgets all that is loaded, and all listings that are under way.
    void clear();

    void goTo(std::string_view folder);

    /// Goes to a folder or to "..", and takes the other pane along when the two are linked.
    void navigate(const std::string& target);

    void unselect();

    /// Invalid unless a node is selected and in the tree.
    [[nodiscard]] QModelIndex selectedIndex() const { return model.indexOf(model.find(selected)); }

    /// Where transfers to this side go: the selected folder, else the pane's own.
    [[nodiscard]] std::string target() const;
    [[nodiscard]] std::string folder() const { return textOf(dir); }
    [[nodiscard]] bool isRemote() const { return index == remoteSide; }
    [[nodiscard]] pane& other() const;

    void folderDialog(); // folders.cpp

    workspace& u;
    const Side index;
    TreeModel model;
    QLineEdit* dir;
    QTreeView* tree;
    QLabel* count;
    QWidget* box;
    std::string selected; ///< Empty when nothing is.
    int generation = 0;

private:
    [[nodiscard]] QWidget* arrange();
    void attachHandlers();
    void transferSelected();
    void showListing(const std::string& sub, std::string_view address, std::string_view path,
                     Result<std::vector<access::FTPEntry>> listed);
    [[nodiscard]] bool mirror(const std::string& target) const;
    [[nodiscard]] bool folderIsSelected() const;

    int listingsUnderWay = 0; ///< Those of this generation.
    bool reloadWanted = false;
};

/// Lists a folder of either side; for a background thread.
Result<std::vector<access::FTPEntry>> listingTask(Side side, const access::FTPAccount& account,
                                                  std::string_view path);

[[nodiscard]] std::unique_ptr<pane> newPane(workspace& u, Side index, std::string_view folder);

} // namespace tarnwick::desktop
