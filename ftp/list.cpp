/*
 * Turns the server's listing replies into entries or names. `List` and `NameList` build a command
 * and hand `readListing` a callback; it opens the data connection, `forEachLine` feeds the
 * callback line by line, and the completion reply is read once the stream is done. A failure on
 * the way leaves the items gathered so far in the result, beside the status. `GetEntry` needs no
 * data connection, since its facts come back in the control reply itself.
 */
#include "ftp/ftp.h"
#include "ftp/parse.h"
#include "platform/text/text.h"

namespace tarnwick::ftp {
namespace {

constexpr std::size_t longestLine = 65'535;

std::string withPath(std::string_view verb, std::string_view path) {
    return fmt::format("{}{}{}", verb, path.empty() ? "" : " ", path);
}

struct TooLarge {};

Error tooLarge() {
    return {"listing too large", TooLarge()};
}

Status forEachLine(Response& response, std::size_t mostBytes, const Writer& takeLine) {
    std::size_t bytes = 0;
    const auto bounded = [&](std::span<char> buffer) -> Result<std::size_t> {
        const auto count = TRY(response.Read(buffer));
        bytes += count;
        // A listing of exactly `mostBytes` passes: with a limit of 100, reads of 60 and 40 are
        // taken, and one byte more fails.
        if (bytes > mostBytes) return fail(tooLarge());
        return count;
    };
    LineReader lines(bounded, longestLine);
    while (true) {
        const auto line = TRY(lines.next());
        if (!line) return {};
        // Some servers leave out the last line end, and some the goodbye. Without both it may be a cut.
        if (!line->terminated && response.endedAbruptly()) return fail(unexpectedEOF());
        TRY(takeLine(line->text));
    }
}

template <class Item>
Status append(std::vector<Item>& items, Item item, std::size_t mostItems) {
    if (items.size() == mostItems) return fail(tooLarge());
    items.push_back(std::move(item));
    return {};
}

} // namespace

Partial<std::vector<Entry>> ServerConn::List(std::string_view path) {
    const bool facts = mlstSupported && !options.forceListHidden;
    const LineParser parser = facts ? parseRFC3659ListLine : parseListLine;
    const std::string_view plainVerb = options.forceListHidden ? "LIST -a" : "LIST";
    const auto now = Timestamp::now();

    Partial<std::vector<Entry>> listed;
    listed.status = readListing(withPath(facts ? "MLSD" : plainVerb, path), [&](std::string_view line) {
        auto entry = parser(line, now);
        // A line that the parser cannot read is passed over with a good status, so a heading such
        // as "total 12" does not end the listing.
        return entry ? append(listed.value, *std::move(entry), options.mostListingEntries) : Status();
    });
    return listed;
}

Partial<std::vector<std::string>> ServerConn::NameList(std::string_view path) {
    Partial<std::vector<std::string>> listed;
    listed.status = readListing(withPath("NLST", path), [&](std::string_view line) {
        return append(listed.value, std::string(line), options.mostListingEntries);
    });
    return listed;
}

Result<Entry> ServerConn::GetEntry(std::string_view path) {
    if (!mlstSupported) {
        return fail(ReplyError{status::notImplemented, StatusText(status::notImplemented)}.toError());
    }
    const auto reply = TRY(exchange(status::fileActionOK, withPath("MLST", path)));
    const auto lines = split(reply.text, '\n');
    // The first and last lines of the reply only frame the facts, so three lines are the least
    // that can hold any; of five lines, the loop below reads the middle three.
    if (lines.size() < 3) return fail("invalid response");

    Entry entry;
    for (const auto line : std::span(lines).subspan(1, lines.size() - 2)) {
        if (const auto facts = trimLeft(line, " "); !facts.empty()) {
            TRY(parseNextRFC3659ListLine(facts, entry));
        }
    }
    return entry;
}

Status ServerConn::readListing(std::string_view command, const Writer& takeLine) {
    Response response(TRY(cmdDataConnFrom(0, command)), *this);
    auto read = forEachLine(response, options.mostListingBytes, takeLine);
    // Closing also runs after a failed read, because the completion reply must be taken off the
    // control connection before the next command.
    const auto closed = response.Close();
    // What the server says to our hanging up on it explains nothing.
    return !read && read.error().as<TooLarge>() ? read : joined({read, closed});
}

} // namespace tarnwick::ftp
