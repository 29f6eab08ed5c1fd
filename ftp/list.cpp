#include "ftp/ftp.h"
#include "ftp/parse.h"
#include "platform/text.h"

namespace tarnwick::ftp {
namespace {

constexpr std::size_t longestLine = 65'535;

std::string withPath(std::string_view verb, std::string_view path) {
    return fmt::format("{}{}{}", verb, path.empty() ? "" : " ", path);
}

Status forEachLine(Reader source, const std::function<void(std::string_view)>& takeLine) {
    LineReader lines(std::move(source), longestLine);
    while (true) {
        const auto line = TRY(lines.next());
        if (!line) return {};
        takeLine(line->text);
    }
}

} // namespace

Partial<std::vector<Entry>> ServerConn::List(std::string_view path) {
    const bool facts = mlstSupported && !options.forceListHidden;
    const LineParser parser = facts ? parseRFC3659ListLine : parseListLine;
    const std::string_view plainVerb = options.forceListHidden ? "LIST -a" : "LIST";
    const auto now = Timestamp::now();

    Partial<std::vector<Entry>> listed;
    listed.status = readListing(withPath(facts ? "MLSD" : plainVerb, path), [&](std::string_view line) {
        if (auto entry = parser(line, now)) listed.value.push_back(*std::move(entry));
    });
    return listed;
}

Partial<std::vector<std::string>> ServerConn::NameList(std::string_view path) {
    Partial<std::vector<std::string>> listed;
    listed.status =
        readListing(withPath("NLST", path), [&](std::string_view line) { listed.value.emplace_back(line); });
    return listed;
}

Result<Entry> ServerConn::GetEntry(std::string_view path) {
    if (!mlstSupported) {
        return fail(ReplyError{status::notImplemented, StatusText(status::notImplemented)}.toError());
    }
    const auto reply = TRY(exchange(status::fileActionOK, withPath("MLST", path)));
    const auto lines = split(reply.text, '\n');
    if (lines.size() < 3) return fail("invalid response");

    Entry entry;
    for (const auto line : std::span(lines).subspan(1, lines.size() - 2)) {
        if (const auto facts = trimLeft(line, " "); !facts.empty()) {
            TRY(parseNextRFC3659ListLine(facts, entry));
        }
    }
    return entry;
}

Status ServerConn::readListing(std::string_view command,
                               const std::function<void(std::string_view)>& takeLine) {
    Response response(TRY(cmdDataConnFrom(0, command)), *this);
    return joined({forEachLine(response.reader(), takeLine), response.Close()});
}

} // namespace tarnwick::ftp
