#pragma once

#include <chrono>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/error.h"

namespace tarnwick {

/// One command-line option, and the variable that holds its default and receives its value.
struct Option {
    std::string_view name;
    std::variant<bool*, std::string*, std::chrono::nanoseconds*> variable;
};

/// What is left of a command line once its options are read.
struct CommandLine {
    std::set<std::string_view> given; ///< The names of the options that were given.
    std::vector<std::string> words;   ///< The arguments after the options.
    bool wantsHelp = false;           ///< "-h" or "-help" ended the reading.
};

/// Reads options up to the first argument that is none, or up to and including "--". An option has one
/// or two dashes. Its value follows "=" or is the next argument; a boolean takes one only after "=".
Result<CommandLine> parseOptions(std::span<const Option> options, std::span<const std::string> arguments);

} // namespace tarnwick
