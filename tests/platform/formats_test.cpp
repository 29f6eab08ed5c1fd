/*
 * Pins down the platform's text formats: quoting, numbers, dates, durations, paths, base64 and
 * JSON. Most tests are tables of inputs and expected texts run through expectAll, with a refusal
 * shown as the word "refused" so that good and bad inputs fit one table. The JSON reading tests
 * instead feed a reader and watch how much it takes.
 */
#include "platform/text/date.h"
#include "platform/text/duration.h"
#include "platform/text/encoding.h"
#include "platform/text/json_reader.h"
#include "platform/text/number.h"
#include "platform/text/path.h"
#include "platform/text/text.h"
#include "tests/support/expect.h"

namespace tarnwick::test {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

// The input is printed quoted on a mismatch, so that a failing case can be told even if it holds
// control characters.
template <class Function>
void expectAll(Function function, const Cases& cases) {
    for (const auto& [input, expected] : cases) EXPECT_EQ(function(input), expected) << quote(input);
}

TEST(Errors, JoiningAndWrappingKeepTheCauseReachable) {
    const Status first = fail("first");
    const Status second = fail(Error(std::errc::file_exists).during("open", "a.txt"));
    // Successes add no line to the joined text. The second error keeps its code through both
    // during and wrapped, so is still finds it.
    const auto error = joined({{}, first, {}, second}).error().wrapped("(", ")");
    EXPECT_EQ(error.text(), "(first\nopen a.txt: file already exists)");
    EXPECT_TRUE(error.is(std::errc::file_exists));
    EXPECT_FALSE(error.is(std::errc::permission_denied));
}

TEST(Text, QuotesEverythingUnprintable) {
    // A cut-off sequence and an encoded surrogate are shown byte by byte, while a genuine U+FFFD
    // stays as it is. So the quoted form tells a replacement character from a bad byte.
    expectAll(quote, {
                         {"a \"b\" \\", R"("a \"b\" \\")"},
                         {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
                         {"\0\x1f\x7f"s, R"("\x00\x1f\x7f")"},
                         {"\xff\xe2\x82", R"("\xff\xe2\x82")"},
                         {"\xed\xa0\x80", R"("\xed\xa0\x80")"},
                         {"é€😀\uFFFD", "\"é€😀\uFFFD\""},
                         {"\u00a0\u00ad\u2028\U000e0001", R"("\u00a0\u00ad\u2028\U000e0001")"},
                     });
}

TEST(Text, KnowsUnicodeCaseAndSpaceAndKeepsInvalidBytes) {
    EXPECT_EQ(toLower("ÄΣ\xffZ"), "äσ\xffz");
    // The em space and the no-break space go as well, but trimming stops at the invalid byte and
    // keeps it.
    EXPECT_EQ(trimSpace("\u2003\t a b\xff\u00a0\r\n"), "a b\xff");
    EXPECT_EQ(trimSpace(" \t"), "");
}

TEST(Numbers, ReadsWholeTextsOnly) {
    const auto shown = [](const auto& number) { return number ? std::to_string(*number) : "refused"; };
    // Always decimal, so "010" is ten. The last case is 2^63, one more than a signed 64-bit
    // integer holds.
    expectAll([&](auto& text) { return shown(parseInteger<std::int64_t>(text)); },
              {{"+5", "5"},
               {"-5", "-5"},
               {"010", "10"},
               {"+-5", "refused"},
               {"5 ", "refused"},
               {"", "refused"},
               {"9223372036854775808", "refused"}});
    // Here a leading zero means octal: "010" is 8, and "08" is refused because 8 is no octal
    // digit. An underscore may stand singly between digits or after the prefix. The largest
    // accepted value is 2^64 - 1.
    expectAll([&](auto& text) { return shown(parseWithBasePrefix(text)); },
              {{"0", "0"},
               {"010", "8"},
               {"0x_1F", "31"},
               {"0b11", "3"},
               {"0O17", "15"},
               {"1_000", "1000"},
               {"18446744073709551615", "18446744073709551615"},
               {"18446744073709551616", "refused"},
               {"08", "refused"},
               {"0x", "refused"},
               {"1__0", "refused"},
               {"_1", "refused"},
               {"+1", "refused"}});
}

TEST(Dates, ReadsOnlyRealDates) {
    // A fraction may follow a comma or a point and is cut, not rounded, after nine digits. 2023 is
    // no leap year, so its 29 February is refused rather than moved to March.
    expectAll(
        [](auto& text) {
            const auto time = parseTimestamp(compactLayout, text);
            return time ? time->rfc3339() : "refused";
        },
        {
            {"20240229235959", "2024-02-29T23:59:59Z"},
            {"19691231000000,120", "1969-12-31T00:00:00.12Z"},
            {"99991231235959.1234567891", "9999-12-31T23:59:59.123456789Z"},
            {"20230229000000", "refused"},
            {"20240001000000", "refused"},
            {"20240101240000", "refused"},
            {"2024010100000", "refused"},
            {"20240101000000.", "refused"},
            {"20240101000000 ", "refused"},
        });
    // The default is the start of year 1, not the Unix epoch, so a time in 1970 cannot be mistaken
    // for it.
    EXPECT_EQ(Timestamp().rfc3339(), "0001-01-01T00:00:00Z");
}

TEST(Durations, ReadsAndWrites) {
    // An empty optional stands for a refusal. A signed 64-bit count of nanoseconds holds about
    // 2562047.79 hours, so 2562047h fits and one hour more does not. A bare number needs a unit
    // unless it is zero.
    const std::vector<std::pair<const char*, std::optional<Duration>>> cases{
        {"1.5h", 90min},        {"1h30m", 90min}, {".5s", 500ms}, {"-2us", -2us}, {"0", 0s},
        {"2562047h", 2562047h}, {"2562048h", {}}, {"5", {}},      {"h", {}},      {"1d", {}},
        {"1.2.3s", {}},         {"", {}},         {"-", {}}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseDuration(text), expected) << text;
    // A zero between two units is written: 3605 seconds are 1h0m5s. Leading zero units are left
    // out.
    EXPECT_THAT(
        (Texts{formatDuration(0s), formatDuration(150s), formatDuration(3605s), formatDuration(-45s)}),
        ElementsAre("0s", "2m30s", "1h0m5s", "-45s"));
}

TEST(Paths, AreCleanedAsText) {
    // In "a/../../b" the first parent step cancels "a" and the second stays, giving "../b". Above
    // the root there is nothing, so "/../a" is "/a".
    expectAll(path::clean,
              {{"", "."}, {"/a//./b/", "/a/b"}, {"/../a", "/a"}, {"a/../../b", "../b"}, {"a/..", "."}});
    // The trailing slash counts: the last name of "/a/b/" is empty, so its parent is "/a/b" and
    // not "/a".
    expectAll(path::parent, {{"/a", "/"}, {"a", "."}, {"/a/b/", "/a/b"}, {"/", "/"}});
    expectAll(path::base, {{"", "."}, {"//", "/"}, {"/a/b//", "b"}, {"a", "a"}});
    // Joining nothing gives nothing, whereas cleaning an empty path gives ".".
    EXPECT_EQ(path::join("", ""), "");
    EXPECT_EQ(path::join("", "a/"), "a");
}

TEST(Base64Forms, MatchTheStandardAndRefuseTheOthers) {
    expectAll([](auto& bytes) { return base64.encode(bytes); },
              {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}});
    // The bits 11111011 11111111 split into 62, 63 and 60, which are "-", "_" and "8" in this
    // alphabet. No padding is added.
    EXPECT_EQ(base64Url.encode("\xfb\xff"), "-_8");
    // Line breaks are skipped, but a space is not, and nothing except line breaks may follow the
    // padding.
    expectAll([](auto& text) { return base64.decode(text).value_or("refused"); }, {{"Zm9v\r\nZg==\n", "foof"},
                                                                                   {"Zg", "refused"},
                                                                                   {"Zg=", "refused"},
                                                                                   {"Z===", "refused"},
                                                                                   {"Zg==Zg==", "refused"},
                                                                                   {"Z g==", "refused"}});
    EXPECT_FALSE(base64Unpadded.decode("Zg=="));
}

TEST(JsonWriting, EscapesMarkupAndReplacesEachInvalidByte) {
    // The two bytes of the cut-off sequence become two replacement characters, not one. U+2028 and
    // U+2029 are escaped because older JavaScript takes them for line ends.
    EXPECT_EQ(Json("<&>\"\\\n\x01\u2028\u2029\xe2\x82é"s).text(),
              R"("\u003c\u0026\u003e\"\\\n\u0001\u2028\u2029)"
              "\uFFFD\uFFFDé\"");
}

struct Word {
    std::string text;
};
// Keys match whatever their case: the test below fills this field from both "text" and "TEXT".
constexpr std::array wordFields{JsonField<Word>{"Text", &Word::text}};

TEST(JsonReading, StreamsWithoutReadingAheadOrSplittingCharacters) {
    std::string_view input = R"({"text":"é€"} {"other":[{"text":1}],"TEXT":"b"} {"text":)";
    // Hands out one byte a call and shortens the captured view, so that what is left of it shows
    // how far the reader has gone. A count of zero marks the end.
    JsonReader reader([&](std::span<char> buffer) -> Result<std::size_t> {
        const auto count = input.copy(buffer.data(), 1);
        input.remove_prefix(count);
        return count;
    });
    EXPECT_EQ(must(reader.next(wordFields)).value().text, "é€");
    // The space before the second object is still there, so nothing past the closing brace was
    // consumed.
    EXPECT_THAT(input, StartsWith(" {"));
    // The number under the nested "text" would not fit a string, but it belongs to an unknown key
    // and is skipped.
    EXPECT_EQ(must(reader.next(wordFields)).value().text, "b");
    EXPECT_THAT(verdict(reader.next(wordFields)), StartsWith("json: invalid syntax"));
}

TEST(JsonReading, SurvivesDeepNesting) {
    // The key "x" has no field, so its 200,000 levels must be skipped. A reader that made a call
    // for each level could run out of stack.
    const auto text = R"([{"x":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}]";
    EXPECT_EQ(must(JsonReader(readerOf(text)).array(wordFields)).size(), 1U);
}

} // namespace
} // namespace tarnwick::test
