/*
 * Carries out the file commands below the served folder. A client's path is made absolute against
 * the session's working folder, then relative to the root, and is looked up through the root's
 * handle. The working folder is thus only a string of the session, and sessions on other threads
 * are not affected by CWD. RNFR and RNTO work as a pair through the path kept in renaming.
 */
#include <unistd.h>

#include <cstdio>

#include <fmt/core.h>

#include "platform/text/path.h"
#include "platform/text/text.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {
namespace {

/// An entry as the folder that holds it and its name there, which is what the *at calls take.
struct Place {
    // Must stay open for as long as its handle is used with the name.
    Folder holder;
    std::string name;
};

// Only the parent is opened, so the last part need not exist, as with the new name of a rename.
// For "a/b.txt" the holder is "a" and the name "b.txt".
Result<Place> locate(const Folder& root, std::string_view relative) {
    auto holder = TRY(root.subfolder(path::parent(relative)));
    auto name = TRY(systemPath("locate", path::base(relative)));
    return Place{std::move(holder), std::move(name)};
}

} // namespace

std::string Session::absolute(std::string_view path) const {
    return path::join(path.starts_with('/') ? "/" : workingFolder, path);
}

// The dot turns the absolute path into one relative to the root: "/a/b" becomes "./a/b" and is
// cleaned to "a/b".
std::string Session::belowRoot(std::string_view path) const {
    return path::clean("." + absolute(path));
}

Result<File> Session::openRegular(std::string_view path, int flags) const {
    // Without O_NONBLOCK, opening a named pipe could wait for its other end and never come to the
    // check below.
    auto file = TRY(server.root.openFile(belowRoot(path), flags | O_NONBLOCK));
    if (!TRY(file.status()).isRegular()) return fail("not a regular file");
    return file;
}

Session::Outcome Session::cwd(Argument path) {
    // Opened just to see that the folder exists; on an error the working folder stays as it was.
    TRY(server.root.subfolder(belowRoot(path)));
    workingFolder = absolute(path);
    return Reply{250, "Folder changed"};
}

Session::Outcome Session::cdup(Argument) {
    return cwd("..");
}

Session::Outcome Session::pwd(Argument) {
    return Reply{257, fmt::format("\"{}\" is the working folder", workingFolder)};
}

Session::Outcome Session::size(Argument path) {
    const auto file = TRY(openRegular(path, O_RDONLY));
    const auto status = TRY(file.status());
    return Reply{213, std::to_string(status.size())};
}

Session::Outcome Session::mdtm(Argument path) {
    const auto status = TRY(server.root.status(belowRoot(path)));
    const auto modified = status.modified();
    // The padding keeps the fraction's value: 5 ms are 5000000 ns and must read .005000000, not
    // .5000000.
    return Reply{213, fmt::format("{}.{:09}", modified.compact(), modified.fraction.count())};
}

Session::Outcome Session::mfmt(Argument timeAndPath) {
    const auto [digits, path] = cut(timeAndPath, " ");
    const auto time = TRY(parseTimestamp(compactLayout, digits));
    const auto file = TRY(openRegular(path.value_or(""), O_RDONLY));
    // The first entry is the access time, which UTIME_OMIT leaves alone. Setting times depends on
    // owning the file, so a descriptor opened for reading will do.
    const std::array times{timespec{0, UTIME_OMIT}, timespec{time.unixSeconds(), 0}};
    if (futimens(file.handle(), times.data()) != 0) return fail(Error::ofLastCall());
    return Reply{213, "Time set"};
}

Session::Outcome Session::rnfr(Argument path) {
    TRY(server.root.status(belowRoot(path)));
    // Stored relative to the root, so a CWD before RNTO does not change which file is meant.
    renaming = belowRoot(path);
    return Reply{350, "And the new name?"};
}

Session::Outcome Session::rnto(Argument path) {
    if (renaming.empty()) return Reply{503, "RNFR comes first"};
    // Taken out at once, so a failed RNTO needs a new RNFR.
    const auto from = TRY(locate(server.root, std::exchange(renaming, {})));
    const auto to = TRY(locate(server.root, belowRoot(path)));
    // RENAME_NOREPLACE makes an existing target an error, checked and renamed in one step, so no
    // other session can slip a file in between.
    if (renameat2(from.holder.handle(), from.name.c_str(), to.holder.handle(), to.name.c_str(),
                  RENAME_NOREPLACE) != 0) {
        return fail(Error::ofLastCall());
    }
    return Reply{250, "Renamed"};
}

// With flags 0 unlinkat refuses folders; with AT_REMOVEDIR it takes only empty folders.
Session::Outcome Session::remove(std::string_view path, int flags) {
    const auto place = TRY(locate(server.root, belowRoot(path)));
    if (unlinkat(place.holder.handle(), place.name.c_str(), flags) != 0) return fail(Error::ofLastCall());
    return Reply{250, "Removed"};
}

Session::Outcome Session::dele(Argument path) {
    return remove(path, 0);
}

Session::Outcome Session::rmd(Argument path) {
    return remove(path, AT_REMOVEDIR);
}

Session::Outcome Session::mkd(Argument path) {
    TRY(server.root.makeFolder(belowRoot(path)));
    return Reply{257, "Created"};
}

} // namespace tarnwick::testserver
