/*
 * Sends commands beyond standard FTP and reads their results from the control reply, with no data
 * connection: a checksum request, and SITE commands whose names come from fixed sets, so that
 * another name is refused before anything is sent.
 */
#include "ftp/ftp.h"
#include "platform/crypto/hash.h"
#include "platform/text/encoding.h"
#include "platform/text/text.h"

namespace tarnwick::ftp {

Result<std::string> ServerConn::SHA256(std::string_view path) {
    if (breaksLine(path)) return fail("invalid path");
    // A quote inside the quoted path is doubled: a"b is sent as "a""b".
    const auto reply = TRY(cmd(status::fileActionOK, "XSHA256 \"{}\"", replaceAll(path, "\"", "\"\"")));
    const auto pieces = words(reply.text);
    // The digest is expected as the last word of the reply, with two hex digits for each of its 32
    // bytes.
    if (pieces.empty() || pieces.back().size() != 2 * Sha256::size) return fail("invalid SHA256 response");
    return fromHex(pieces.back());
}

Partial<DeviceReply> ServerConn::DeviceCommand(std::string_view name) {
    if (!netConn.tls() || (name != "QXPAIR" && name != "QXCOMMIT" && name != "QXVERIFY")) {
        return {{}, fail(refusedCommand())};
    }
    const auto reply = cmd(status::commandOK, "SITE {}", name);
    if (reply) return {{reply->text, netConn.tls()}, {}};
    // When the server refuses, its text is still handed back beside the error; after other
    // failures the text is empty.
    const auto* refusal = reply.error().as<ReplyError>();
    return {{refusal ? refusal->Msg : "", netConn.tls()}, fail(reply.error())};
}

Result<std::string> ServerConn::Checkpoint(std::string_view name, std::string_view argument) {
    if (name != "QXSTART" && name != "QXDONE") return fail(refusedCommand());
    return TRY(cmd(status::commandOK, "SITE {} {}", name, argument)).text;
}

bool ServerConn::SupportsCheckpoints() const {
    const auto feature = features.find("QXCHECK");
    return feature != features.end() && feature->second == "1";
}

} // namespace tarnwick::ftp
