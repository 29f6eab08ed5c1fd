/*
 * Lists and creates folders for the folder dialog, on either side. The remote side goes through
 * the account and the local one through Folder. The functions take what they need as arguments and
 * touch no widget, so they can run in the background.
 */
#include "cmd/tarnwickaccess/folder_tasks.h"

#include <algorithm>

#include "access/folders.h"
#include "cmd/tarnwickaccess/tree.h"
#include "platform/os/folder.h"

namespace tarnwick::desktop {
namespace {

constexpr auto creationLimit = 120s;

} // namespace

Result<std::vector<std::string>> folderListingTask(Side side, const access::FTPAccount& account,
                                                   std::string_view folder) {
    std::vector<std::string> names;
    if (side == remoteSide) {
        auto entries = TRY(listingTask(side, account, folder));
        for (auto& entry : entries) {
            if (entry.Directory) names.push_back(std::move(entry.Name));
        }
    } else {
        auto entries = TRY(TRY(Folder::open(folder)).entries());
        for (auto& entry : entries) {
            if (entry.isFolder) names.push_back(std::move(entry.name));
        }
    }
    std::ranges::sort(names);
    return names;
}

Status folderCreationTask(Side side, const access::FTPAccount& account, std::string_view base,
                          const std::vector<std::string>& paths) {
    if (side == localSide) return localFolders(base, paths);
    return account.MakeFolders(Context::withTimeout(creationLimit), base, paths);
}

Status localFolders(std::string_view base, const std::vector<std::string>& paths) {
    // All paths are checked and expanded before the first folder is made, so a rejected path
    // leaves the disk unchanged.
    const auto expanded = TRY(access::FolderPaths(paths));
    const auto confined = TRY(Folder::open(base));
    for (const auto& relative : expanded) {
        const auto status = confined.status(relative);
        // Existing folders are skipped, so a call can be repeated. If the status can't be read,
        // makeFolder is tried and reports the error. A failure ends the loop and leaves the
        // folders made so far.
        if (!status || !status->isFolder()) TRY(confined.makeFolder(relative));
    }
    return {};
}

} // namespace tarnwick::desktop
