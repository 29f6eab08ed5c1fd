#pragma once

#include "access/ftp.h"

namespace tarnwick::access {

/// The states of a comparison row.
namespace state {
inline constexpr std::string_view bothFolders = "Both folders";
inline constexpr std::string_view sameSize = "Same size";
inline constexpr std::string_view sizeDiffers = "Size differs";
inline constexpr std::string_view typeDiffers = "Type differs";
inline constexpr std::string_view localOnly = "Local only";
inline constexpr std::string_view remoteOnly = "Remote only";
} // namespace state

/// One name of two compared folders. It points into their listings, which must outlive it.
struct Difference {
    std::string_view Name;
    std::string_view State;
    const FTPEntry* Local = nullptr;
    const FTPEntry* Remote = nullptr;
};

/// The folders and regular files of a local folder, sorted by name.
Result<std::vector<FTPEntry>> LocalList(std::string_view folder);

/// One row for each name on either side, sorted by name.
[[nodiscard]] std::vector<Difference> Compare(const std::vector<FTPEntry>& local,
                                              const std::vector<FTPEntry>& remote);

} // namespace tarnwick::access
