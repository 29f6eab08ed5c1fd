/*
 * Moves bytes through `Reader` and `Writer` callbacks. Loops end when a read gives 0, and a
 * failure on either side is returned at once, without the count or the bytes gathered so far.
 */
#include "platform/base/stream.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tarnwick {

Result<std::int64_t> copyStream(const Reader& source, const Writer& destination) {
    // On the heap because 256 KiB is a lot for a thread's stack, and left uninitialized because
    // only bytes that a read has filled are used.
    const auto buffer = std::make_unique_for_overwrite<std::array<char, pieceSize>>();
    std::int64_t copied = 0;
    while (true) {
        const auto count = TRY(source(*buffer));
        if (count == 0) return copied;
        TRY(destination({buffer->data(), count}));
        copied += static_cast<std::int64_t>(count);
    }
}

Result<std::string> readAll(const Reader& source, std::size_t limit) {
    // Short contents never move in memory, so a caller that wipes a secret wipes its only copy.
    constexpr std::size_t step = 4096;
    std::string bytes;
    std::size_t size = 0;
    while (size < limit) {
        // `bytes.size()` is the room and `size` the part filled. The room grows from 4096 to 8192
        // to 16384 and so on, cut to `limit`; a limit of 100 gives 100 at once.
        if (size == bytes.size()) bytes.resize(std::min(limit, std::max(step, 2 * size)));
        const auto count = TRY(source(std::span(bytes).subspan(size)));
        if (count == 0) break;
        size += count;
    }
    bytes.resize(size);
    return bytes;
}

Reader readerOf(std::string_view bytes) {
    // The lambda keeps its own shrinking view, hence `mutable`. Once the view is empty the count
    // is 0, which marks the end of the stream.
    return [bytes](std::span<char> buffer) mutable -> Result<std::size_t> {
        const auto count = bytes.copy(buffer.data(), buffer.size());
        bytes.remove_prefix(count);
        return count;
    };
}

} // namespace tarnwick
