/*
 * Opens all that the server needs, then accepts connections on one thread and runs each session on
 * another. The steps that can fail are in start, so the constructor just moves finished parts into
 * place. The stop token of the accepting thread is passed on to the sessions.
 */
#include "tools/qxtestserver/server.h"

#include <future>

#include "platform/os/file_system.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {

Result<std::unique_ptr<Server>> Server::start(Settings settings) {
    if (settings.user.empty() || settings.password.empty()) {
        return fail("a user name and a password are required");
    }
    TRY(createFolders(settings.root));
    auto root = TRY(Folder::open(settings.root));
    auto listener = TRY(Listener::open(settings.port));
    auto tls = TRY(ServerTls::create(settings));
    return std::unique_ptr<Server>(
        new Server(std::move(settings), std::move(root), std::move(tls), std::move(listener)));
}

// The acceptor is the last member, so its thread starts when the others are ready and is joined
// before they are destroyed.
Server::Server(Settings settings, Folder root, ServerTls tls, Listener listener)
    : settings(std::move(settings)), root(std::move(root)), tls(std::move(tls)),
      listener(std::move(listener)), acceptor([this](const std::stop_token& stop) { acceptAll(stop); }) {}

void Server::acceptAll(const std::stop_token& stop) {
    // A future from std::async waits in its destructor, so acceptAll does not return before each
    // session has ended.
    std::vector<std::future<void>> sessions;
    while (!stop.stop_requested()) {
        auto socket = listener.accept({.cancellation = stop});
        if (!socket) {
            // Out of descriptors, most likely; a session that ends will free some.
            if (!stop.stop_requested()) std::this_thread::sleep_for(10ms);
            continue;
        }
        std::erase_if(sessions,
                      [](const auto& session) { return session.wait_for(0s) == std::future_status::ready; });
        // Counted before the thread starts, so idle() does not miss a connection that was just
        // accepted.
        ++serving;
        sessions.push_back(
            std::async(std::launch::async, [this, stop, accepted = *std::move(socket)]() mutable {
                Session(*this, std::move(accepted), stop).run();
                --serving;
            }));
    }
}

} // namespace tarnwick::testserver
