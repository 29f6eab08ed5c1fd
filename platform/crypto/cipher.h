#pragma once

#include "platform/base/error.h"
#include "platform/crypto/secret.h"

namespace tarnwick {

/// AES-GCM with random nonces, holding its key. A sealed message is nonce, ciphertext and tag.
class Cipher {
public:
    static constexpr std::size_t nonceSize = 12;
    static constexpr std::size_t tagSize = 16;

    /// The key has 16, 24 or 32 bytes.
    static Result<Cipher> create(std::string_view key);

    Result<std::string> seal(std::string_view plaintext, std::string_view additionalData) const;

    /// Fails unless key, message and additional data are all as they were at the sealing.
    Result<Secret> open(std::string_view sealed, std::string_view additionalData) const;

private:
    explicit Cipher(Secret key) : key(std::move(key)) {}

    Secret key;
};

} // namespace tarnwick
