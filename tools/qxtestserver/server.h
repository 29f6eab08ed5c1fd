#pragma once

#include <atomic>
#include <thread>

#include "platform/os/folder.h"
#include "tools/qxtestserver/account.h"
#include "tools/qxtestserver/listener.h"
#include "tools/qxtestserver/script.h"
#include "tools/qxtestserver/server_tls.h"

namespace tarnwick::testserver {

/// A small FTPS server with the pairing and checkpoint extensions, for tests and for trying the clients
/// out. It serves each connection on a thread of its own, and ends them all when it is destroyed.
class Server {
public:
    static Result<std::unique_ptr<Server>> start(Settings settings);

    [[nodiscard]] std::string address() const { return listener.address(); }
    [[nodiscard]] const std::string& certificateFile() const { return tls.certificateFile(); }

    /// Whether no connection is being served.
    [[nodiscard]] bool idle() const { return serving == 0; }

    const Settings settings;
    const Folder root;
    const ServerTls tls;
    Account account{settings};
    Script script;

private:
    Server(Settings settings, Folder root, ServerTls tls, Listener listener);

    void acceptAll(const std::stop_token& stop);

    Listener listener;
    std::atomic<int> serving = 0;
    std::jthread acceptor;
};

} // namespace tarnwick::testserver
