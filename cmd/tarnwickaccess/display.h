#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

// Between the bytes of names and paths and the texts that widgets show.

namespace tarnwick::desktop {

/// Each byte that is not valid UTF-8 becomes a lone surrogate, which `toBytes` turns back into that
/// byte. So any name survives a stay in a text entry.
[[nodiscard]] QString toDisplay(std::string_view bytes);
[[nodiscard]] std::string toBytes(const QString& text);

/// A byte count with its unit, such as "1.5 KiB".
[[nodiscard]] std::string size(std::int64_t bytes);

} // namespace tarnwick::desktop
