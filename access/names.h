#pragma once

#include "platform/base/error.h"

// The rules for the addresses, paths and names that reach a server or come from one.

namespace tarnwick::access {

inline constexpr std::string_view defaultPort = "21";

struct ServerAddress {
    std::string dialable; ///< Host and port.
    std::string host;
};

/// Checks a server address as typed, and completes it with `port` when it names none.
Result<ServerAddress> address(std::string_view text, std::string_view port);

/// Refuses a path that is empty, would break its command's line or would pass for an option.
Status remotePath(std::string_view path);

[[nodiscard]] bool isAbsoluteRemotePath(std::string_view path);

/// Whether a listed name is one path element that is safe to join to any folder.
[[nodiscard]] bool isPlainName(std::string_view name);

} // namespace tarnwick::access
