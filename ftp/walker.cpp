/*
 * Walks a remote tree with a stack instead of recursion. `Next` lists the current folder unless
 * `SkipDir` was called, pushes its entries, and then pops the last one as the new current entry. A
 * failed listing pushes nothing and keeps the folder current.
 */
#include "ftp/walker.h"

#include "ftp/ftp.h"
#include "platform/text/path.h"

namespace tarnwick::ftp {

Walker ServerConn::Walk(std::string_view root) {
    return {*this, root};
}

Walker::Walker(ServerConn& serverConn, std::string_view root)
    : serverConn(&serverConn),
      cur{std::string(root) + (root.ends_with('/') ? "" : "/"), {.Type = EntryType::folder}} {}

bool Walker::Next() {
    if (descend && cur.entry.Type == EntryType::folder) {
        auto listed = serverConn->List(cur.path);
        if (!listed) {
            cur.err = listed.error();
            return false;
        }
        cur.err.reset();
        for (auto& entry : listed.value) {
            if (path::isElement(entry.Name)) {
                // The braces evaluate from left to right, so the name is read for the path before
                // the entry is moved away.
                stack.push_back({path::join(cur.path, entry.Name), std::move(entry)});
            }
        }
    }
    if (stack.empty()) return false;
    cur = std::move(stack.back());
    stack.pop_back();
    descend = true;
    return true;
}

} // namespace tarnwick::ftp
