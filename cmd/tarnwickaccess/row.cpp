/*
 * Draws a pane's rows and turns gestures on them into selection, navigation or queued transfers.
 * The gestures work from the copied id, not from a pointer into the tree. A drag stores its latest
 * position, and its end tests that against the other pane's box.
 */
#include "cmd/tarnwickaccess/row.h"

#include <limits>

#include "cmd/tarnwickaccess/kit/list_view.h"
#include "cmd/tarnwickaccess/workspace.h"

namespace tarnwick::desktop {

QAbstractItemDelegate* row::CreateRenderer(QTreeView* tree) {
    return lineRenderer(tree, DetailPlace::atTheEnd, [](const QModelIndex& index) -> Line {
        const auto& entry = TreeModel::nodeAt(index)->entry;
        if (entry.Directory) return {.text = entry.Name, .icon = night::Icon("folder", accent), .bold = true};
        // Caps the unsigned size at 2^63 - 1, so that the cast below cannot turn a larger one
        // negative.
        const auto bytes = std::min<std::uint64_t>(entry.Size, std::numeric_limits<std::int64_t>::max());
        return {.text = entry.Name,
                .icon = night::Icon("file", offline),
                .detail = size(static_cast<std::int64_t>(bytes)),
                .detailColor = offline};
    });
}

void row::Tapped() const {
    // A node that has left the tree meanwhile gives an invalid index, and the tap does nothing.
    const auto index = p->model.indexOf(p->model.find(id));
    if (!index.isValid()) return;
    p->tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (entry.Directory) p->tree->setExpanded(index, !p->tree->isExpanded(index));
}

void row::DoubleTapped() const {
    if (entry.Directory) {
        p->navigate(id);
    } else {
        p->u.enqueue(p->index, id);
    }
}

void row::Dragged(QPoint position) {
    drop = position;
    p->u.status->display("Drag  ·  " + entry.Name);
}

void row::DragEnd() const {
    if (!entry.Directory && drop && inside(p->other().box, *drop)) p->u.enqueue(p->index, id);
}

} // namespace tarnwick::desktop
