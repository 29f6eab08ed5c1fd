#pragma once

#include "ftp/entry.h"

// The readers of listing lines. All times are taken as UTC.

namespace tarnwick::ftp {

/// Why a line could not be read; reachable in an `Error` through `is`.
enum class ListFault : std::uint8_t { unsupportedLine, unsupportedDate, unknownEntryType };

using LineParser = Result<Entry> (*)(std::string_view line, Timestamp now);

/// Tries the four forms below in order, until one recognises the line.
Result<Entry> parseListLine(std::string_view line, Timestamp now);

/// The facts of MLSD and MLST.
Result<Entry> parseRFC3659ListLine(std::string_view line, Timestamp now);

/// The long form of ls, and two variants of it.
Result<Entry> parseLsListLine(std::string_view line, Timestamp now);

/// The form of the DOS DIR command.
Result<Entry> parseDirListLine(std::string_view line, Timestamp now);

/// The long form of ls with a link count of 0.
Result<Entry> parseHostedFTPLine(std::string_view line, Timestamp now);

/// Adds the facts of one more line to an entry; all its lines must name the same path.
Status parseNextRFC3659ListLine(std::string_view line, Entry& entry);

} // namespace tarnwick::ftp
