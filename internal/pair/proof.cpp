/*
 * Derives bytes from a TLS session's keying material, with the user and the device as context.
 */
#include "internal/pair/proof.h"

#include <fmt/core.h>

namespace tarnwick::pair {

Result<std::string> Binding(std::string_view user, std::string_view deviceId, const TlsStream& tls) {
    constexpr std::size_t length = 32;
    // The NUL keeps the pairs apart: without it, "ab" with "c" and "a" with "bc" would give the
    // same context.
    return tls.exportKeyingMaterial(TARNWICK_PROOF_LABEL, fmt::format("{}{}{}", user, '\0', deviceId),
                                    length);
}

} // namespace tarnwick::pair
