/*
 * Turns a batch of relative paths into the folders they need and creates them on the server.
 * `FolderPaths` does the checking and expanding without a connection; `MakeFolders` runs it first,
 * so one bad path fails the batch before anything is created. Creation then follows the expanded
 * order, where parents precede children.
 */
#include "access/folders.h"

#include <algorithm>
#include <set>

#include "access/ftp.h"
#include "access/names.h"
#include "ftp/ftp.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::access {
namespace {

constexpr std::size_t mostPaths = 100;
constexpr std::size_t longestPath = 1024;
// Counted in bytes, so a name with accented or other non-ASCII letters reaches the limit with
// fewer than 255 characters.
constexpr std::size_t longestElement = 255;

/// Servers keep names that begin so for their own staging folders.
constexpr std::string_view stagingPrefix = ".qxstage-";

// Tells a folder that already exists from a real failure, by looking for it in its parent's
// listing. If the parent cannot be listed, the answer is no and the original error stands.
bool isListedAsFolder(ftp::ServerConn& conn, std::string_view folder) {
    const auto listed = conn.List(path::parent(folder));
    return listed && std::ranges::any_of(listed.value, [&](const ftp::Entry& entry) {
               return entry.Type == ftp::EntryType::folder && entry.Name == path::base(folder);
           });
}

} // namespace

Result<std::vector<std::string>> FolderPaths(const std::vector<std::string>& paths) {
    // The limit applies to the paths entered; the expanded list may be longer.
    if (paths.empty() || paths.size() > mostPaths) return fail("enter 1–100 relative folder paths");
    std::vector<std::string> expanded;
    std::set<std::string> seen;
    for (const auto& relative : paths) {
        const auto elements = split(relative, '/');
        if (relative.size() > longestPath || !isValidUtf8(relative) ||
            !std::ranges::all_of(elements, isPlainName)) {
            return fail("invalid relative folder path");
        }
        std::string prefix;
        for (const auto element : elements) {
            if (element.size() > longestElement || element.starts_with(stagingPrefix)) {
                return fail("invalid folder name");
            }
            prefix = path::join(prefix, element);
            // Records a prefix the first time it occurs: "a/b/c" and "a/d" give a, a/b, a/b/c,
            // a/d. The set finds repeats while the vector keeps parents ahead of their children.
            if (seen.insert(prefix).second) expanded.push_back(prefix);
        }
    }
    return expanded;
}

Status FTPAccount::MakeFolders(const Context& ctx, std::string_view base,
                               const std::vector<std::string>& paths) const {
    const auto expanded = TRY(FolderPaths(paths));
    if (!isAbsoluteRemotePath(base)) return fail("select a remote folder first");
    const auto conn = TRY(connect(ctx));
    for (const auto& relative : expanded) {
        TRY(ctx.check());
        const auto folder = path::join(base, relative);
        // Tries to create first and lists the parent only on failure, which spares a listing for
        // each new folder. An error or an ended context stops the loop, and folders made so far
        // remain.
        if (const auto made = conn->MakeDir(folder); !made && !isListedAsFolder(*conn, folder)) {
            return fail(made.error().wrapped(folder + ": ", " (previous folders may already exist)"));
        }
    }
    return {};
}

} // namespace tarnwick::access
