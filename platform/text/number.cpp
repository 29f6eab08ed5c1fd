#include "platform/text/number.h"

#include "platform/text/text.h"

namespace tarnwick {
namespace {

struct Notation {
    int base;
    std::size_t prefixLength;
};

Notation notationOf(std::string_view text) {
    if (text.size() < 2 || text.front() != '0') return {10, 0};
    switch (text[1]) {
    case 'x':
    case 'X': return {16, 2};
    case 'b':
    case 'B': return {2, 2};
    case 'o':
    case 'O': return {8, 2};
    default: return {8, 1};
    }
}

} // namespace

Error detail::numberError(std::string_view text, std::errc fault) {
    const bool tooLarge = fault == std::errc::result_out_of_range;
    return Error(tooLarge ? "value out of range" : "invalid syntax").during("parse number", quote(text));
}

Result<std::uint64_t> parseWithBasePrefix(std::string_view text) {
    if (text.starts_with('_') || text.ends_with('_') || text.contains("__")) {
        return fail(detail::numberError(text, std::errc::invalid_argument));
    }
    const auto [base, prefixLength] = notationOf(text);
    return detail::parseDigits<std::uint64_t>(replaceAll(text.substr(prefixLength), "_", ""), base, text);
}

} // namespace tarnwick
