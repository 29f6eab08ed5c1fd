/*
 * Reads one listing line into an `Entry`, whichever of several server formats it has.
 * `parseListLine` hands the line to the parsers of `parserChain` in turn: the fault
 * `unsupportedLine` means that the format is another one and passes the line on, while success or
 * a different fault ends the search. The ls forms take their columns with a `scanner` and treat
 * all that remains after the date as the name, so names may contain blanks.
 */
#include "ftp/parse.h"

#include <array>

#include <fmt/core.h>

#include "ftp/scanner.h"
#include "platform/text/number.h"
#include "platform/text/text.h"

namespace tarnwick::ftp {
namespace {

using Fields = std::vector<std::string_view>;

constexpr std::array parserChain{parseRFC3659ListLine, parseLsListLine, parseDirListLine, parseHostedFTPLine};

// `length` is the width of the date column, counted with two blanks between date and time:
// "10-23-20  03:04PM" has 8 + 2 + 7 = 17 characters.
struct DirLayout {
    std::string_view layout;
    std::size_t length;
};

constexpr auto dirLayouts = std::to_array<DirLayout>({
    {"%m-%d-%y %I:%M%p", 17},
    {"%Y-%m-%d %H:%M", 17},
    {"%m-%d-%Y %I:%M%p", 19},
    {"%m-%d-%Y %H:%M", 17},
});

constexpr std::size_t permissionsLength = 10;

std::unexpected<Error> unsupportedLine() {
    return fail("unsupported LIST line", ListFault::unsupportedLine);
}

// Facts other than size, modify and type are accepted without effect, as are other values of type,
// so the entry keeps what it had. A fact without "=" or without a name is refused.
Status applyFact(Entry& entry, std::string_view fact) {
    const auto [spelling, value] = cut(fact, "=");
    if (spelling.empty() || !value) return unsupportedLine();
    const auto name = toLower(spelling);
    if (name == "size") return entry.setSize(*value);
    if (name == "modify") entry.Time = TRY(parseTimestamp(compactLayout, *value));
    if (name == "type" && value == "file") entry.Type = EntryType::file;
    if (name == "type" && (value == "dir" || value == "cdir" || value == "pdir")) {
        entry.Type = EntryType::folder;
    }
    return {};
}

/// permissions, "folder", "0", date
Result<Entry> parseLsFolderForm(const Fields& fields, const scanner& rest, Timestamp now) {
    Entry entry{.Name = std::string(rest.Remaining()), .Type = EntryType::folder};
    TRY(entry.setTime(fields[3], fields[4], fields[5], now));
    return entry;
}

/// permissions, "0", size, one unused field, date
Result<Entry> parseLsZeroLinksForm(const Fields& fields, scanner rest, Timestamp now) {
    // The caller's six fields end with the day, so the year or time is still in `rest` and must be
    // taken before `Remaining` can give the name.
    const auto yearOrTime = rest.Next();
    Entry entry{.Name = std::string(rest.Remaining())};
    // An owner's name in this column means that the line has the standard columns after all.
    // Answering `unsupportedLine` lets the chain go on to `parseHostedFTPLine`, which reads it
    // that way.
    if (!entry.setSize(fields[2])) return unsupportedLine();
    TRY(entry.setTime(fields[4], fields[5], yearOrTime, now));
    return entry;
}

/// permissions, link count, owner, group, size, date
Result<Entry> parseLsStandardForm(const Fields& fields, scanner rest, Timestamp now) {
    const auto dateEnd = rest.NextFields(2);
    if (dateEnd.size() < 2) return unsupportedLine();
    Entry entry{.Name = std::string(rest.Remaining())};
    switch (fields[0].front()) {
    case '-': TRY(entry.setSize(fields[4])); break;
    case 'd': entry.Type = EntryType::folder; break;
    case 'l':
        entry.Type = EntryType::link;
        // "a -> b" gives the name "a" and the target "b". Without an arrow, or with nothing before
        // it, the whole text stays the name.
        if (const auto [name, target] = cut(rest.Remaining(), " -> "); target && !name.empty()) {
            entry.Name = name;
            entry.Target = *target;
        }
        break;
    default: return fail("unknown entry type", ListFault::unknownEntryType);
    }
    TRY(entry.setTime(fields[5], dateEnd[0], dateEnd[1], now));
    return entry;
}

// Moves `line` past the date only on success, so a layout that fails leaves it whole for the next
// one. The line must be longer than the date column, as a size or folder mark has to follow.
Result<Timestamp> takeDirTime(std::string_view& line) {
    for (const auto& [layout, length] : dirLayouts) {
        if (line.size() <= length) continue;
        if (auto time = parseTimestamp(layout, line.substr(0, length))) {
            line.remove_prefix(length);
            return time;
        }
    }
    return unsupportedLine();
}

} // namespace

std::string_view String(EntryType type) {
    // Indexed by the enumerator's value, so the order here must follow that of `EntryType`.
    constexpr auto names = std::to_array<std::string_view>({"file", "folder", "link"});
    return names[static_cast<std::size_t>(type)];
}

Status Entry::setSize(std::string_view text) {
    Size = TRY(parseWithBasePrefix(text));
    return {};
}

Status Entry::setTime(std::string_view month, std::string_view day, std::string_view yearOrTime,
                      Timestamp now) {
    constexpr std::string_view layout = "%e %b %Y %H:%M";
    if (yearOrTime.contains(':')) {
        Time =
            TRY(parseTimestamp(layout, fmt::format("{} {} {} {}", day, month, now.localYear(), yearOrTime)));
        // Recent dates come without a year, so this year is tried first and a date six months or
        // more ahead is moved back by one. On 10 January 2024, "Dec 20 18:30" is first read as
        // December 2024, which is past 10 July 2024, and so becomes December 2023.
        if (Time >= now.plusMonths(6)) Time = Time.plusMonths(-12);
        return {};
    }
    if (yearOrTime.size() != 4) return fail("unsupported LIST date", ListFault::unsupportedDate);
    Time = TRY(parseTimestamp(layout, fmt::format("{} {} {} 00:00", day, month, yearOrTime)));
    return {};
}

Result<Entry> parseListLine(std::string_view line, Timestamp now) {
    for (const auto parser : parserChain) {
        auto entry = parser(line, now);
        if (entry || !entry.error().is(ListFault::unsupportedLine)) return entry;
    }
    return unsupportedLine();
}

Result<Entry> parseRFC3659ListLine(std::string_view line, Timestamp /*now*/) {
    Entry entry;
    TRY(parseNextRFC3659ListLine(line, entry));
    return entry;
}

Status parseNextRFC3659ListLine(std::string_view line, Entry& entry) {
    const auto [facts, name] = cut(line, " ");
    if (!name || !facts.contains(';')) return unsupportedLine();
    if (entry.Name.empty()) entry.Name = *name;
    if (entry.Name != *name) return unsupportedLine();
    // The last character is dropped because the facts end in ";": "type=file;size=12;" would
    // otherwise split into a third, empty fact, which `applyFact` refuses.
    for (const auto fact : split(facts.substr(0, facts.size() - 1), ';')) TRY(applyFact(entry, fact));
    return {};
}

Result<Entry> parseLsListLine(std::string_view line, Timestamp now) {
    const auto firstBlank = line.find(' ');
    // The permissions are followed by a blank, or by "+" and then a blank. `firstBlank` is
    // compared first, so the character is looked at only in a line long enough to have it.
    const bool marksAccessList = firstBlank == permissionsLength + 1 && line[permissionsLength] == '+';
    if (firstBlank != permissionsLength && !marksAccessList) return unsupportedLine();

    auto rest = newScanner(line);
    const auto fields = rest.NextFields(6);
    if (fields.size() < 6) return unsupportedLine();
    if (fields[1] == "folder" && fields[2] == "0") return parseLsFolderForm(fields, rest, now);
    if (fields[1] == "0") return parseLsZeroLinksForm(fields, rest, now);
    return parseLsStandardForm(fields, rest, now);
}

Result<Entry> parseDirListLine(std::string_view line, Timestamp /*now*/) {
    constexpr std::string_view folderMark = "<DIR>";
    Entry entry;
    entry.Time = TRY(takeDirTime(line));
    line = trimLeft(line, " ");
    if (line.starts_with(folderMark)) {
        entry.Type = EntryType::folder;
        line.remove_prefix(folderMark.size());
    } else {
        const auto [digits, rest] = cut(line, " ");
        const auto size = parseInteger<std::uint64_t>(digits);
        if (!rest || !size) return unsupportedLine();
        entry.Size = *size;
        line = *rest;
    }
    entry.Name = trimLeft(line, " ");
    return entry;
}

// Writes the line anew with a link count of 1, so that `parseLsListLine` reads it in the standard
// form and does not take the branch for zero links again.
Result<Entry> parseHostedFTPLine(std::string_view line, Timestamp now) {
    if (line.find(' ') != permissionsLength) return unsupportedLine();
    auto rest = newScanner(line);
    const auto fields = rest.NextFields(2);
    if (fields.size() < 2 || fields[1] != "0") return unsupportedLine();
    return parseLsListLine(fmt::format("{} 1 {}", fields[0], rest.Remaining()), now);
}

} // namespace tarnwick::ftp
