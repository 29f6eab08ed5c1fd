/*
 * Remembers the widget, button and time of the last press that it let through, and judges the next
 * press or double click by them. Returning true swallows an event.
 */
#include "cmd/tarnwickaccess/kit/double_click.h"

#include <utility>

#include <QAbstractItemView>
#include <QApplication>

namespace tarnwick::desktop {

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    // Only input from the window system is judged, so the double click sent on below passes
    // straight through.
    if (!target || !event->spontaneous()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto& press = *static_cast<QMouseEvent*>(event);
        if (followsInAnotherWindow(*target, press)) return true;
        first = target;
        firstButton = press.button();
        firstTime = press.timestamp();
    }
    if (event->type() != QEvent::MouseButtonDblClick || target == first) return false;
    // A view takes its presses on its viewport, so the view is the parent of `first`.
    if (first && qobject_cast<QAbstractItemView*>(first->parent())) QApplication::sendEvent(first, event);
    return true;
}

/// Only X11 tells the toolkit where its windows lie. Elsewhere it takes such a second half for a new press.
bool DoubleClickGuard::followsInAnotherWindow(const QWidget& target, const QMouseEvent& press) const {
    return QApplication::platformName() != "xcb" && press.button() == firstButton &&
           std::cmp_less(press.timestamp() - firstTime, QApplication::doubleClickInterval()) &&
           (!first || first->window() != target.window());
}

} // namespace tarnwick::desktop
