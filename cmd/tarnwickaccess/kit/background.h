#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

namespace tarnwick::desktop {

/// The one way from the UI thread to other threads and back; a cheap value that any thread may hold.
/// What it posts is dropped once its owner is gone.
class Background {
public:
    explicit Background(QObject* owner) : owner(owner) {}

    /// Queues a function for the UI thread, without waiting.
    void post(std::function<void()> action) const;

    /// Runs `work` on another thread, where it must touch nothing but the copies that it carries, and
    /// then gives its result to `done` on the UI thread.
    template <class Work, class Done>
    void run(Work work, Done done) const {
        start([back = *this, work = std::move(work), done = std::move(done)]() mutable {
            back.post([result = work(), done = std::move(done)]() mutable { done(std::move(result)); });
        });
    }

private:
    static void start(std::function<void()> task);

    QPointer<QObject> owner;
};

} // namespace tarnwick::desktop
