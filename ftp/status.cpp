/*
 * Gives reply codes a standard wording and carries refused replies through the general error type.
 * `toError` puts the whole `ReplyError` into the `Error` beside its text, and `hasCode` looks for
 * it there, so callers can decide by the code and need not parse a message. `StatusText` also
 * serves where a refusal is made up on the client's side and there is no text from the server.
 */
#include "ftp/status.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "platform/text/text.h"

namespace tarnwick::ftp {
namespace {

struct StandardText {
    int code;
    std::string_view text;
};

constexpr auto standardTexts = std::to_array<StandardText>({
    {200, "Command okay."},
    {202, "Command not implemented, superfluous at this site."},
    {211, "System status, or system help reply."},
    {212, "Directory status."},
    {213, "File status."},
    {214, "Help message."},
    {215, ""},
    {220, "Service ready for new user."},
    {221, "Service closing control connection."},
    {225, "Data connection open; no transfer in progress."},
    {226, "Closing data connection. Requested file action successful."},
    {227, "Entering Passive Mode."},
    {228, "Entering Long Passive Mode."},
    {229, "Entering Extended Passive Mode."},
    {230, "User logged in, proceed."},
    {231, "User logged out; service terminated."},
    {232, "Logout command noted, will complete when transfer done."},
    {234, "AUTH command OK"},
    {250, "Requested file action okay, completed."},
    {257, "Path created."},
    {331, "User name okay, need password."},
    {332, "Need account for login."},
    {350, "Requested file action pending further information."},
    {421, "Service not available, closing control connection."},
    {425, "Can't open data connection."},
    {426, "Connection closed; transfer aborted."},
    {430, "Invalid username or password."},
    {434, "Requested host unavailable."},
    {450, "Requested file action not taken."},
    {451, "Requested action aborted. Local error in processing."},
    {452, "Insufficient storage space in system."},
    {500, "Command unrecognized."},
    {501, "Syntax error in parameters or arguments."},
    {502, "Command not implemented."},
    {503, "Bad sequence of commands."},
    {504, "Command not implemented for that parameter."},
    {530, "Not logged in."},
    {532, "Need account for storing files."},
    {550, "File unavailable."},
    {551, "Page type unknown."},
    {552, "Exceeded storage allocation."},
    {553, "File name not allowed."},
});

} // namespace

std::string StatusText(int code) {
    // Only `code` is compared. A code outside the table still gets a text, such as "Unknown status
    // code: 299", so callers need no check of their own.
    const auto* found = std::ranges::find(standardTexts, code, &StandardText::code);
    return found != standardTexts.end() ? std::string(found->text)
                                        : fmt::format("Unknown status code: {}", code);
}

Error ReplyError::toError() const {
    // The code is padded to three digits, the width that FTP gives its reply codes. `*this` goes
    // in as the payload that `hasCode` searches for; with the text alone, callers could no longer
    // ask for the code.
    return {fmt::format("{:03} {}", Code, quote(Msg)), *this};
}

bool hasCode(const Error& error, int code) {
    // An error that carries no reply, such as a lost connection, gives null here, and the answer
    // is then false for every code.
    const auto* reply = error.as<ReplyError>();
    return reply && reply->Code == code;
}

} // namespace tarnwick::ftp
