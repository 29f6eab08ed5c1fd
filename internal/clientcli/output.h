#pragma once

#include "access/compare.h"
#include "platform/text/json.h"

// What the client prints: one JSON value a line, written at once so that it works at the end of a pipe.

namespace tarnwick::clientcli {

Status printUsage();

/// Prints a value as one line on standard output.
Status output(const Json& value);

/// Prints `okResult` after a success, and passes a failure on.
Status output(const Status& outcome);

/// Prints a `progressEvent` on standard error.
void printProgress(std::string_view event, std::int64_t done, std::int64_t total);

[[nodiscard]] Json treeLine(const access::FTPEntry& entry, std::string_view path);

[[nodiscard]] Json toJson(const std::vector<std::string>& texts);
[[nodiscard]] Json toJson(const std::vector<access::FTPEntry>& entries);
[[nodiscard]] Json toJson(const std::vector<access::Difference>& rows);
[[nodiscard]] Json toJson(const access::CommandResult& result);

} // namespace tarnwick::clientcli
