/*
 * Sends command lines and reads numbered replies over one stream, keeping a half-read multi-line
 * reply between calls. readReply takes the first line, and a '-' after its code, as in
 * "220-Hello", leads to readContinuation, which runs until a line such as "220 Ready". A reply
 * that cannot be read to its end sets `health`, and readReply then fails at once.
 */
#include "platform/net/text_conn.h"

#include "platform/text/number.h"
#include "platform/text/text.h"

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
    if (!begun) {
        const auto first = TRY(readLine());
        if (!hasSeparator(first)) return fail("short response: " + quote(first));
        const auto code = parseInteger<int>(first.substr(0, codeLength));
        // The lower bound keeps the code at three digits, on which readContinuation relies: "099"
        // would become "99" there and match other lines.
        if (!code || *code < 100) return fail("invalid response code: " + quote(first));

        Reply reply{*code, std::string(first.substr(codeLength + 1))};
        if (first[codeLength] == ' ') return reply;
        begun = std::move(reply);
    }
    TRY(readContinuation(*begun));
    auto whole = *std::move(begun);
    begun.reset();
    return whole;
}

Result<std::string_view> TextConn::readLine() {
    const auto read = lines.next();
    if (!read && !read.error().is(std::errc::operation_would_block)) return loseStep(read.error());
    const auto line = TRY(read);
    // A last line without its terminator may have been cut short, so it counts as a lost stream.
    if (!line || !line->terminated) return loseStep(unexpectedEOF());
    return line->text;
}

Status TextConn::readContinuation(Reply& reply) {
    const auto code = std::to_string(reply.code);
    while (true) {
        const auto line = TRY(readLine());
        // A line without the code is text as it stands: under code 220, "220-b" adds "b", but "
        // 220 b" is added whole.
        const bool numbered = line.starts_with(code) && hasSeparator(line);
        reply.text += '\n';
        reply.text += numbered ? line.substr(codeLength + 1) : line;
        if (reply.text.size() > replyLimit) return loseStep(Error("reply too long"));
        if (numbered && line[codeLength] == ' ') return {};
    }
}

std::unexpected<Error> TextConn::loseStep(const Error& cause) {
    health = fail(cause);
    return fail(cause);
}

} // namespace tarnwick
