#pragma once

#include <string_view>
#include <vector>

namespace tarnwick::ftp {

/// Reads a listing line, which must outlive it, field by field. Only the blank separates fields.
class scanner {
public:
    explicit scanner(std::string_view line) : rest(line) {}

    /// The next field, and the one blank that ends it; empty at the end of the line.
    std::string_view Next();

    /// Up to `count` fields.
    std::vector<std::string_view> NextFields(std::size_t count);

    [[nodiscard]] std::string_view Remaining() const { return rest; }

private:
    std::string_view rest;
};

[[nodiscard]] inline scanner newScanner(std::string_view line) {
    return scanner(line);
}

} // namespace tarnwick::ftp
