#include "cmd/tarnwickaccess/tree_view.h"

#include <QApplication>
#include <QMouseEvent>

#include "cmd/tarnwickaccess/list_view.h"

namespace tarnwick::desktop {

TreeView::TreeView(pane& p) : p(p) {
    styleView(this, p.isRemote() ? "Remote files" : "Local files");
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegate(row::CreateRenderer(this));
    QTreeView::setModel(&p.model);
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    lastTapped.clear();
    pressedAt = event->position().toPoint();
    const auto index = indexAt(pressedAt);
    const bool onBranchArrow =
        index.isValid() && p.model.hasChildren(index) && pressedAt.x() < visualRect(index).left();
    pressed = onBranchArrow ? std::nullopt : rowOf(index);
    if (onBranchArrow) setExpanded(index, !isExpanded(index));
    if (!index.isValid()) p.unselect();
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed) return;
    const auto position = event->position().toPoint();
    if (!pressed->drop && (position - pressedAt).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    pressed->Dragged(viewport()->mapTo(window(), position));
    viewport()->setCursor(pressed->entry.Directory ? Qt::ForbiddenCursor : Qt::DragCopyCursor);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    viewport()->unsetCursor();
    const auto released = std::exchange(pressed, std::nullopt);
    if (!released) return;
    if (released->drop) return released->DragEnd();
    lastTapped = released->id;
    released->Tapped();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A listing may have put another node under the pointer since the first tap.
    const auto under = rowOf(indexAt(event->position().toPoint()));
    if (!under || under->id != lastTapped) return mousePressEvent(event);
    lastTapped.clear();
    pressed.reset();
    under->DoubleTapped();
}

void TreeView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const auto index = byMouse ? indexAt(event->pos()) : p.selectedIndex();
    if (const auto under = rowOf(index)) {
        pressed.reset();
        viewport()->unsetCursor();
        under->TappedSecondary(byMouse ? event->globalPos()
                                       : viewport()->mapToGlobal(visualRect(index).center()));
    }
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    if (isEnter(*event)) {
        if (const auto chosen = rowOf(p.selectedIndex()); chosen && !event->isAutoRepeat()) {
            chosen->DoubleTapped();
        }
    } else if (!startSelection(this, *event)) {
        QTreeView::keyPressEvent(event);
    }
}

std::optional<row> TreeView::rowOf(const QModelIndex& index) const {
    if (!index.isValid()) return std::nullopt;
    return row(p, *TreeModel::nodeAt(index));
}

} // namespace tarnwick::desktop
