/*
 * Keeps the handlers, the tap and the command record that tests and session threads share under
 * one mutex. Handlers and taps are given out as copies and run after the lock is released, so they
 * may call the script themselves, and replacing one does not disturb a run in progress.
 */
#include "tools/qxtestserver/script.h"

#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {

void Script::on(std::string_view verb, Handler handler) {
    const std::scoped_lock lock(mutex);
    handlers[std::string(verb)] = std::move(handler);
}

void Script::answer(std::string_view verb, std::string bytes) {
    on(verb, [bytes = std::move(bytes)](Session& session, std::string_view) -> Result<Reply> {
        TRY(session.control().write(bytes));
        // The bytes have gone out already, so the session is told to add nothing.
        return noReply();
    });
}

void Script::tap(Tap tap) {
    const std::scoped_lock lock(mutex);
    dataTap = std::move(tap);
}

std::vector<std::string> Script::takeCommands() {
    const std::scoped_lock lock(mutex);
    return std::exchange(commands, {});
}

void Script::keepCommands() {
    const std::scoped_lock lock(mutex);
    keeping = true;
}

void Script::record(std::string_view line) {
    const std::scoped_lock lock(mutex);
    if (keeping) commands.emplace_back(line);
}

Handler Script::handlerFor(std::string_view verb) const {
    const std::scoped_lock lock(mutex);
    const auto found = handlers.find(verb);
    // A verb that was never set and one set to an empty handler look the same to the caller.
    return found != handlers.end() ? found->second : nullptr;
}

Tap Script::currentTap() const {
    const std::scoped_lock lock(mutex);
    return dataTap;
}

} // namespace tarnwick::testserver
