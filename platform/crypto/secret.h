#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

/// The sole owner of key material, which it overwrites with zeros when it lets go of it.
class Secret {
public:
    /// Takes over the bytes and wipes what they leave behind.
    explicit Secret(std::string&& bytes) noexcept;

    /// A copy of the pieces, one after the other.
    [[nodiscard]] static Secret copyOf(std::initializer_list<std::string_view> pieces);

    Secret(Secret&& other) noexcept : Secret(std::move(other.bytes)) {}
    Secret& operator=(Secret&&) = delete;
    ~Secret();

    [[nodiscard]] std::string_view view() const { return bytes; }
    [[nodiscard]] const char* terminated() const { return bytes.c_str(); }
    [[nodiscard]] std::span<char> buffer() { return bytes; }

private:
    std::string bytes;
};

} // namespace tarnwick
