#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ftp/entry.h"
#include "platform/base/context.h"

namespace tarnwick {
class File;
namespace ftp {
class ServerConn;
}
} // namespace tarnwick

namespace tarnwick::access {

struct device;

/// One row of a local or remote listing.
struct FTPEntry {
    std::string Name; ///< One path element.
    bool Directory = false;
    std::uint64_t Size = 0;

    bool operator==(const FTPEntry&) const = default;
};

/// Receives an event with the bytes done and in total, on the thread of the operation, which waits.
using ProgressFunc = std::function<void(std::string_view event, std::int64_t done, std::int64_t total)>;

/// The only event that repeats.
inline constexpr std::string_view transferringEvent = "Transferring";

using ftp::Entry;
using Facts = std::map<std::string, std::variant<std::string, bool>>;

/// What a remote command gives: nothing, the facts of "check", the entry of "stat" or the digest of
/// "sha256" in hexadecimal.
using CommandResult = std::variant<std::monostate, Facts, Entry, std::string>;

/// One server account, a plain value. Each operation opens its own connection and closes it before it
/// returns, so any number of them may run at once.
struct FTPAccount {
    std::string Address{}; ///< Host with an optional port, as typed.
    std::string User{};
    std::string Password{}; ///< Not sent once the device is paired.
    std::string CA{};       ///< A PEM file of the certificates to trust; empty for the system's.
    std::string Identity{}; ///< The device file; empty to log in by password alone.
    ProgressFunc Progress{};

    /// Lists one remote folder, leaving out links and names that are not one plain path element.
    Result<std::vector<FTPEntry>> List(const Context& ctx, std::string_view path) const;

    /// The sorted paths below an absolute folder whose names contain `query`, in any letter case.
    Result<std::vector<std::string>> Find(const Context& ctx, std::string_view folder,
                                          std::string_view query) const;

    /// Creates relative folder paths, parents included, below an absolute base. They may exist already.
    Status MakeFolders(const Context& ctx, std::string_view base,
                       const std::vector<std::string>& paths) const;

    /// Copies a remote file to a local path that does not exist yet, resuming an earlier attempt. The
    /// name appears only once the file is complete, flushed and verified.
    Status Download(const Context& ctx, std::string_view remote, std::string_view local) const;

    /// Copies a local file to the server, completing a remote file that is a prefix of it.
    Status Upload(const Context& ctx, std::string_view local, std::string_view remote) const;

    /// Runs "check", "mv", "rm", "stat", "mkdir", "rmdir" or "sha256".
    Result<CommandResult> Command(const Context& ctx, std::string_view verb,
                                  const std::vector<std::string>& arguments) const;

    /// Pairs the device file at `Identity` with this account, creating the file if need be.
    Status Pair(const Context& ctx) const;

    /// Where this account's device file lies within `folder`, unless the user names another.
    [[nodiscard]] std::string DefaultDevice(std::string_view folder) const;

    // The steps that the operations share; not for the clients.

    Result<std::unique_ptr<ftp::ServerConn>> connect(const Context& ctx) const;
    void report(std::string_view message, std::int64_t done, std::int64_t total) const;

    /// The hash that ties a device file to one server and user.
    [[nodiscard]] Partial<std::string> scope() const;
    Result<device> loadDevice() const;
    Status savePair(const device& unpaired, std::string_view serverKey) const;

    enum class Direction : char { download = 'D', upload = 'U' };

    /// Has the server check the bytes that both sides hold; does nothing if it has no checkpoints.
    Status start(ftp::ServerConn& conn, const File& file, std::string_view remote, Direction direction,
                 std::int64_t offset, std::int64_t total) const;

    /// Has the server check the whole file.
    Status finish(ftp::ServerConn& conn, const File& file, std::int64_t size) const;
};

} // namespace tarnwick::access
