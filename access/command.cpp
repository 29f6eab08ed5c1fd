/*
 * Runs a one-shot command by looking its name up in a constant table. `Command` validates the
 * arguments as remote paths, opens a connection, finds the verb and calls its handler with a
 * `Call` that bundles account, connection and arguments. The connection belongs to `Command` and
 * ends with it, so handlers must return values that do not refer to it.
 */
#include <algorithm>
#include <array>

#include "access/ftp.h"
#include "access/names.h"
#include "ftp/ftp.h"
#include "platform/text/encoding.h"

namespace tarnwick::access {
namespace {

// Holds references alone, so it must not outlive the `run` call it is built for.
struct Call {
    const FTPAccount& account;
    ftp::ServerConn& conn;
    const std::vector<std::string>& paths;
};

struct Verb {
    std::string_view name;
    std::size_t argumentCount;
    Result<CommandResult> (*run)(const Call&);
};

// Passes an error on, and turns success into the empty alternative of `CommandResult`.
Result<CommandResult> noValue(const Status& outcome) {
    TRY(outcome);
    return {};
}

// Connection and login have succeeded by the time this runs, so the facts describe a working
// account. "FTPS" is a constant because `connect` dials with explicit TLS.
Result<CommandResult> check(const Call& call) {
    return Facts{{"host", call.account.Address},
                 {"user", call.account.User},
                 {"FTPS", true},
                 {"checkpoints", call.conn.SupportsCheckpoints()}};
}

Result<CommandResult> hexDigest(const Call& call) {
    return toHex(TRY(call.conn.SHA256(call.paths[0])));
}

// `argumentCount` must cover the highest index its handler reads: "mv" uses `paths[1]` and so
// declares 2. The handlers do no bounds checks of their own.
constexpr auto verbs = std::to_array<Verb>({
    {"check", 0, check},
    {"mv", 2, [](const Call& call) { return noValue(call.conn.Rename(call.paths[0], call.paths[1])); }},
    {"rm", 1, [](const Call& call) { return noValue(call.conn.Delete(call.paths[0])); }},
    {"stat", 1, [](const Call& call) { return Result<CommandResult>(call.conn.GetEntry(call.paths[0])); }},
    {"mkdir", 1, [](const Call& call) { return noValue(call.conn.MakeDir(call.paths[0])); }},
    {"rmdir", 1, [](const Call& call) { return noValue(call.conn.RemoveDir(call.paths[0])); }},
    {"sha256", 1, hexDigest},
});

} // namespace

Result<CommandResult> FTPAccount::Command(const Context& ctx, std::string_view verb,
                                          const std::vector<std::string>& arguments) const {
    for (const auto& argument : arguments) TRY(remotePath(argument));
    const auto conn = TRY(connect(ctx));
    const auto* known = std::ranges::find(verbs, verb, &Verb::name);
    if (known == verbs.end() || known->argumentCount != arguments.size()) {
        return fail(std::errc::invalid_argument);
    }
    return known->run({*this, *conn, arguments});
}

} // namespace tarnwick::access
