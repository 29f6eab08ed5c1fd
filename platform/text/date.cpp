#include "platform/text/date.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <tuple>

#include <fmt/core.h>

#include "platform/text/number.h"
#include "platform/text/text.h"

namespace tarnwick {
namespace {

namespace chrono = std::chrono;

/// Consumes a text field by field, as a layout directs.
class DateReader {
public:
    explicit DateReader(std::string_view text) : rest(text) {}

    bool read(std::string_view layout) {
        for (std::size_t at = 0; at < layout.size(); ++at) {
            const bool matched = layout[at] == '%' ? field(layout[++at]) : literal(layout[at]);
            if (!matched) return false;
        }
        return rest.empty() && date().ok();
    }

    [[nodiscard]] Timestamp time() const {
        return {chrono::sys_days(date()) + chrono::hours(hour) + chrono::minutes(minute) +
                    chrono::seconds(second),
                fraction};
    }

private:
    [[nodiscard]] chrono::year_month_day date() const { return chrono::year(year) / month / day; }

    bool field(char directive) {
        switch (directive) {
        case 'Y': return number(year, 4, 4, 9999);
        case 'y': return shortYear();
        case 'm': return number(month, 2, 2, 12);
        case 'b': return monthName();
        case 'd': return number(day, 2, 2, 31);
        case 'e': return number(day, 1, 2, 31);
        case 'H': return number(hour, 1, 2, 23);
        case 'I': return number(hour, 2, 2, 12);
        case 'p': return halfOfDay();
        case 'M': return number(minute, 2, 2, 59);
        case 'S': return secondsWithFraction();
        default: return false;
        }
    }

    bool literal(char byte) {
        if (!rest.starts_with(byte)) return false;
        rest = byte == ' ' ? trimLeft(rest, " ") : rest.substr(1);
        return true;
    }

    bool number(int& value, std::size_t fewestDigits, std::size_t mostDigits, int largest) {
        const auto digits = takeDigits(rest, mostDigits);
        if (digits.size() < fewestDigits) return false;
        value = *parseInteger<int>(digits);
        return value <= largest;
    }

    bool shortYear() {
        if (!number(year, 2, 2, 99)) return false;
        year += year >= 69 ? 1900 : 2000;
        return true;
    }

    bool monthName() {
        static constexpr auto names = std::to_array<std::string_view>(
            {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"});
        const auto* name = std::ranges::find(names, toLower(rest.substr(0, 3)));
        if (name == names.end()) return false;
        month = static_cast<int>(name - names.begin()) + 1;
        rest.remove_prefix(3);
        return true;
    }

    bool halfOfDay() {
        const bool afternoon = rest.starts_with("PM");
        if (!afternoon && !rest.starts_with("AM")) return false;
        hour = hour % 12 + (afternoon ? 12 : 0);
        rest.remove_prefix(2);
        return true;
    }

    bool secondsWithFraction() {
        if (!number(second, 2, 2, 59)) return false;
        if (!literal('.') && !literal(',')) return true;
        const auto digits = takeDigits(rest);
        fraction = chrono::nanoseconds(*parseInteger<int>(fmt::format("{:0<9}", digits.substr(0, 9))));
        return !digits.empty();
    }

    std::string_view rest;
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    chrono::nanoseconds fraction{};
};

using CalendarFormat = fmt::format_string<int, unsigned, unsigned, long, long, long>;

std::string formatCalendar(CalendarFormat format, chrono::sys_seconds time) {
    const auto midnight = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss clock(time - midnight);
    return fmt::format(format, int(date.year()), unsigned(date.month()), unsigned(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

} // namespace

Timestamp Timestamp::now() {
    const auto exact = chrono::system_clock::now();
    const auto whole = chrono::floor<chrono::seconds>(exact);
    return {whole, exact - whole};
}

Timestamp Timestamp::plusMonths(int months) const {
    const auto midnight = chrono::floor<chrono::days>(seconds);
    const chrono::sys_days moved(chrono::year_month_day(midnight) + chrono::months(months));
    return {moved + (seconds - midnight), fraction};
}

int Timestamp::localYear() const {
    const std::time_t time = unixSeconds();
    std::tm local{};
    std::ignore = localtime_r(&time, &local);
    return local.tm_year + 1900;
}

std::string Timestamp::rfc3339() const {
    const auto whole = formatCalendar("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", seconds);
    if (fraction == chrono::nanoseconds::zero()) return whole + 'Z';
    return fmt::format("{}.{}Z", whole, trimRight(fmt::format("{:09}", fraction.count()), "0"));
}

std::string Timestamp::compact() const {
    return formatCalendar("{:04}{:02}{:02}{:02}{:02}{:02}", seconds);
}

Result<Timestamp> parseTimestamp(std::string_view layout, std::string_view text) {
    DateReader reader(text);
    if (!reader.read(layout)) return fail(Error("invalid date").during("parse time", quote(text)));
    return reader.time();
}

} // namespace tarnwick
