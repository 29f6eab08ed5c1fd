#pragma once

#include "platform/crypto/secret.h"
#include "platform/text/date.h"

namespace tarnwick {

/// A certificate in DER form, with the seed of the Ed25519 key that it is made for.
struct ClientCertificate {
    std::string der;
    Secret seed;
};

/// An Ed25519 key pair, whose private half is wiped with it.
class SigningKey {
public:
    static constexpr std::size_t seedSize = 32;
    static constexpr std::size_t publicKeySize = 32;
    static constexpr std::size_t signatureSize = 64;

    static Result<SigningKey> generate();
    static Result<SigningKey> fromSeed(std::string_view seed);

    [[nodiscard]] std::string_view seed() const { return privateHalf.view(); }
    [[nodiscard]] const std::string& publicKey() const { return publicHalf; }

    /// The public key as DER SubjectPublicKeyInfo.
    Result<std::string> publicKeyInfo() const;

    Result<std::string> sign(std::string_view message) const;

    /// A self-signed certificate for client authentication only, with serial number 1 and no names.
    Result<ClientCertificate> clientCertificate(Timestamp notBefore, Timestamp notAfter) const;

private:
    SigningKey(Secret seed, std::string publicKey)
        : privateHalf(std::move(seed)), publicHalf(std::move(publicKey)) {}

    Secret privateHalf;
    std::string publicHalf;
};

/// Whether `signature` is the pure Ed25519 signature of `message` by `publicKey`.
[[nodiscard]] bool verifySignature(std::string_view publicKey, std::string_view message,
                                   std::string_view signature);

} // namespace tarnwick
