#pragma once

#include "cmd/tarnwickaccess/tree.h"

namespace tarnwick::desktop {

/// One node of a pane as a gesture found it. It holds copies, so that a gesture, a menu and its dialogs
/// act on the node that they began on, whatever is listed meanwhile.
struct row {
    row(pane& p, const Node& node) : p(&p), id(node.id), entry(node.entry) {}

    /// Makes what draws all the rows of a tree: icon, name, and the size of a file.
    [[nodiscard]] static QAbstractItemDelegate* CreateRenderer(QTreeView* tree);

    /// Selects the node, and opens or closes a folder's branch.
    void Tapped() const;

    /// Enters a folder, or queues a file for the other side.
    void DoubleTapped() const;

    /// Opens the row menu at a position on the screen (row_menu.cpp).
    void TappedSecondary(QPoint position) const;

    /// `position` is in the coordinates of the window.
    void Dragged(QPoint position);
    void DragEnd() const;

    pane* p;
    std::string id;
    access::FTPEntry entry;
    std::optional<QPoint> drop; ///< Where the pointer last was, once a drag has begun.
};

} // namespace tarnwick::desktop
