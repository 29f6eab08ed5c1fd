/*
 * Runs a test server inside the test and bends its behaviour through a script. Handlers replace
 * what a command does, and taps see each piece of data on its way. A Gate stops a session at a
 * chosen point until the test opens it. Since serve creates the server, it has to come before the
 * script, commands or account are used.
 */
#include "tests/support/served.h"

#include <set>

#include "platform/text/text.h"

namespace tarnwick::test {

void Gate::pass(const Session& session) const {
    std::unique_lock lock(state->mutex);
    state->reached = true;
    // Also returns when the session is told to stop, so a gate that is never opened does not block
    // the server's shutdown.
    state->changed.wait(lock, session.stopping(), [&] { return state->open; });
}

void Gate::open() const {
    const std::scoped_lock lock(state->mutex);
    // The gate stays open, so sessions that arrive later pass without waiting.
    state->open = true;
    state->changed.notify_all();
}

void Served::serve(Settings settings) {
    // The old server goes first, so that two never work on the same folders at once.
    server.reset();
    settings.root = fullPath("remote");
    settings.stateFolder = fullPath(settings.stateFolder.empty() ? "state" : settings.stateFolder);
    settings.user = user;
    settings.password = password;
    server = must(testserver::Server::start(std::move(settings)));
    script().keepCommands();
}

Texts Served::commands() {
    // Waits until the sessions are done, or the last commands could be missing.
    await([&] { return server->idle(); });
    return script().takeCommands();
}

Texts Served::work() {
    static const std::set<std::string_view> routine{"AUTH", "USER", "PASS", "FEAT", "TYPE",
                                                    "OPTS", "PBSZ", "PROT", "EPSV", "QUIT"};
    auto lines = commands();
    // Judged by the first word alone: "TYPE I" goes, "RETR a" stays.
    std::erase_if(lines, [](const std::string& line) { return routine.contains(cut(line, " ").before); });
    return lines;
}

Gate Served::holdAt(std::string_view verb) {
    const Gate gate;
    // The verb is copied because the handler outlives the caller's view. The gate's copies share
    // one state, so the returned one opens the one captured here.
    script().on(verb, [gate, verb = std::string(verb)](Session& session, std::string_view argument) {
        gate.pass(session);
        return session.perform(verb, argument);
    });
    return gate;
}

Gate Served::holdDataAt(std::size_t offset) {
    const Gate gate;
    atOffset(offset, [gate](Session& session, char&) {
        gate.pass(session);
        return Flow::proceed;
    });
    return gate;
}

void Served::atOffset(std::size_t offset, std::function<Flow(Session&, char& byte)> action) {
    script().tap(
        [offset, action = std::move(action)](Session& session, std::span<char> piece, std::int64_t start) {
            const auto first = static_cast<std::size_t>(start);
            // The end is exclusive. With a piece of 4 bytes starting at 8, offset 10 is its byte
            // 2, while offset 12 belongs to the next piece. The action gets a reference and may
            // change the byte.
            const bool covers = offset >= first && offset < first + piece.size();
            return covers ? action(session, piece[offset - first]) : Flow::proceed;
        });
}

void Served::listAs(std::string lines) {
    const auto handler = [lines = std::move(lines)](Session& session, std::string_view) {
        return session.transfer([&](Conn& data) { return data.write(lines); });
    };
    for (const char* verb : {"MLSD", "LIST", "NLST"}) script().on(verb, handler);
}

void Served::throttle(std::size_t bytesPerSecond) {
    script().tap([bytesPerSecond](Session&, std::span<char> piece, std::int64_t) {
        // Multiplies before dividing, as 500 bytes at 1,000,000 a second would otherwise round to
        // no delay instead of 500 microseconds. The rate must not be zero.
        std::this_thread::sleep_for(std::chrono::microseconds(piece.size() * 1'000'000 / bytesPerSecond));
        return Flow::proceed;
    });
}

access::FTPAccount Served::account() const {
    // The server's own certificate serves as the CA, so clients can verify it without the system's
    // store.
    return {
        .Address = server->address(), .User = user, .Password = password, .CA = server->certificateFile()};
}

} // namespace tarnwick::test
