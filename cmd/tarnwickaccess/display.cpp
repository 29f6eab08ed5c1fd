/*
 * Converts names between raw bytes and Qt text, and words byte counts. toBytes() undoes the
 * escapes of toDisplay(), so a change to the escape range in one needs the same change in the
 * other.
 */
#include "cmd/tarnwickaccess/display.h"

#include <fmt/core.h>

#include "platform/text.h"

namespace tarnwick::desktop {
namespace {

constexpr char16_t escapeBase = 0xdc00;

} // namespace

QString toDisplay(std::string_view bytes) {
    QString text;
    text.reserve(std::ssize(bytes));
    while (!bytes.empty()) {
        const auto character = firstCharacter(bytes);
        // Byte 0xE9 alone is not valid UTF-8 and becomes 0xDC00 + 0xE9 = 0xDCE9; toBytes()
        // subtracts the base again.
        const char32_t escape = escapeBase + static_cast<unsigned char>(bytes.front());
        text += QStringView(QChar::fromUcs4(character.code.value_or(escape)));
        bytes.remove_prefix(character.bytes.size());
    }
    return text;
}

std::string toBytes(const QString& text) {
    std::string bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool paired =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t code = paired ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        if (paired) ++at;
        // Bytes below 0x80 are valid UTF-8 by themselves, so escapes start at 0x80. Other lone
        // surrogates have no UTF-8 form and become U+FFFD.
        if (code >= escapeBase + 0x80 && code <= escapeBase + 0xff) {
            bytes += static_cast<char>(code - escapeBase);
        } else {
            appendUtf8(bytes, QChar::isSurrogate(code) ? U'\uFFFD' : code);
        }
    }
    return bytes;
}

std::string size(std::int64_t bytes) {
    constexpr double kibi = 1024;
    const auto count = static_cast<double>(bytes);
    // 1023 gives "1023 B" and 1024 gives "1.0 KiB".
    if (count < kibi) return fmt::format("{} B", bytes);
    if (count < kibi * kibi) return fmt::format("{:.1f} KiB", count / kibi);
    if (count < kibi * kibi * kibi) return fmt::format("{:.1f} MiB", count / (kibi * kibi));
    return fmt::format("{:.2f} GiB", count / (kibi * kibi * kibi));
}

} // namespace tarnwick::desktop
