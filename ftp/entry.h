#pragma once

#include <cstdint>
#include <string>

#include "platform/text/date.h"

namespace tarnwick::ftp {

/// The numbers are part of the command-line client's output.
enum class EntryType : std::int8_t { file = 0, folder = 1, link = 2 };

[[nodiscard]] std::string_view String(EntryType type);

/// One remote file, folder or link, as a listing describes it.
struct Entry {
    std::string Name{};
    std::string Target{}; ///< Where a link leads, if the listing says.
    EntryType Type = EntryType::file;
    std::uint64_t Size = 0;
    Timestamp Time{};

    Status setSize(std::string_view text);

    /// Reads the date of an ls line. A time of day in place of the year means the date lies within
    /// about half a year of `now`.
    Status setTime(std::string_view month, std::string_view day, std::string_view yearOrTime, Timestamp now);

    bool operator==(const Entry&) const = default;
};

} // namespace tarnwick::ftp
