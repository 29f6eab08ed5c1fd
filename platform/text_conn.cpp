#include "platform/text_conn.h"

#include "platform/number.h"
#include "platform/text.h"

namespace tarnwick {
namespace {

constexpr std::size_t codeLength = 3;

bool hasSeparator(std::string_view line) {
    return line.size() > codeLength && (line[codeLength] == ' ' || line[codeLength] == '-');
}

} // namespace

TextConn::TextConn(Reader source, Writer destination)
    : lines(std::move(source), lineLimit), destination(std::move(destination)) {}

Status TextConn::writeLine(std::string_view line) {
    return destination(std::string(line) + "\r\n");
}

Result<Reply> TextConn::readReply() {
    TRY(health);
    const auto line = readLine();
    health = withoutValue(line);
    const auto first = TRY(line);
    if (!hasSeparator(first)) return fail("short response: " + quote(first));
    const std::string digits(first.substr(0, codeLength));
    const auto code = parseInteger<int>(digits);
    if (!code || *code < 100) return fail("invalid response code: " + quote(first));

    Reply reply{*code, std::string(first.substr(codeLength + 1))};
    if (first[codeLength] == '-') health = readContinuation(digits, reply.text);
    TRY(health);
    return reply;
}

Result<std::string_view> TextConn::readLine() {
    const auto line = TRY(lines.next());
    if (!line || !line->terminated) return fail(unexpectedEOF());
    return line->text;
}

Status TextConn::readContinuation(std::string_view code, std::string& text) {
    while (true) {
        const auto line = TRY(readLine());
        const bool numbered = line.starts_with(code) && hasSeparator(line);
        text += '\n';
        text += numbered ? line.substr(codeLength + 1) : line;
        if (text.size() > replyLimit) return fail("reply too long");
        if (numbered && line[codeLength] == ' ') return {};
    }
}

} // namespace tarnwick
