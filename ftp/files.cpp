#include "ftp/ftp.h"
#include "platform/text/number.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::ftp {
namespace {

/// Ends the removal of a tree that a server makes up as it goes.
constexpr int deepestRemoval = 256;

} // namespace

Status ServerConn::ChangeDir(std::string_view path) {
    return withoutValue(cmd(status::fileActionOK, "CWD {}", path));
}

Status ServerConn::ChangeDirToParent() {
    return withoutValue(cmd(status::fileActionOK, "CDUP"));
}

Result<std::string> ServerConn::CurrentDir() {
    const auto reply = TRY(cmd(status::pathCreated, "PWD"));
    const auto folder = between(reply.text, "\"", "\"");
    if (!folder) return fail("unsuported PWD response format");
    return std::string(*folder);
}

Result<std::int64_t> ServerConn::FileSize(std::string_view path) {
    const auto reply = TRY(cmd(status::file, "SIZE {}", path));
    return parseInteger<std::int64_t>(reply.text);
}

Result<Timestamp> ServerConn::GetTime(std::string_view path) {
    if (!mdtmSupported) return fail("GetTime is not supported");
    const auto reply = TRY(cmd(status::file, "MDTM {}", path));
    return parseTimestamp(compactLayout, reply.text);
}

Status ServerConn::SetTime(std::string_view path, Timestamp time) {
    if (!IsSetTimeSupported()) return fail("SetTime is not supported");
    return withoutValue(cmd(status::file, "{} {} {}", mfmtSupported ? "MFMT" : "MDTM", time.compact(), path));
}

Status ServerConn::Rename(std::string_view from, std::string_view to) {
    TRY(checkForCommandInjection(to));
    TRY(cmd(status::fileActionPending, "RNFR {}", from));
    return withoutValue(cmd(status::fileActionOK, "RNTO {}", to));
}

Status ServerConn::Delete(std::string_view path) {
    return withoutValue(cmd(status::fileActionOK, "DELE {}", path));
}

Status ServerConn::MakeDir(std::string_view path) {
    return withoutValue(cmd(status::pathCreated, "MKD {}", path));
}

Status ServerConn::RemoveDir(std::string_view path) {
    return withoutValue(cmd(status::fileActionOK, "RMD {}", path));
}

Status ServerConn::removeTree(std::string_view path, int depth) {
    if (depth > deepestRemoval) return fail("folder tree too deep");
    TRY(ChangeDir(path));
    const auto dir = TRY(CurrentDir());
    const auto entries = TRY(List(dir));
    for (const auto& entry : entries) {
        if (!path::isElement(entry.Name)) continue;
        TRY(entry.Type == EntryType::folder ? removeTree(dir + '/' + entry.Name, depth + 1)
                                            : Delete(entry.Name));
    }
    TRY(ChangeDirToParent());
    return RemoveDir(dir);
}

} // namespace tarnwick::ftp
