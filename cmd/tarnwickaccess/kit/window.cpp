#include "cmd/tarnwickaccess/kit/window.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarnwick::desktop {
namespace {

/// Only ever as a copy: told that its files were moved, the other program would delete them.
bool acceptAsCopy(QDropEvent* event) {
    const bool acceptable = event->mimeData()->hasUrls() && event->possibleActions().testFlag(Qt::CopyAction);
    event->setDropAction(Qt::CopyAction);
    event->setAccepted(acceptable);
    return acceptable;
}

} // namespace

Window::Window() {
    setWindowTitle("Tarnwick Access " TARNWICK_VERSION "  ·  Vireo");
    setAcceptDrops(true);
    resize(1160, 760);
}

void Window::dragEnterEvent(QDragEnterEvent* event) {
    acceptAsCopy(event);
}

void Window::dragMoveEvent(QDragMoveEvent* event) {
    acceptAsCopy(event);
}

void Window::dropEvent(QDropEvent* event) {
    if (!acceptAsCopy(event)) return;
    std::vector<std::string> paths;
    for (const auto& url : event->mimeData()->urls()) {
        // Decoded by hand, since toLocalFile would lose bytes that are not UTF-8.
        const auto encoded = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.isLocalFile()) paths.push_back(QByteArray::fromPercentEncoding(encoded).toStdString());
    }
    onDropped(event->position().toPoint(), paths);
}

void Window::closeEvent(QCloseEvent* event) {
    onClosed();
    event->accept();
}

bool inside(const QWidget* object, QPoint point) {
    return object->rect().contains(object->mapFrom(object->window(), point));
}

} // namespace tarnwick::desktop
