/*
 * Collects a stream in a fixed buffer and hands out views of its lines. The unread bytes lie
 * between `begin` and `end`; `next` refills only when they hold no line feed.
 */
#include "platform/net/line_reader.h"

#include <algorithm>

namespace tarnwick {

LineReader::LineReader(Reader source, std::size_t limit)
    : source(std::move(source)), limit(limit), buffer(limit + 1, '\0') {}

Result<std::optional<LineReader::Line>> LineReader::next() {
    std::size_t searched = 0;
    while (true) {
        const auto pending = std::string_view(buffer).substr(begin, end - begin);
        if (const auto feed = pending.find('\n', searched); feed != std::string_view::npos) {
            return take(feed, true);
        }
        if (ended && pending.empty()) return std::nullopt;
        if (ended) return take(pending.size(), false);
        // Counted from `begin`, so it still holds after `fill` moves the bytes.
        searched = pending.size();
        TRY(fill());
    }
}

Status LineReader::fill() {
    // Passing this check leaves at least one byte free, so a count of 0 means the end.
    if (end - begin > limit) return fail("line too long");
    std::string::traits_type::move(buffer.data(), buffer.data() + begin, end - begin);
    end -= std::exchange(begin, 0);
    const auto count = TRY(source(std::span(buffer).subspan(end)));
    end += count;
    ended = count == 0;
    return {};
}

LineReader::Line LineReader::take(std::size_t length, bool terminated) {
    auto text = std::string_view(buffer).substr(begin, length);
    // A cut-off last line has no line feed to skip, hence the bound.
    begin = std::min(end, begin + length + 1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return {text, terminated};
}

} // namespace tarnwick
