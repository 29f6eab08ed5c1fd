#include "cmd/tarnwickaccess/kit/background.h"

#include <limits>

#include <QCoreApplication>
#include <QThreadPool>

namespace tarnwick::desktop {

void Background::post(std::function<void()> action) const {
    // Sent to the application, which outlives every task; only the UI thread may ask after the owner.
    auto guarded = [owner = owner, action = std::move(action)] {
        if (owner) action();
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(guarded), Qt::QueuedConnection);
}

void Background::start(std::function<void()> task) {
    // Tasks wait on servers, not on processors: none may have to queue behind a silent one.
    auto* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::numeric_limits<int>::max());
    pool->start(std::move(task));
}

} // namespace tarnwick::desktop
