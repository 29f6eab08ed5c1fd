#pragma once

#include <condition_variable>

#include "access/ftp.h"
#include "tests/support/sandbox.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::test {

using testserver::Flow;
using testserver::Session;
using testserver::Settings;

/// A place where the server waits until the test lets it go on. Copies are the same gate.
class Gate {
public:
    /// For the server's side.
    void pass(const Session& session) const;

    [[nodiscard]] bool reached() const { return state->reached; }
    void open() const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        bool open = false;
        std::atomic<bool> reached = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

/// A test with the local test server, which serves the folder "remote" of the sandbox.
class Served : public Sandboxed {
protected:
    static constexpr const char* user = "ada";

    void SetUp() override { serve({}); }

    /// Replaces the server. Folders and account are filled in; the state folder only if it is empty.
    void serve(Settings settings);

    [[nodiscard]] testserver::Script& script() { return server->script; }

    /// The commands since the last call, once the server has seen every connection end.
    Texts commands();

    /// The same without those of the login, the data port and QUIT.
    Texts work();

    /// Holds a command back until the gate opens.
    Gate holdAt(std::string_view verb);

    /// Holds transfers back when they come to an offset, until the gate opens.
    Gate holdDataAt(std::size_t offset);

    /// Does something to the piece of each transfer that covers an offset.
    void atOffset(std::size_t offset, std::function<Flow(Session&, char& byte)> action);

    /// Serves these lines as every listing.
    void listAs(std::string lines);

    /// Lets data through at about this rate.
    void throttle(std::size_t bytesPerSecond);

    [[nodiscard]] access::FTPAccount account() const;

    const std::string password = "first " + std::to_string(Clock::now().time_since_epoch().count());
    const Context ctx = Context::withTimeout(60s);
    std::unique_ptr<testserver::Server> server;
};

} // namespace tarnwick::test
