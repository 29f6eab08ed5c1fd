/*
 * Computes SHA-256 through OpenSSL and CRC-32C through ISA-L, piece by piece. `Sha256` keeps a
 * failure in `healthy`, so its constructor and `add` report nothing and `finish` gives the error.
 */
#include "platform/crypto/hash.h"

#include <limits>

#include <isa-l/crc.h>

#include "platform/crypto/openssl.h"

namespace tarnwick {

Sha256::Sha256()
    : context(EVP_MD_CTX_new(), EVP_MD_CTX_free),
      healthy(context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1) {}

void Sha256::add(std::string_view bytes) {
    // After a failure further bytes are skipped, which also keeps a null context from being used.
    healthy = healthy && EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1;
}

Result<std::string> Sha256::finish() {
    std::string digest(size, '\0');
    if (!healthy || EVP_DigestFinal_ex(context.get(), openssl::output(digest), nullptr) != 1) {
        return openssl::failure("sha256");
    }
    return digest;
}

Result<std::string> sha256(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

void Crc32c::add(std::string_view bytes) {
    while (!bytes.empty()) {
        // The library takes the length as an int, so longer input is split. Carrying `state` from
        // piece to piece gives the same checksum as a single pass.
        const auto piece = bytes.substr(0, std::numeric_limits<int>::max());
        // The library only reads the bytes, whatever its signature says.
        state = crc32_iscsi(const_cast<unsigned char*>(openssl::input(piece)), static_cast<int>(piece.size()),
                            state);
        bytes.remove_prefix(piece.size());
    }
}

} // namespace tarnwick
