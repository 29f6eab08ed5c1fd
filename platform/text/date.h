#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace tarnwick {

/// A point in time, in UTC. Seconds and fraction are kept apart because 64 bits of nanoseconds span
/// too few years. The default is the zero time: the first moment of year 1.
struct Timestamp {
    std::chrono::sys_seconds seconds = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
    std::chrono::nanoseconds fraction{};

    [[nodiscard]] static Timestamp now();

    [[nodiscard]] std::int64_t unixSeconds() const { return seconds.time_since_epoch().count(); }

    /// The same day and time, whole months away. Days that month lacks run over into the next.
    [[nodiscard]] Timestamp plusMonths(int months) const;

    /// The year as the machine's own time zone counts it.
    [[nodiscard]] int localYear() const;

    /// RFC 3339 with the suffix Z; the fraction appears only when it is not zero.
    [[nodiscard]] std::string rfc3339() const;

    /// Year to seconds as 14 digits.
    [[nodiscard]] std::string compact() const;

    auto operator<=>(const Timestamp&) const = default;
};

/// The layout that `Timestamp::compact` writes.
inline constexpr std::string_view compactLayout = "%Y%m%d%H%M%S";

/// Reads a whole text as a time in UTC. In the layout a blank matches a run of blanks, and
///   %Y, %y   a year of four or of two digits (69 to 99 are 1969 to 1999)
///   %m, %b   a month of two digits, or its English three-letter name in any case
///   %d, %e   a day of two digits, or of one or two
///   %H       an hour of one or two digits;  %I, %p  one of two digits, and AM or PM
///   %M, %S   minutes and seconds of two digits; a fraction may follow the seconds
Result<Timestamp> parseTimestamp(std::string_view layout, std::string_view text);

} // namespace tarnwick
