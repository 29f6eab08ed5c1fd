#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "platform/base/error.h"

namespace tarnwick {

namespace detail {
[[nodiscard]] Error numberError(std::string_view text, std::errc fault);

template <std::integral Integer>
Result<Integer> parseDigits(std::string_view digits, int base, std::string_view wholeText) {
    Integer value{};
    const auto [stop, fault] = std::from_chars(digits.begin(), digits.end(), value, base);
    if (fault != std::errc{} || stop != digits.end()) return fail(numberError(wholeText, fault));
    return value;
}
} // namespace detail

/// Reads a whole text as a decimal number, without blanks. Only a signed type takes "+" or "-".
template <std::integral Integer>
Result<Integer> parseInteger(std::string_view text) {
    const bool plus = std::signed_integral<Integer> && text.starts_with('+') && !text.starts_with("+-");
    return detail::parseDigits<Integer>(text.substr(plus ? 1 : 0), 10, text);
}

/// Reads an unsigned number whose prefix names its base ("0x", "0b", "0o" or a bare "0" for octal;
/// else decimal). One underscore may stand between two digits or after the prefix.
Result<std::uint64_t> parseWithBasePrefix(std::string_view text);

} // namespace tarnwick
