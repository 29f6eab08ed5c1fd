#pragma once

#include <string>
#include <vector>

#include "platform/base/stream.h"

namespace tarnwick {

/// Call this first in `main`. It gives the arguments after the program's name, and sees to it that
/// - the numbers of closed standard streams are taken, by descriptors that fail just as closed ones do,
///   so that no socket or file can get one and receive what was meant for the terminal;
/// - a closed pipe or a file-size limit fails the write that meets it instead of killing the process.
[[nodiscard]] std::vector<std::string> startProcess(int argc, char** argv);

/// The value of an environment variable; empty when it is not set.
[[nodiscard]] std::string environment(const char* name);

/// Both are empty when the environment does not name one.
[[nodiscard]] std::string homeFolder();
[[nodiscard]] std::string userConfigFolder();

/// The standard streams, unbuffered.
Result<std::size_t> readStandardInput(std::span<char> buffer);
Status printLine(std::string_view line);
Status printErrorLine(std::string_view line);

/// The exit status for a program's outcome. A failure's text goes to standard error.
[[nodiscard]] int exitStatus(const Status& outcome);

} // namespace tarnwick
