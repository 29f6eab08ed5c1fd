#pragma once

#include <optional>
#include <vector>

#include "ftp/entry.h"

namespace tarnwick::ftp {

class ServerConn;

/// Visits every entry below a remote folder, depth first and each folder in reverse listing order. A
/// folder is listed in the step after it was reached. The connection must outlive the walker, and is
/// free for other commands between steps.
class Walker {
public:
    Walker(ServerConn& serverConn, std::string_view root);

    /// Moves to the next entry. False at the end, or when a listing failed: `Err` then says why, and
    /// after `SkipDir` the walk can go on.
    [[nodiscard]] bool Next();

    /// Keeps the walk out of the current folder.
    void SkipDir() { descend = false; }

    [[nodiscard]] const std::optional<Error>& Err() const { return cur.err; }
    [[nodiscard]] const Entry& Stat() const { return cur.entry; }
    [[nodiscard]] const std::string& Path() const { return cur.path; }

private:
    struct item {
        std::string path;
        Entry entry;
        std::optional<Error> err{};
    };

    ServerConn* serverConn;
    item cur;
    std::vector<item> stack;
    bool descend = true;
};

} // namespace tarnwick::ftp
