#pragma once

#include <string>
#include <string_view>

/// Slash-separated paths, local and remote alike, treated as text alone: nothing is looked up.
namespace tarnwick::path {

/// The shortest equal path: single slashes, no "." elements, ".." applied (and dropped at the root),
/// no trailing slash; "." when nothing is left.
[[nodiscard]] std::string clean(std::string_view path);

/// Both parts with one slash between them, cleaned. Empty parts are skipped; two give an empty path.
[[nodiscard]] std::string join(std::string_view first, std::string_view second);

/// Everything before the last element, cleaned.
[[nodiscard]] std::string parent(std::string_view path);

/// Like `parent` and `join`, but without cleaning: on a local disk, "link/.." is not ".".
[[nodiscard]] std::string_view holder(std::string_view path);
[[nodiscard]] std::string below(std::string_view folder, std::string_view name);

/// The last element, trailing slashes aside; "/" for slashes alone and "." for an empty path.
[[nodiscard]] std::string_view base(std::string_view path);

/// Whether a name stands for one entry of a folder: not empty, "." or "..", and without a slash.
[[nodiscard]] bool isElement(std::string_view name);

} // namespace tarnwick::path
