#pragma once

#include "cmd/tarnwickaccess/row.h"

namespace tarnwick::desktop {

/// A pane's tree. It turns mouse and key events into the gestures of a `row`.
class TreeView : public QTreeView {
public:
    explicit TreeView(pane& p);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggleClicked();
    [[nodiscard]] std::optional<row> rowOf(const QModelIndex& index) const;

    pane& p;
    std::optional<row> pressed;
    QPoint pressedAt;
    QPersistentModelIndex clicked; ///< What the last press was on; invalid once that node is gone.
    bool onBranchArrow = false;
};

} // namespace tarnwick::desktop
