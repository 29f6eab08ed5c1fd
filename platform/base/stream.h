#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace tarnwick {

/// Fills the front of a buffer with what has arrived and gives the count; 0 is the end of the stream.
using Reader = std::function<Result<std::size_t>(std::span<char>)>;

/// Takes all of the bytes, or fails.
using Writer = std::function<Status(std::string_view)>;

/// The piece in which bulk data moves: large enough to make system calls rare, small enough to stay
/// in the processor's cache.
inline constexpr std::size_t pieceSize = 256 * 1024UZ;

/// Moves everything from `source` to `destination` in constant memory and gives the byte count.
Result<std::int64_t> copyStream(const Reader& source, const Writer& destination);

/// Reads to the end of the stream, but no more than `limit` bytes.
Result<std::string> readAll(const Reader& source,
                            std::size_t limit = std::numeric_limits<std::size_t>::max());

/// A stream of the given bytes, which must outlive it.
[[nodiscard]] Reader readerOf(std::string_view bytes);

} // namespace tarnwick
