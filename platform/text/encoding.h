#pragma once

#include <string>
#include <string_view>

#include "platform/base/error.h"

// Errors give a position, never the text: it may be a key.

namespace tarnwick {

/// In lower case.
[[nodiscard]] std::string toHex(std::string_view bytes);

/// Takes either case.
Result<std::string> fromHex(std::string_view text);

/// One of the Base64 forms of RFC 4648.
struct Base64 {
    std::string_view alphabet;
    bool padded;

    [[nodiscard]] std::string encode(std::string_view bytes) const;

    /// Skips carriage returns and line feeds.
    Result<std::string> decode(std::string_view text) const;
};

inline constexpr Base64 base64{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", true};
inline constexpr Base64 base64Unpadded{base64.alphabet, false};
inline constexpr Base64 base64Url{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", false};

/// A key or value of a form-encoded query.
[[nodiscard]] std::string queryEscape(std::string_view text);

} // namespace tarnwick
