#include "cmd/tarnwickaccess/tree_view.h"

#include <QApplication>
#include <QMouseEvent>

#include "cmd/tarnwickaccess/kit/list_view.h"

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
    pressedAt = event->position().toPoint();
    clicked = indexAt(pressedAt);
    onBranchArrow =
        clicked.isValid() && p.model.hasChildren(clicked) && pressedAt.x() < visualRect(clicked).left();
    pressed = onBranchArrow ? std::nullopt : rowOf(clicked);
    if (onBranchArrow) toggleClicked();
    if (!clicked.isValid()) p.unselect();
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
    released->Tapped();
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Not what is under the pointer: a listing, or the first click itself, may have moved the rows.
    const auto first = rowOf(clicked);
    if (!first) return;
    if (onBranchArrow) return toggleClicked();
    first->DoubleTapped();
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
    } else {
        handleKey(this, *event, [&] { QTreeView::keyPressEvent(event); });
    }
}

void TreeView::toggleClicked() {
    setExpanded(clicked, !isExpanded(clicked));
    // Enter and the next transfer must not go by a row that the closed branch hides.
    if (visualRect(currentIndex()).isEmpty()) p.unselect();
}

std::optional<row> TreeView::rowOf(const QModelIndex& index) const {
    if (!index.isValid()) return std::nullopt;
    return row(p, *TreeModel::nodeAt(index));
}

} // namespace tarnwick::desktop
