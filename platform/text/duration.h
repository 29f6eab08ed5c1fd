#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

/// Reads a signed run of decimal numbers with units (ns, us, ms, s, m, h), such as "1.5h" or "1h30m",
/// or a bare "0". Gives nothing for any other text and for a value out of range.
[[nodiscard]] std::optional<std::chrono::nanoseconds> parseDuration(std::string_view text);

/// Writes "45s", "2m30s" or "1h0m5s".
[[nodiscard]] std::string formatDuration(std::chrono::seconds duration);

} // namespace tarnwick
