/*
 * Reads, writes, locks and flushes one open file, making such calls again when a signal interrupts
 * them. File's read and write go through readDescriptor and writeDescriptor, which wait in
 * whenReady while a non-blocking descriptor has no data or no room. What reader, writer and prefix
 * return points back at the File. prefix counts its own offset, whereas the other two move the
 * file's position.
 */
#include "platform/os/file.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "platform/text/text.h"

namespace tarnwick {
namespace {

/// Makes a read or write, waiting if the descriptor was handed to us in non-blocking mode.
template <class Call>
ssize_t whenReady(int descriptor, short event, Call call) {
    while (true) {
        const auto count = uninterrupted(call);
        pollfd watched{.fd = descriptor, .events = event, .revents = 0};
        // Only EAGAIN leads to a wait. If the wait itself fails, the negative count is returned
        // and the caller reports an error.
        if (count >= 0 || errno != EAGAIN || !awaitEvents({&watched, 1}, noDeadline)) return count;
    }
}

} // namespace

Timestamp FileStatus::modified() const {
    return {std::chrono::sys_seconds(std::chrono::seconds(raw.st_mtim.tv_sec)),
            Duration(raw.st_mtim.tv_nsec)};
}

bool FileStatus::isSameFile(const FileStatus& other) const {
    // An inode number is unique only within its device, so both must match.
    return raw.st_dev == other.raw.st_dev && raw.st_ino == other.raw.st_ino;
}

Result<File> File::open(std::string_view path, int flags) {
    auto name = TRY(systemPath("open", path));
    Descriptor descriptor(
        uninterrupted([&] { return ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, privateFileMode); }));
    if (!descriptor) return failedCall("open", path);
    return File(std::move(descriptor), std::move(name));
}

Result<std::size_t> File::read(std::span<char> buffer) {
    return readDescriptor(handle(), name, buffer);
}

Status File::write(std::string_view bytes) {
    return writeDescriptor(handle(), name, bytes);
}

Status File::seek(std::int64_t offset) {
    if (lseek(handle(), offset, SEEK_SET) < 0) return failedCall("seek", name);
    return {};
}

Reader File::reader() {
    return std::bind_front(&File::read, this);
}

Writer File::writer() {
    return std::bind_front(&File::write, this);
}

Reader File::prefix(std::int64_t length) const {
    return [this, length, offset = std::int64_t{0}](std::span<char> buffer) mutable -> Result<std::size_t> {
        if (offset >= length) return 0;
        // With a length of 10 and a buffer of 8, full reads take 8 bytes and then 2, and the third
        // call gives 0 without touching the file.
        const auto wanted = std::min(buffer.size(), static_cast<std::size_t>(length - offset));
        const auto count = uninterrupted([&] { return pread(handle(), buffer.data(), wanted, offset); });
        if (count < 0) return failedCall("read", name);
        if (count == 0) return fail("EOF");
        offset += count;
        return static_cast<std::size_t>(count);
    };
}

Result<FileStatus> File::status() const {
    struct stat raw{};
    if (fstat(handle(), &raw) != 0) return failedCall("stat", name);
    return FileStatus(raw);
}

void File::startWriteback() {
    // Offset 0 and length 0 cover the whole file. The result is dropped, because this is only a
    // head start and sync reports its own failures.
    sync_file_range(handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

Status File::sync() {
    if (uninterrupted([&] { return fsync(handle()); }) != 0) return failedCall("sync", name);
    return {};
}

Result<bool> File::tryLock() {
    if (uninterrupted([&] { return flock(handle(), LOCK_EX | LOCK_NB); }) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    return failedCall("lock", name);
}

Result<File> File::duplicate() const {
    // The duplicate shares the file position and the lock with this file, so reading through one
    // moves the other.
    Descriptor copy(fcntl(handle(), F_DUPFD_CLOEXEC, 0));
    if (!copy) return failedCall("dup", name);
    return File(std::move(copy), name);
}

Result<std::string> systemPath(std::string_view operation, std::string_view path) {
    if (path.contains('\0')) return fail(Error(std::errc::invalid_argument).during(operation, quote(path)));
    return std::string(path);
}

Result<std::size_t> readDescriptor(int descriptor, std::string_view name, std::span<char> buffer) {
    const auto count =
        whenReady(descriptor, POLLIN, [&] { return ::read(descriptor, buffer.data(), buffer.size()); });
    if (count < 0) return failedCall("read", name);
    return static_cast<std::size_t>(count);
}

Status writeDescriptor(int descriptor, std::string_view name, std::string_view bytes) {
    // A write may take fewer bytes than it was given: if 4 of 10 are taken, the next round offers
    // the other 6. Empty input makes no call.
    while (!bytes.empty()) {
        const auto count =
            whenReady(descriptor, POLLOUT, [&] { return ::write(descriptor, bytes.data(), bytes.size()); });
        if (count < 0) return failedCall("write", name);
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

} // namespace tarnwick
