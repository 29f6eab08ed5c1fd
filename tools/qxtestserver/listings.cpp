/*
 * Answers the listing commands. MLSD, LIST and NLST share sendListing and differ in the function
 * that turns an entry into a line; the text is built in full and then written to the data
 * connection. MLST describes one path on the control connection instead.
 */
#include <fmt/chrono.h>

#include "platform/text/text.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {
namespace {

std::string factsLine(const FileStatus& status, std::string_view name) {
    return fmt::format("type={};size={};modify={}; {}", status.isFolder() ? "dir" : "file", status.size(),
                       status.modified().compact(), name);
}

// Only the first letter of the mode tells anything; the rest, the owner and the group are fixed.
// The date is in UTC and has no time of day.
std::string lsLine(const FileStatus& status, std::string_view name) {
    return fmt::format("{}rw------- 1 owner group {} {:%b %d  %Y} {}", status.isFolder() ? 'd' : '-',
                       status.size(), fmt::gmtime(status.modified().unixSeconds()), name);
}

std::string nameLine(const FileStatus& /*status*/, std::string_view name) {
    return std::string(name);
}

} // namespace

Session::Outcome Session::sendListing(std::string_view path,
                                      std::string (*format)(const FileStatus&, std::string_view name)) {
    // Errors up to here come back before any transfer is begun.
    const auto folder = TRY(server.root.subfolder(belowRoot(path)));
    const auto entries = TRY(folder.entries());
    std::string text;
    for (const auto& entry : entries) {
        const auto status = folder.status(entry.name);
        // Leaves out entries whose status cannot be read, such as one deleted since the folder was
        // read, and names with a line break, which a client would take for two entries.
        const bool served = status && (status->isFolder() || status->isRegular()) && !breaksLine(entry.name);
        if (served) text += format(*status, entry.name) + "\r\n";
    }
    return transfer([&](Conn& data) { return data.write(text); });
}

Session::Outcome Session::mlsd(Argument path) {
    return sendListing(path, factsLine);
}

Session::Outcome Session::list(Argument path) {
    return sendListing(path, lsLine);
}

Session::Outcome Session::nlst(Argument path) {
    return sendListing(path, nameLine);
}

Session::Outcome Session::mlst(Argument path) {
    const auto status = TRY(server.root.status(belowRoot(path)));
    // The name is the absolute path: in "/a", asking for "b" gives "/a/b".
    return Reply{250, fmt::format("Facts:\n {}\nEnd", factsLine(status, absolute(path)))};
}

} // namespace tarnwick::testserver
