#include "platform/text/path.h"

#include <fmt/format.h>

#include "platform/text/text.h"

namespace tarnwick::path {

std::string clean(std::string_view path) {
    const bool rooted = path.starts_with('/');
    std::vector<std::string_view> kept;
    for (const auto element : split(path, '/')) {
        if (element.empty() || element == ".") continue;
        if (element == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (element != ".." || !rooted) {
            kept.push_back(element);
        }
    }
    if (kept.empty() && !rooted) return ".";
    return fmt::format("{}{}", rooted ? "/" : "", fmt::join(kept, "/"));
}

std::string join(std::string_view first, std::string_view second) {
    if (first.empty()) return second.empty() ? std::string() : clean(second);
    return clean(fmt::format("{}/{}", first, second));
}

std::string parent(std::string_view path) {
    return clean(holder(path));
}

std::string_view holder(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string below(std::string_view folder, std::string_view name) {
    if (folder == ".") return std::string(name);
    return fmt::format("{}{}{}", folder, folder.ends_with('/') ? "" : "/", name);
}

std::string_view base(std::string_view path) {
    if (path.empty()) return ".";
    path = trimRight(path, "/");
    if (path.empty()) return "/";
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isElement(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !name.contains('/');
}

} // namespace tarnwick::path
