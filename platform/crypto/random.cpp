/*
 * Draws bytes from OpenSSL's generator and, for text, maps them onto a 32-letter alphabet.
 */
#include "platform/crypto/random.h"

#include <openssl/rand.h>

#include "platform/crypto/openssl.h"

namespace tarnwick {

Result<std::string> randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(openssl::output(bytes), static_cast<int>(count)) != 1) return openssl::failure("random");
    return bytes;
}

Result<std::string> randomText() {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    auto text = TRY(randomBytes(26));
    // 256 is a multiple of 32, so no letter is favoured; byte 255 gives index 31, '7'.
    for (char& byte : text) byte = alphabet[static_cast<unsigned char>(byte) % alphabet.size()];
    return text;
}

} // namespace tarnwick
