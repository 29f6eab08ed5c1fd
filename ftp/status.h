#pragma once

#include <string>

#include "platform/base/error.h"

namespace tarnwick::ftp {

/// The reply codes that the client and its callers act on.
namespace status {
inline constexpr int any = -1; ///< As an expected code, accepts every reply.
inline constexpr int alreadyOpen = 125;
inline constexpr int aboutToSend = 150;
inline constexpr int commandOK = 200;
inline constexpr int superfluous = 202;
inline constexpr int system = 211;
inline constexpr int file = 213;
inline constexpr int ready = 220;
inline constexpr int transferComplete = 226;
inline constexpr int passiveMode = 227;
inline constexpr int extendedPassiveMode = 229;
inline constexpr int loggedIn = 230;
inline constexpr int authOK = 234;
inline constexpr int fileActionOK = 250;
inline constexpr int pathCreated = 257;
inline constexpr int needPassword = 331;
inline constexpr int fileActionPending = 350;
inline constexpr int badArguments = 501;
inline constexpr int notImplemented = 502;
inline constexpr int badParameter = 504;
inline constexpr int fileUnavailable = 550;
inline constexpr int checkpointRejected = 551;
} // namespace status

/// The standard text of a reply code.
[[nodiscard]] std::string StatusText(int code);

/// A reply whose code was not the expected one; reachable in an `Error` through `as<ReplyError>`.
struct ReplyError {
    int Code;
    std::string Msg;

    [[nodiscard]] Error toError() const;
};

/// Whether an error is, wraps or joins a reply with that code.
[[nodiscard]] bool hasCode(const Error& error, int code);

} // namespace tarnwick::ftp
