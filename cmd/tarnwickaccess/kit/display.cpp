#include "cmd/tarnwickaccess/kit/display.h"

#include <fmt/core.h>

#include "platform/text/text.h"

namespace tarnwick::desktop {
namespace {

constexpr char16_t escapeBase = 0xdc00;

/// The embeddings, overrides and isolates of the writing direction; the line and paragraph separators;
/// and U+009C, at which the toolkit cuts a text off. The stand-in of each is `escapeBase` plus its place
/// here, well below those of bytes.
constexpr std::u16string_view layoutControls =
    u"\x202a\x202b\x202c\x202d\x202e\x2066\x2067\x2068\x2069\x2028\x2029\x9c";

} // namespace

QString toDisplay(std::string_view bytes) {
    QString text;
    text.reserve(std::ssize(bytes));
    while (!bytes.empty()) {
        const auto character = firstCharacter(bytes);
        const char32_t escape = escapeBase + static_cast<unsigned char>(bytes.front());
        text += QStringView(QChar::fromUcs4(character.code.value_or(escape)));
        bytes.remove_prefix(character.bytes.size());
    }
    return withStandIns(std::move(text));
}

std::string toBytes(const QString& shown) {
    const auto text = withControls(shown);
    std::string bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool paired =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const char32_t code = paired ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
        if (paired) ++at;
        if (code >= escapeBase + 0x80 && code <= escapeBase + 0xff) {
            bytes += static_cast<char>(code - escapeBase);
        } else {
            appendUtf8(bytes, QChar::isSurrogate(code) ? U'\uFFFD' : code);
        }
    }
    return bytes;
}

QString withStandIns(QString text) {
    for (auto& unit : text) {
        const auto place =
            unit.unicode() < 0x80 ? std::u16string_view::npos : layoutControls.find(unit.unicode());
        if (place != std::u16string_view::npos) unit = static_cast<char16_t>(escapeBase + place);
    }
    return text;
}

QString withControls(QString text) {
    // The second half of a pair is no stand-in, whatever its value.
    bool inPair = false;
    for (auto& unit : text) {
        const auto place = static_cast<std::size_t>(unit.unicode() - escapeBase);
        if (!inPair && place < layoutControls.size()) unit = layoutControls[place];
        inPair = unit.isHighSurrogate();
    }
    return text;
}

QString asOneLine(QString text) {
    // The left-to-right mark keeps a Hebrew or Arabic name from drawing the next part's number to itself.
    return text.replace('\n', "  ·  ").replace("  ·", QChar(0x200e) + QString("  ·"));
}

std::string size(std::int64_t bytes) {
    constexpr double kibi = 1024;
    const auto count = static_cast<double>(bytes);
    if (count < kibi) return fmt::format("{} B", bytes);
    if (count < kibi * kibi) return fmt::format("{:.1f} KiB", count / kibi);
    if (count < kibi * kibi * kibi) return fmt::format("{:.1f} MiB", count / (kibi * kibi));
    return fmt::format("{:.2f} GiB", count / (kibi * kibi * kibi));
}

} // namespace tarnwick::desktop
