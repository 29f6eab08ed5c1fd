#include "platform/os/folder.h"

#include <dirent.h>

#include <algorithm>

#include "platform/base/owned.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick {
namespace {

/// Opens a folder only as a starting point, which needs no permission to read it.
constexpr int anchorFlags = O_PATH | O_DIRECTORY;

} // namespace

/// Walks to the folder that holds the last element of `path`, and gives `call` both.
template <class Call>
Result<int> Folder::callBelow(std::string_view operation, std::string_view path, Call call) const {
    const auto refused = [&](const Error& cause) {
        return fail(cause.during(operation, path::below(self.path(), path)));
    };
    const auto elements = split(path, '/');
    if (path.contains('\0')) return refused(Error(std::errc::invalid_argument));
    if (path.starts_with('/') || std::ranges::find(elements, "..") != elements.end()) {
        return refused(Error("path escapes from its folder"));
    }

    Descriptor reached;
    int holder = handle();
    for (const auto element : std::span(elements).first(elements.size() - 1)) {
        const int next = openat(holder, std::string(element).c_str(), anchorFlags | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return refused(Error::ofLastCall());
        reached = Descriptor(next);
        holder = next;
    }
    const std::string name(elements.back());
    const int result = uninterrupted([&] { return call(holder, name.c_str()); });
    if (result < 0) return refused(Error::ofLastCall());
    return result;
}

Result<Folder> Folder::open(std::string_view path) {
    return Folder(TRY(File::open(path, anchorFlags)));
}

Result<Folder> Folder::subfolder(std::string_view path) const {
    return Folder(TRY(openFile(path, anchorFlags)));
}

Result<File> Folder::openFile(std::string_view path, int flags) const {
    Descriptor opened(TRY(callBelow("open", path, [&](int holder, const char* name) {
        return openat(holder, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, privateFileMode);
    })));
    return File(std::move(opened), path::below(self.path(), path));
}

Result<FileStatus> Folder::status(std::string_view path) const {
    struct stat raw{};
    TRY(callBelow("lstat", path, [&](int holder, const char* name) {
        return fstatat(holder, name, &raw, AT_SYMLINK_NOFOLLOW);
    }));
    return FileStatus(raw);
}

Status Folder::makeFolder(std::string_view path) const {
    return withoutValue(callBelow("mkdir", path, [](int holder, const char* name) {
        return mkdirat(holder, name, privateFolderMode);
    }));
}

Result<std::vector<Folder::Entry>> Folder::entries() const {
    Descriptor readable(openat(handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Owned<DIR, closedir> stream(readable ? fdopendir(readable.get()) : nullptr);
    if (!stream) return failedCall("open", self.path());
    readable.release();

    std::vector<Entry> found;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(stream.get());
        if (!entry) break;
        if (!path::isElement(entry->d_name)) continue;
        if (entry->d_type == DT_UNKNOWN) {
            const auto examined = TRY(status(entry->d_name));
            found.push_back({entry->d_name, examined.isFolder(), examined.isLink()});
        } else {
            found.push_back({entry->d_name, entry->d_type == DT_DIR, entry->d_type == DT_LNK});
        }
    }
    if (errno != 0) return failedCall("read", self.path());
    std::ranges::sort(found, {}, &Entry::name);
    return found;
}

} // namespace tarnwick
