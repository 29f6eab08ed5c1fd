#pragma once

#include <string>

#include "platform/base/error.h"

namespace tarnwick {

/// Bytes from the cryptographic random source.
Result<std::string> randomBytes(std::size_t count);

/// 26 random characters of the base32 alphabet: 130 bits, for names that must not collide.
Result<std::string> randomText();

} // namespace tarnwick
