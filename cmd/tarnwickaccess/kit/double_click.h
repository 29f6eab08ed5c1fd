#pragma once

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace tarnwick::desktop {

/// The application's event filter that keeps the second half of a double click from whatever the first
/// has brought under the pointer: a dialog, the window behind one, or a scroll bar. A list or tree that
/// took the first still gets it.
class DoubleClickGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool followsInAnotherWindow(const QWidget& target, const QMouseEvent& press) const;

    QPointer<QWidget> first; ///< What took the last press.
    Qt::MouseButton firstButton = Qt::NoButton;
    quint64 firstTime = 0;
};

} // namespace tarnwick::desktop
