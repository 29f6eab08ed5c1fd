#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/base/stream.h"
#include "platform/os/descriptor.h"
#include "platform/text/date.h"

namespace tarnwick {

inline constexpr mode_t privateFileMode = 0600;
inline constexpr mode_t privateFolderMode = 0700;

/// What the file system says of one entry.
class FileStatus {
public:
    explicit FileStatus(const struct stat& raw) : raw(raw) {}

    [[nodiscard]] bool isRegular() const { return S_ISREG(raw.st_mode); }
    [[nodiscard]] bool isFolder() const { return S_ISDIR(raw.st_mode); }
    [[nodiscard]] bool isLink() const { return S_ISLNK(raw.st_mode); }
    [[nodiscard]] std::int64_t size() const { return raw.st_size; }
    [[nodiscard]] Timestamp modified() const;

    [[nodiscard]] uid_t owner() const { return raw.st_uid; }
    [[nodiscard]] bool hasOtherNames() const { return raw.st_nlink > 1; }

    /// Whether group and others have no permission at all.
    [[nodiscard]] bool isPrivate() const { return (raw.st_mode & (S_IRWXG | S_IRWXO)) == 0; }

    [[nodiscard]] bool isSameFile(const FileStatus& other) const;

private:
    struct stat raw;
};

/// The sole owner of one open file, which it names in its errors.
class File {
public:
    File(Descriptor descriptor, std::string path)
        : descriptor(std::move(descriptor)), name(std::move(path)) {}

    /// `flags` are those of open(2); a file that they create is private.
    static Result<File> open(std::string_view path, int flags);

    [[nodiscard]] const std::string& path() const { return name; }
    [[nodiscard]] int handle() const { return descriptor.get(); }

    Result<std::size_t> read(std::span<char> buffer);
    Status write(std::string_view bytes);
    Status seek(std::int64_t offset);

    /// Both refer to this object, which must stay where it is.
    [[nodiscard]] Reader reader();
    [[nodiscard]] Writer writer();

    /// A stream of the first `length` bytes that leaves the file's own position alone, and fails with
    /// "EOF" if the file is shorter.
    [[nodiscard]] Reader prefix(std::int64_t length) const;

    Result<FileStatus> status() const;

    /// Asks the disk to begin with what has been written, so that a later `sync` has less to wait for.
    void startWriteback();

    /// Flushes the file to stable storage.
    Status sync();

    /// Takes the exclusive advisory lock, or gives false when someone else has it. The lock lasts
    /// until this file and all its duplicates are closed.
    Result<bool> tryLock();

    Result<File> duplicate() const;

    Status close() { return descriptor.close(name); }

private:
    Descriptor descriptor;
    std::string name;
};

/// A path as the system calls take it. One that holds NUL would name another file, and is refused.
Result<std::string> systemPath(std::string_view operation, std::string_view path);

/// Unbuffered reading and writing of a descriptor that someone else owns; `name` is for errors.
Result<std::size_t> readDescriptor(int descriptor, std::string_view name, std::span<char> buffer);
Status writeDescriptor(int descriptor, std::string_view name, std::string_view bytes);

} // namespace tarnwick
