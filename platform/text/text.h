#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are bytes: meant to be UTF-8, but never required to be.

namespace tarnwick {

/// The first character of a text, or its first byte alone when that starts no valid sequence.
struct Character {
    std::string_view bytes;
    std::optional<char32_t> code;
};

/// `text` must not be empty.
[[nodiscard]] Character firstCharacter(std::string_view text);

void appendUtf8(std::string& text, char32_t code);

[[nodiscard]] bool isValidUtf8(std::string_view text);

/// Replaces each byte that is not part of valid UTF-8 by U+FFFD.
[[nodiscard]] std::string toValidUtf8(std::string_view text);

/// Unicode lower case; invalid bytes stay as they are.
[[nodiscard]] std::string toLower(std::string_view text);

/// The text in double quotes, with backslash escapes for everything unprintable. Partial files are
/// named after texts in this form, so it must never change.
[[nodiscard]] std::string quote(std::string_view text);

/// Without Unicode white space at either end.
[[nodiscard]] std::string_view trimSpace(std::string_view text);

[[nodiscard]] std::string_view trimLeft(std::string_view text, std::string_view bytes);
[[nodiscard]] std::string_view trimRight(std::string_view text, std::string_view bytes);

/// The pieces between separators, empty ones included.
[[nodiscard]] std::vector<std::string_view> split(std::string_view text, char separator);

/// The pieces between runs of Unicode white space.
[[nodiscard]] std::vector<std::string_view> words(std::string_view text);

/// A text on either side of the first separator; `after` is absent when there is none.
struct Cut {
    std::string_view before;
    std::optional<std::string_view> after;
};

[[nodiscard]] Cut cut(std::string_view text, std::string_view separator);

/// The text between the first `opening` and the last `closing` behind it.
[[nodiscard]] std::optional<std::string_view> between(std::string_view text, std::string_view opening,
                                                      std::string_view closing);

[[nodiscard]] std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

[[nodiscard]] bool containsAny(std::string_view text, std::string_view bytes);

/// Whether the text holds a carriage return, a line feed or NUL, and so cannot travel in one line.
[[nodiscard]] bool breaksLine(std::string_view text);

/// Removes the leading decimal digits from `text`, at most `limit` of them, and gives them.
std::string_view takeDigits(std::string_view& text, std::size_t limit = std::string_view::npos);

} // namespace tarnwick
