#pragma once

#include <optional>

#include "platform/base/stream.h"

namespace tarnwick {

/// Cuts a stream into lines of bounded length. Stop at its first failure, unless the stream only had
/// nothing to give yet: what follows a gap cannot be trusted to start a line.
class LineReader {
public:
    struct Line {
        std::string_view text; ///< Without its line end; valid until the next call.
        bool terminated;       ///< False for a last line that the end of the stream cut off.
    };

    /// `limit` counts the bytes before the line feed.
    LineReader(Reader source, std::size_t limit);

    /// The next line, or nothing at the end of the stream.
    Result<std::optional<Line>> next();

private:
    Status fill();
    Line take(std::size_t length, bool terminated);

    Reader source;
    std::size_t limit;
    std::string buffer;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool ended = false;
};

} // namespace tarnwick
