#include "platform/text/duration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/core.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

struct Unit {
    std::string_view name;
    nanoseconds length;
};

constexpr auto units = std::to_array<Unit>(
    {{"ns", 1ns}, {"us", 1us}, {"µs", 1us}, {"ms", 1ms}, {"s", 1s}, {"m", 1min}, {"h", 1h}});

/// Consumes one number and its unit. A long double holds every 64-bit count of nanoseconds exactly.
std::optional<long double> takeTerm(std::string_view& text) {
    constexpr std::string_view numeric = "0123456789.";
    const auto number = text.substr(0, text.find_first_not_of(numeric));
    text.remove_prefix(number.size());
    const auto name = text.substr(0, text.find_first_of(numeric));
    text.remove_prefix(name.size());

    long double value = 0;
    const auto [stop, fault] = std::from_chars(number.begin(), number.end(), value);
    const auto* unit = std::ranges::find(units, name, &Unit::name);
    if (fault != std::errc{} || stop != number.end() || unit == units.end()) return std::nullopt;
    return std::round(value * static_cast<long double>(unit->length.count()));
}

} // namespace

std::optional<nanoseconds> parseDuration(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (text == "0") return 0ns;

    long double total = 0;
    while (!text.empty()) {
        const auto term = takeTerm(text);
        if (!term) return std::nullopt;
        total += *term;
    }
    if (total > static_cast<long double>(nanoseconds::max().count())) return std::nullopt;
    return nanoseconds(static_cast<nanoseconds::rep>(negative ? -total : total));
}

std::string formatDuration(std::chrono::seconds duration) {
    const std::chrono::hh_mm_ss parts(duration);
    std::string text = parts.is_negative() ? "-" : "";
    if (parts.hours() > 0h) text += fmt::format("{}h", parts.hours().count());
    if (parts.hours() + parts.minutes() > 0min) text += fmt::format("{}m", parts.minutes().count());
    return text + fmt::format("{}s", parts.seconds().count());
}

} // namespace tarnwick
