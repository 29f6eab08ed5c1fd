#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include <fmt/core.h>
#include <utf8proc.h>

namespace tarnwick {
namespace {

template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const auto character = firstCharacter(text);
        visit(character);
        text.remove_prefix(character.bytes.size());
    }
}

bool inCategories(char32_t code, utf8proc_category_t first, utf8proc_category_t last) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category >= first && category <= last;
}

bool isSpace(const Character& character) {
    if (!character.code) return false;
    const char32_t code = *character.code;
    return (code >= U'\t' && code <= U'\r') || code == U'\x85' ||
           inCategories(code, UTF8PROC_CATEGORY_ZS, UTF8PROC_CATEGORY_ZP);
}

/// Letters, marks, numbers, punctuation, symbols and the plain blank.
bool isPrintable(char32_t code) {
    return code == U' ' || inCategories(code, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_SO);
}

std::string escaped(const Character& character) {
    constexpr std::string_view named = "\"\\\a\b\f\n\r\t\v";
    constexpr std::string_view names = R"("\abfnrtv)";
    const char first = character.bytes.front();
    if (const auto index = named.find(first); index != std::string_view::npos) return {'\\', names[index]};
    if (character.code && isPrintable(*character.code)) return std::string(character.bytes);
    if (!character.code || *character.code < 0x80) {
        return fmt::format("\\x{:02x}", static_cast<unsigned char>(first));
    }
    const std::uint32_t code = *character.code;
    return code > 0xffff ? fmt::format("\\U{:08x}", code) : fmt::format("\\u{:04x}", code);
}

} // namespace

Character firstCharacter(std::string_view text) {
    if (const auto byte = static_cast<unsigned char>(text.front()); byte < 0x80) {
        return {text.substr(0, 1), byte};
    }
    utf8proc_int32_t code = 0;
    const auto length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &code);
    if (length <= 0) return {text.substr(0, 1), std::nullopt};
    return {text.substr(0, static_cast<std::size_t>(length)), static_cast<char32_t>(code)};
}

void appendUtf8(std::string& text, char32_t code) {
    std::array<char, 4> bytes{};
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code),
                                             reinterpret_cast<utf8proc_uint8_t*>(bytes.data()));
    text.append(bytes.data(), static_cast<std::size_t>(length));
}

bool isValidUtf8(std::string_view text) {
    bool valid = true;
    forEachCharacter(text, [&](const Character& character) { valid = valid && character.code; });
    return valid;
}

std::string toValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    forEachCharacter(
        text, [&](const Character& character) { valid += character.code ? character.bytes : "\uFFFD"; });
    return valid;
}

std::string toLower(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    forEachCharacter(text, [&](const Character& character) {
        if (character.code) {
            appendUtf8(lower, static_cast<char32_t>(
                                  utf8proc_tolower(static_cast<utf8proc_int32_t>(*character.code))));
        } else {
            lower += character.bytes;
        }
    });
    return lower;
}

std::string quote(std::string_view text) {
    std::string result = "\"";
    forEachCharacter(text, [&](const Character& character) { result += escaped(character); });
    return result + '"';
}

std::string_view trimSpace(std::string_view text) {
    const auto pieces = words(text);
    if (pieces.empty()) return {};
    return {pieces.front().begin(), pieces.back().end()};
}

std::string_view trimLeft(std::string_view text, std::string_view bytes) {
    return text.substr(std::min(text.find_first_not_of(bytes), text.size()));
}

std::string_view trimRight(std::string_view text, std::string_view bytes) {
    const auto last = text.find_last_not_of(bytes);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> pieces;
    bool inWord = false;
    forEachCharacter(text, [&](const Character& character) {
        const bool continues = std::exchange(inWord, !isSpace(character));
        if (!inWord) return;
        if (continues) {
            pieces.back() = {pieces.back().begin(), character.bytes.end()};
        } else {
            pieces.push_back(character.bytes);
        }
    });
    return pieces;
}

Cut cut(std::string_view text, std::string_view separator) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) return {text, std::nullopt};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

std::optional<std::string_view> between(std::string_view text, std::string_view opening,
                                        std::string_view closing) {
    const auto inside = cut(text, opening).after.value_or("");
    const auto end = inside.rfind(closing);
    if (end == std::string_view::npos) return std::nullopt;
    return inside.substr(0, end);
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    while (true) {
        const auto [before, after] = cut(text, from);
        result += before;
        if (!after) return result;
        result += to;
        text = *after;
    }
}

bool containsAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

bool breaksLine(std::string_view text) {
    using namespace std::string_view_literals;
    return containsAny(text, "\r\n\0"sv);
}

std::string_view takeDigits(std::string_view& text, std::size_t limit) {
    const auto digits = text.substr(0, std::min(limit, text.find_first_not_of("0123456789")));
    text.remove_prefix(digits.size());
    return digits;
}

} // namespace tarnwick
