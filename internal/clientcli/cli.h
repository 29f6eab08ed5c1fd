#pragma once

#include <span>
#include <string>

#include "platform/base/error.h"

namespace tarnwick::clientcli {

/// Runs the command that the arguments after the program's name give, and prints its results. The
/// caller prints the error and chooses the exit status.
Status Run(std::span<const std::string> arguments);

} // namespace tarnwick::clientcli
