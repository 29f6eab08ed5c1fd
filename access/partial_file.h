#pragma once

#include "platform/os/folder.h"

namespace tarnwick::access {

/// The hidden file beside a download's target that collects its bytes. Its owner holds the file's lock
/// for as long as this object lives, so that two downloads never append to the same one.
class PartialFile {
public:
    /// Opens `name` within `folder` for appending, creating it if need be and never through a link.
    static Result<PartialFile> open(std::string_view folder, std::string_view name);

    [[nodiscard]] const std::string& path() const { return held.path(); }

    /// For reading; still open after `close`.
    [[nodiscard]] const File& file() const { return held; }

    Status append(std::string_view bytes);
    Status sync() { return appender.sync(); }

    /// Ends the writing, which is when some file systems report that it failed. The lock stays.
    Status close() { return appender.close(); }

    /// Gives the file its final name, unless something has that name by now, and removes its own.
    Status publish(std::string_view target);

    /// Moves the file aside, so that the next attempt starts afresh, and gives the path it now has.
    std::string quarantine();

private:
    PartialFile(File appender, File held) : appender(std::move(appender)), held(std::move(held)) {}

    /// Whether the path still leads to the file that is locked.
    [[nodiscard]] bool isInPlace() const;

    File appender;
    File held;
    std::size_t sinceWriteback = 0;
};

} // namespace tarnwick::access
