#pragma once

#include "platform/os/file.h"

// Operations on whole files and folders, by path. What they create is private to the user.

namespace tarnwick {

/// Follows a final symbolic link.
Result<FileStatus> statusOf(std::string_view path);

/// Describes a final symbolic link itself.
Result<FileStatus> linkStatusOf(std::string_view path);

/// Whether an examination found that nothing exists under the path.
[[nodiscard]] bool isAbsent(const Result<FileStatus>& status);

Result<std::string> readFile(std::string_view path,
                             std::size_t limit = std::numeric_limits<std::size_t>::max());

/// Writes a new file and flushes it. Fails if the name is taken, and leaves no half-written file.
Status createFile(std::string_view path, std::string_view content);

/// Replaces a file in one step, by way of a flushed temporary file beside it.
Status replaceFile(std::string_view path, std::string_view temporaryPrefix, std::string_view content);

Status renameFile(std::string_view from, std::string_view to);

/// Gives a file a second name, never replacing what has that name already.
Status linkFile(std::string_view existing, std::string_view name);

Status removeFile(std::string_view path);

/// Creates a folder and its missing parents; those that exist stay as they are.
Status createFolders(std::string_view path);

/// Flushes a folder's names to stable storage.
Status syncFolder(std::string_view path);

} // namespace tarnwick
