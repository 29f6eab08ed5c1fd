#include "platform/text/options.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "platform/text/duration.h"
#include "platform/text/text.h"

namespace tarnwick {
namespace {

Status assign(std::string* variable, std::string_view /*name*/, std::string_view value) {
    *variable = value;
    return {};
}

Status assign(bool* variable, std::string_view name, std::string_view value) {
    const auto among = [&](std::array<std::string_view, 6> texts) {
        return std::ranges::count(texts, value) > 0;
    };
    const bool on = among({"1", "t", "T", "true", "TRUE", "True"});
    if (!on && !among({"0", "f", "F", "false", "FALSE", "False"})) {
        return fail(fmt::format("invalid boolean value {} for -{}: parse error", quote(value), name));
    }
    *variable = on;
    return {};
}

Status assign(std::chrono::nanoseconds* variable, std::string_view name, std::string_view value) {
    const auto duration = parseDuration(value);
    if (!duration) return fail(fmt::format("invalid value {} for flag -{}: parse error", quote(value), name));
    *variable = *duration;
    return {};
}

/// Sets an option from the value attached to its name, or else from the front of `rest`.
Status setOption(const Option& option, std::optional<std::string_view> value,
                 std::span<const std::string>& rest) {
    if (!value && std::holds_alternative<bool*>(option.variable)) value = "true";
    if (!value) {
        if (rest.empty()) return fail(fmt::format("flag needs an argument: -{}", option.name));
        value = rest.front();
        rest = rest.subspan(1);
    }
    return std::visit([&](auto* variable) { return assign(variable, option.name, *value); }, option.variable);
}

} // namespace

Result<CommandLine> parseOptions(std::span<const Option> options, std::span<const std::string> arguments) {
    CommandLine line;
    while (!arguments.empty() && arguments.front().size() > 1 && arguments.front().starts_with('-')) {
        const std::string_view argument = arguments.front();
        arguments = arguments.subspan(1);
        if (argument == "--") break;

        const auto [name, value] = cut(argument.substr(argument.starts_with("--") ? 2 : 1), "=");
        if (name.empty() || name.starts_with('-')) return fail(fmt::format("bad flag syntax: {}", argument));
        const auto option = std::ranges::find(options, name, &Option::name);
        if (option == options.end()) {
            line.wantsHelp = name == "h" || name == "help";
            if (line.wantsHelp) return line;
            return fail(fmt::format("flag provided but not defined: -{}", name));
        }
        TRY(setOption(*option, value, arguments));
        line.given.insert(option->name);
    }
    line.words.assign(arguments.begin(), arguments.end());
    return line;
}

} // namespace tarnwick
