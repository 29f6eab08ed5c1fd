/*
 * Works on files and folders by path, and flushes new content before reporting success. createFile
 * writes under the final name, while replaceFile writes a temporary beside the target and renames
 * it, so that readers find either the old content or the new. If writing, flushing or closing
 * fails, complete tries to remove the file. createFolders makes missing parents first, then asks
 * for each new entry to be flushed.
 */
#include "platform/os/file_system.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick {
namespace {

Result<FileStatus> examine(std::string_view operation, std::string_view path, int flags) {
    const auto name = TRY(systemPath(operation, path));
    struct stat raw{};
    if (uninterrupted([&] { return fstatat(AT_FDCWD, name.c_str(), &raw, flags); }) != 0) {
        return failedCall(operation, path);
    }
    return FileStatus(raw);
}

Status callWithPaths(std::string_view operation, int (*call)(const char*, const char*), std::string_view from,
                     std::string_view to) {
    const auto oldName = TRY(systemPath(operation, from));
    const auto newName = TRY(systemPath(operation, to));
    const auto subject = fmt::format("{} {}", from, to);
    if (uninterrupted([&] { return call(oldName.c_str(), newName.c_str()); }) != 0) {
        return failedCall(operation, subject);
    }
    return {};
}

/// Makes a new file under a name that begins with `stem` and ends in random letters.
Result<File> createTemporary(const std::string& stem) {
    auto name = TRY(systemPath("open", stem + "XXXXXX"));
    // mkostemp writes its letters over the X's in `name`, which then holds the real path, and
    // creates the file with mode 0600.
    Descriptor descriptor(mkostemp(name.data(), O_CLOEXEC));
    if (!descriptor) return failedCall("open", name);
    return File(std::move(descriptor), std::move(name));
}

/// Writes, flushes and closes a new file, or else removes it.
Status complete(File& file, std::string_view content) {
    const auto written = file.write(content);
    // After a failed write the flush is skipped, but the file is closed all the same. The braces
    // guarantee that the flush comes before the close, which takes the descriptor away.
    auto outcome = joined({written ? file.sync() : written, file.close()});
    if (!outcome) std::ignore = removeFile(file.path());
    return outcome;
}

} // namespace

Result<FileStatus> statusOf(std::string_view path) {
    return examine("stat", path, 0);
}

Result<FileStatus> linkStatusOf(std::string_view path) {
    return examine("lstat", path, AT_SYMLINK_NOFOLLOW);
}

bool isAbsent(const Result<FileStatus>& status) {
    // Other failures, such as a denied permission, do not show that the entry is missing.
    return !status && status.error().is(std::errc::no_such_file_or_directory);
}

Result<std::string> readFile(std::string_view path, std::size_t limit) {
    auto file = TRY(File::open(path, O_RDONLY));
    return readAll(file.reader(), limit);
}

Status createFile(std::string_view path, std::string_view content) {
    // O_EXCL refuses a name that exists, so the cleanup in complete cannot hit a file that was
    // there before.
    auto file = TRY(File::open(path, O_WRONLY | O_CREAT | O_EXCL));
    return complete(file, content);
}

Status replaceFile(std::string_view path, std::string_view temporaryPrefix, std::string_view content) {
    // The temporary goes into the target's folder because rename cannot cross file systems. Its
    // mode of 0600 becomes that of the target, whatever the replaced file had.
    auto temporary = TRY(createTemporary(path::below(path::holder(path), temporaryPrefix)));
    TRY(complete(temporary, content));
    auto renamed = renameFile(temporary.path(), path);
    if (!renamed) std::ignore = removeFile(temporary.path());
    return renamed;
}

Status renameFile(std::string_view from, std::string_view to) {
    return callWithPaths("rename", rename, from, to);
}

Status linkFile(std::string_view existing, std::string_view name) {
    return callWithPaths("link", link, existing, name);
}

Status removeFile(std::string_view path) {
    const auto name = TRY(systemPath("remove", path));
    if (uninterrupted([&] { return unlink(name.c_str()); }) != 0) return failedCall("remove", path);
    return {};
}

Status createFolders(std::string_view path) {
    const auto name = TRY(systemPath("mkdir", path));
    const auto exists = [&] {
        const auto status = statusOf(path);
        return status && status->isFolder();
    };
    if (exists()) return {};

    const auto parent = path::holder(trimRight(path, "/"));
    // For "a/b/c" where only "a" exists, this makes "a/b" first. Comparing with `path` ends the
    // recursion where a path is its own parent. A parent that cannot be examined for another
    // reason is left for mkdir to report.
    if (parent != path && isAbsent(statusOf(parent))) TRY(createFolders(parent));
    if (mkdir(name.c_str(), privateFolderMode) != 0) {
        // The error is built before exists makes system calls that could change errno. A folder
        // that someone else made in the meantime counts as success.
        const auto refused = failedCall("mkdir", path);
        return exists() ? Status() : refused;
    }
    // What is flushed inside the folder is only as safe as the folder's own name. A parent that may
    // be written but not read cannot be flushed, and that is no reason to refuse it.
    std::ignore = syncFolder(parent);
    return {};
}

Status syncFolder(std::string_view path) {
    auto folder = TRY(File::open(path, O_RDONLY | O_DIRECTORY));
    const auto synced = folder.sync();
    // Some file systems cannot flush a folder and answer with EINVAL, which is not held against
    // the caller.
    const bool unsupported = !synced && synced.error().is(std::errc::invalid_argument);
    return unsupported ? Status() : synced;
}

} // namespace tarnwick
