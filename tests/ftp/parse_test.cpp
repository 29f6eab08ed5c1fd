/*
 * Checks the reading of single lines from a folder listing, in the form of MLSD facts, Unix
 * columns or DOS columns. describe() turns an entry or its error into one string, so that a table
 * can hold input and expected outcome side by side. The clock is fixed, since Unix lines leave out
 * the year for recent dates.
 */
#include "ftp/parse.h"
#include "tests/support/expect.h"

namespace tarnwick::test {
namespace {

std::string describe(std::string_view line) {
    // Lines without a year are dated from this moment. A date may lie just under half a year
    // ahead: Oct 1 11:59 is still 2024, while Oct 1 12:00 becomes 2023.
    const auto entry = ftp::parseListLine(line, must(parseTimestamp(compactLayout, "20240401120000")));
    if (!entry) return verdict(entry);
    return fmt::format("{} [{}]{} {} {}", ftp::String(entry->Type), entry->Name, entry->Target, entry->Size,
                       entry->Time.compact());
}

TEST(ListingLines, AreReadInEveryForm) {
    // Fact names ignore case but the type's value does not, so Type=DIR yields a file. A size of
    // 010 is octal among facts and gives 8, but is decimal in a DOS line and gives 10. There the
    // year 69 means 1969, and 12:05AM is 00:05. Without a modify fact, the time stays in year 1.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"type=file;size=1024;modify=20240315093000; report.txt", "file [report.txt] 1024 20240315093000"},
        {"Type=DIR; a", "file [a] 0 00010101000000"},
        {"TYPE=dir; a", "folder [a] 0 00010101000000"},
        {"size=010;type=cdir; two  words ", "folder [two  words ] 8 00010101000000"},
        {"type=OS.unix=symlink; x", "file [x] 0 00010101000000"},
        {"size 10;type=file; a", "unsupported LIST line"},
        {"type=file;perm; a", "unsupported LIST line"},
        {"size=-1; a", R"(parse number "-1": invalid syntax)"},

        {"drwxr-xr-x   2 ftp  ftp      4096 Mar 15 09:30 docs", "folder [docs] 0 20240315093000"},
        {"-rw-r--r--   1 ftp  ftp      5 Nov 20 10:00 old", "file [old] 5 20231120100000"},
        {"-rw-r--r-- 1 a b 5 oct 1 11:59 soon", "file [soon] 5 20241001115900"},
        {"-rw-r--r-- 1 a b 5 Oct 1 12:00 past", "file [past] 5 20231001120000"},
        {"-rw-r--r--+  1 a b 5 Jan 02 2020  x y", "file [ x y] 5 20200102000000"},
        {"lrwxrwxrwx 1 a b 7 Jan 02 2020 cur -> releases/latest",
         "link [cur]releases/latest 0 20200102000000"},
        {"lrwxrwxrwx 1 a b 7 Jan 02 2020  -> x", "link [ -> x] 0 20200102000000"},
        {"drwxr-xr-x folder 0 Aug 15 05:49 Shared", "folder [Shared] 0 20240815054900"},
        {"-rw-r--r-- 0 1024 1024 Jan 02 2020 counted", "file [counted] 1024 20200102000000"},
        {"-r-------- 0 user group 65 Feb 24 00:39 hosted", "file [hosted] 65 20240224003900"},
        {"prw-r--r-- 1 a b 0 Jan 02 2020 fifo", "unknown entry type"},
        {"-rw-r--r-- 1 a b 5 Jan 02 20 x", "unsupported LIST date"},
        {"-rw-r--r-- 1 a b 5 Jan 02 20:20:20 x", R"(parse time "02 Jan 2024 20:20:20": invalid date)"},
        {"-rw-r--r- 1 a b 5 Jan 02 2020 x", "unsupported LIST line"},

        {"03-15-24  02:30PM       <DIR>          Projects", "folder [Projects] 0 20240315143000"},
        {"03-15-69  12:05AM 010 a", "file [a] 10 19690315000500"},
        {"2024-03-15  14:30             1234 a b.txt ", "file [a b.txt ] 1234 20240315143000"},
        {"03-15-2024  12:30PM 1 a", "file [a] 1 20240315123000"},
        {"03-15-2024  14:30 1 a", "file [a] 1 20240315143000"},
        {"03-15-24  02:30PM       1,234 a.txt", "unsupported LIST line"},
        {"5 x", "unsupported LIST line"},
        {"", "unsupported LIST line"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(describe(line), expected) << line;
}

} // namespace
} // namespace tarnwick::test
