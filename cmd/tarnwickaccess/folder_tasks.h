#pragma once

#include "access/ftp.h"
#include "cmd/tarnwickaccess/side.h"

// The background work of the folder dialog.

namespace tarnwick::desktop {

/// The sorted names of a folder's own subfolders.
Result<std::vector<std::string>> folderListingTask(Side side, const access::FTPAccount& account,
                                                   std::string_view folder);

Status folderCreationTask(Side side, const access::FTPAccount& account, std::string_view base,
                          const std::vector<std::string>& paths);

/// Creates relative folder paths below a local base, and never anything outside it.
Status localFolders(std::string_view base, const std::vector<std::string>& paths);

} // namespace tarnwick::desktop
