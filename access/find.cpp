/*
 * Searches a remote folder tree breadth first over one connection. Folders wait in a list that
 * grows as listings arrive, and the query is compared with the last element of each path, not with
 * the path as a whole. A listing error, an ended context or too large a scope fails the search
 * without partial results.
 */
#include <algorithm>

#include "access/ftp.h"
#include "access/names.h"
#include "ftp/ftp.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::access {
namespace {

constexpr std::size_t mostFolders = 1000;
constexpr std::size_t mostMatches = 5000;

} // namespace

Result<std::vector<std::string>> FTPAccount::Find(const Context& ctx, std::string_view folder,
                                                  std::string_view query) const {
    if (query.empty() || !isAbsoluteRemotePath(folder)) return fail(std::errc::invalid_argument);
    const auto wanted = toLower(query);
    const auto conn = TRY(connect(ctx));

    std::vector queue{path::clean(folder)};
    std::vector<std::string> matches;
    // Uses an index because `push_back` may reallocate the queue and would invalidate iterators.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        TRY(ctx.check());
        const auto entries = TRY(conn->List(queue[next]));
        for (const auto& entry : entries) {
            if (!isPlainName(entry.Name)) continue;
            const auto found = path::join(queue[next], entry.Name);
            // Links can match but are not entered, so a link back to a parent cannot make the walk
            // circle.
            if (entry.Type == ftp::EntryType::folder) queue.push_back(found);
            if (toLower(entry.Name).contains(wanted)) matches.push_back(found);
            // The queue keeps visited folders and the starting one, so the 1001st folder or the
            // 5001st match ends the search.
            if (queue.size() > mostFolders || matches.size() > mostMatches) {
                return fail("search scope too large; select a subfolder");
            }
        }
    }
    std::ranges::sort(matches);
    return matches;
}

} // namespace tarnwick::access
