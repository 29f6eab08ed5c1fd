#include "access/partial_file.h"

#include <unistd.h>

#include <fmt/core.h>

#include "platform/crypto/random.h"
#include "platform/os/file_system.h"

namespace tarnwick::access {
namespace {

/// The disk is set to work after this many bytes, so that it writes while the network delivers.
constexpr std::size_t writebackStep = 8UZ << 20U;

/// Names the file, since it is hidden and the user must remove it to go on.
std::unexpected<Error> refuse(const File& file) {
    return fail(Error(std::errc::permission_denied).during("open", file.path()));
}

/// Refuses a file that someone else has left in a shared folder: the download would stay theirs. One
/// that we create is ours, whatever owner its mount gives it.
Result<File> openOwn(const Folder& folder, std::string_view name) {
    constexpr int flags = O_RDWR | O_CREAT | O_APPEND;
    auto created = folder.openFile(name, flags | O_EXCL);
    if (created || !created.error().is(std::errc::file_exists)) return created;

    auto found = TRY(folder.openFile(name, flags));
    const auto owner = TRY(found.status()).owner();
    if (owner != geteuid() && owner != TRY(folder.status(".")).owner()) return refuse(found);
    return found;
}

} // namespace

Result<PartialFile> PartialFile::open(std::string_view folder, std::string_view name) {
    const auto confined = TRY(Folder::open(folder));
    if (const auto status = confined.status(name); status && !status->isRegular()) {
        return fail(std::errc::permission_denied);
    }
    auto appender = TRY(openOwn(confined, name));
    auto held = TRY(appender.duplicate());
    PartialFile partial(std::move(appender), std::move(held));

    // Between our opening and our locking, another download may have published this very file.
    if (!TRY(partial.held.tryLock()) || !partial.isInPlace()) return fail("download already in progress");
    const auto opened = TRY(partial.held.status());
    if (!opened.isRegular()) return fail(std::errc::permission_denied);
    // Appending would change the file under its other name too, which may be a finished download's.
    if (opened.hasOtherNames()) return refuse(partial.held);
    return partial;
}

Status PartialFile::append(std::string_view bytes) {
    TRY(appender.write(bytes));
    sinceWriteback += bytes.size();
    if (sinceWriteback >= writebackStep) {
        appender.startWriteback();
        sinceWriteback = 0;
    }
    return {};
}

Status PartialFile::publish(std::string_view target) {
    // If the file was deleted under us, what has its name now is someone else's, and unverified.
    if (!isInPlace()) {
        return fail(
            Error(std::errc::no_such_file_or_directory).during("link", fmt::format("{} {}", path(), target)));
    }
    TRY(linkFile(path(), target));
    return removeFile(path());
}

std::string PartialFile::quarantine() {
    const auto suffix = randomText();
    if (!suffix) return path();
    auto aside = fmt::format("{}.{}.bad", path(), *suffix);
    return isInPlace() && renameFile(path(), aside) ? aside : path();
}

bool PartialFile::isInPlace() const {
    const auto named = linkStatusOf(path());
    const auto locked = held.status();
    return named && locked && named->isSameFile(*locked);
}

} // namespace tarnwick::access
