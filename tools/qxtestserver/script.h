#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/net/text_conn.h"

namespace tarnwick::testserver {

class Session;

/// Answers one command on its session's thread. An error is sent as reply 550.
using Handler = std::function<Result<Reply>(Session&, std::string_view argument)>;

/// What a handler gives when it has sent all that is to be sent.
[[nodiscard]] inline Reply noReply() {
    return {};
}

/// The verb under which a handler stands in for the greeting.
inline constexpr std::string_view greeting = "(greeting)";

enum class Flow : std::uint8_t {
    proceed,
    cut,        ///< Resets the data connection and replies 426.
    endQuietly, ///< Ends the transfer early and calls it complete.
};

/// Sees, and may change or hold up, each piece of a file on its way in or out.
using Tap = std::function<Flow(Session&, std::span<char> piece, std::int64_t offset)>;

/// How a running server departs from good behaviour, and what it has been told. Any thread may use it.
class Script {
public:
    /// Replaces the handling of a verb; the verb of a SITE command is the word after SITE. An empty
    /// handler brings the standard one back.
    void on(std::string_view verb, Handler handler);

    /// Answers a verb with exactly these bytes.
    void answer(std::string_view verb, std::string bytes);

    void tap(Tap tap);

    /// The command lines received since the last call, from all connections.
    std::vector<std::string> takeCommands();

    /// Whether they are kept at all: they include passwords.
    void keepCommands();

    void record(std::string_view line);
    [[nodiscard]] Handler handlerFor(std::string_view verb) const;
    [[nodiscard]] Tap currentTap() const;

private:
    mutable std::mutex mutex;
    std::map<std::string, Handler, std::less<>> handlers;
    Tap dataTap;
    bool keeping = false;
    std::vector<std::string> commands;
};

} // namespace tarnwick::testserver
