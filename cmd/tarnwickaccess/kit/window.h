#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

namespace tarnwick::desktop {

/// The application's one window, which knows nothing of what it holds.
class Window : public QWidget {
public:
    Window();

    /// Gets the local paths among the items dropped from another program, and where they landed.
    std::function<void(QPoint, const std::vector<std::string>&)> onDropped;
    std::function<void()> onClosed;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

/// Whether a point in the coordinates of the window lies on a widget.
[[nodiscard]] bool inside(const QWidget* object, QPoint point);

} // namespace tarnwick::desktop
