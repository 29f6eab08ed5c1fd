#pragma once

#include <string_view>

namespace tarnwick::desktop {

/// Where the server's administration tunnel ends on this machine.
inline constexpr std::string_view adminPage = "http://127.0.0.1:3000/";

} // namespace tarnwick::desktop
