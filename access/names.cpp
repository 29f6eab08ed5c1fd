/*
 * Checks addresses, paths and names as plain text, without a connection or shared state.
 * Operations call these functions before typed text goes into a command, and on names a server has
 * listed before joining them to a folder.
 */
#include "access/names.h"

#include "platform/net/address.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::access {

Result<ServerAddress> address(std::string_view text, std::string_view port) {
    const std::string typed(trimSpace(text));
    if (typed.empty() || typed.contains('/') || breaksLine(typed)) {
        return fail("enter a server hostname and optional port");
    }
    // Text that already splits into host and port is kept as typed.
    if (const auto halves = HostPort::split(typed)) return ServerAddress{typed, halves->host};
    // A bare IPv6 address contains colons but names no port, so it passes here and gets the
    // default one below. Other text with a colon is refused.
    if (typed.contains(':') && !IpAddress::parse(typed)) return fail("invalid server address");
    return ServerAddress{HostPort{typed, std::string(port)}.text(), typed};
}

Status remotePath(std::string_view path) {
    if (path.empty() || breaksLine(path) || path.starts_with('-')) return fail("invalid remote path");
    return {};
}

bool isAbsoluteRemotePath(std::string_view path) {
    return path.starts_with('/') && remotePath(path);
}

bool isPlainName(std::string_view name) {
    // Backslash and colon are refused because Windows reads them as a separator and as a drive or
    // stream mark.
    return path::isElement(name) && !containsAny(name, "\\:") && !breaksLine(name);
}

} // namespace tarnwick::access
