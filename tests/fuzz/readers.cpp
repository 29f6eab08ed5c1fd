// Gives each input to every reader of bytes that come from outside.

#include <cstdlib>

#include "access/folders.h"
#include "access/names.h"
#include "ftp/parse.h"
#include "ftp/passive.h"
#include "internal/clientcli/invocation.h"
#include "platform/net/text_conn.h"
#include "platform/text/encoding.h"
#include "platform/text/json_reader.h"
#include "platform/text/path.h"

namespace tarnwick {
namespace {

// A broken promise ends the process by abort, which libFuzzer reports as a crash along with the
// input. Unlike assert, the check stays when NDEBUG is defined.
void require(bool holds) {
    if (!holds) std::abort();
}

// Reads until the first failed reply. The end of the input is such a failure, so the loop ends
// even when all before it was well formed.
void readReplies(std::string_view bytes) {
    TextConn conn(readerOf(bytes), {});
    for (auto reply = conn.readReply(); reply; reply = conn.readReply()) {
        require(reply->code >= 100 && reply->code <= 999);
    }
}

void readReplyTexts(std::string_view text) {
    std::ignore = ftp::parseEPSV(text);
    std::ignore = ftp::parsePASV(text);
    std::ignore = fromHex(text);
    std::ignore = base64.decode(text);
    // Checked in this direction only, since arbitrary text need not be valid base64, while encoded
    // text must decode to the same bytes.
    require(base64Unpadded.decode(base64Unpadded.encode(text)) == text);
}

void readListingLine(std::string_view line) {
    // The time is a constant, so that an input gives the same result when replayed.
    if (const auto entry = ftp::parseListLine(line, {std::chrono::sys_seconds(1'700'000'000s)})) {
        require(line.contains(entry->Name) && entry->Time.rfc3339().ends_with('Z'));
    }
}

void readJson(std::string_view text) {
    std::ignore = JsonReader(readerOf(text)).array(access::siteFields);
    JsonReader stream(readerOf(text));
    // The fallback turns an error into an empty optional, so malformed text stops the loop just as
    // the end does.
    while (stream.next(access::siteFields).value_or(std::nullopt)) {
    }

    // Invalid bytes do not survive the round trip, hence the comparison with the repaired text.
    const auto written = access::toJson({{.Name = std::string(text)}});
    const auto read = JsonReader(readerOf(written.text())).array(access::siteFields);
    require(read && read.value.size() == 1 && read.value.front().Name == toValidUtf8(text));
}

void readWhatUsersType(std::string_view text) {
    if (const auto server = access::address(text, "21")) require(!breaksLine(server->dialable));
    require(path::clean(path::clean(text)) == path::clean(text));
    require(isValidUtf8(quote(text)) && !breaksLine(quote(text)));

    const auto lines = split(text, '\n');
    const std::vector<std::string> arguments(lines.begin(), lines.end());
    if (const auto call = clientcli::Invocation::parse(arguments)) {
        std::ignore = Context::withTimeout(call->timeout);
    }
    for (const auto& folder : access::FolderPaths(arguments).value_or(std::vector<std::string>())) {
        // An accepted folder is relative and already clean: "a/../b" would join to "/base/b" and
        // abort here.
        require(path::join("/base", folder) == "/base/" + folder);
    }
}

} // namespace
} // namespace tarnwick

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The list holds plain function pointers of one type, so a new reader must take a string_view
    // and return nothing.
    for (const auto read : {readReplies, readReplyTexts, readListingLine, readJson, readWhatUsersType}) {
        read(bytes);
    }
    return 0;
}
