#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

// Between the bytes of names and paths and the texts that widgets show.

namespace tarnwick::desktop {

/// Each byte that is not valid UTF-8, and each character that would reorder or hide its neighbours, gets
/// a stand-in: a lone surrogate, which is drawn as a mark and which `toBytes` turns back. So no name can
/// pass for another by such means, and any name survives a stay in a text entry.
[[nodiscard]] QString toDisplay(std::string_view bytes);
[[nodiscard]] std::string toBytes(const QString& shown);

/// Swap those characters alone with their stand-ins, in text that comes from or goes to other programs.
[[nodiscard]] QString withStandIns(QString text);
[[nodiscard]] QString withControls(QString text);

/// A text as it is drawn on one line, where a dot stands for each line break.
[[nodiscard]] QString asOneLine(QString text);

/// A byte count with its unit, such as "1.5 KiB".
[[nodiscard]] std::string size(std::int64_t bytes);

} // namespace tarnwick::desktop
