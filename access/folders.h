#pragma once

#include <string>
#include <vector>

#include "platform/base/error.h"

namespace tarnwick::access {

/// Checks a batch of relative folder paths, and expands it into every folder that has to exist: each
/// once, parents first. This is the one definition of an acceptable folder path, local or remote.
Result<std::vector<std::string>> FolderPaths(const std::vector<std::string>& paths);

} // namespace tarnwick::access
