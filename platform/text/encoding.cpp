#include "platform/text/encoding.h"

#include <charconv>
#include <cstdint>

#include <fmt/format.h>

namespace tarnwick {
namespace {

std::unexpected<Error> illegalData(std::string_view encoding, std::size_t position) {
    return fail(fmt::format("illegal {} data at input byte {}", encoding, position));
}

} // namespace

std::string toHex(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) text += fmt::format("{:02x}", static_cast<unsigned char>(byte));
    return text;
}

Result<std::string> fromHex(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const auto digits = text.substr(at, 2);
        unsigned char byte = 0;
        if (std::from_chars(digits.begin(), digits.end(), byte, 16).ptr - digits.begin() != 2) {
            return illegalData("hexadecimal", at);
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string Base64::encode(std::string_view bytes) const {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t held = 0;
    unsigned bits = 0;
    for (const char byte : bytes) {
        held = held << 8U | static_cast<unsigned char>(byte);
        for (bits += 8; bits >= 6; bits -= 6) text += alphabet[(held >> (bits - 6)) % 64];
    }
    if (bits > 0) text += alphabet[(held << (6 - bits)) % 64];
    while (padded && text.size() % 4 != 0) text += '=';
    return text;
}

Result<std::string> Base64::decode(std::string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    std::uint32_t held = 0;
    unsigned bits = 0;
    unsigned padding = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') continue;
        if (padded && text[at] == '=') {
            ++padding;
            continue;
        }
        const auto value = alphabet.find(text[at]);
        if (value == std::string_view::npos || padding > 0) return illegalData("base64", at);
        held = held << 6U | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) bytes += static_cast<char>(held >> (bits -= 8));
    }
    // Each "=" stands for two bits that were left over; six left over are no byte at all.
    if (bits == 6 || (padded && padding != bits / 2)) return illegalData("base64", text.size());
    return bytes;
}

std::string queryEscape(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        if (base64Url.alphabet.contains(byte) || byte == '.' || byte == '~') {
            escaped += byte;
        } else {
            escaped += byte == ' ' ? "+" : fmt::format("%{:02X}", static_cast<unsigned char>(byte));
        }
    }
    return escaped;
}

} // namespace tarnwick
