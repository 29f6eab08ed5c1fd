/*
 * Makes Ed25519 keys from seeds, signs and verifies with them, and issues client certificates. An
 * object keeps the seed as its private half, not an OpenSSL key: signing, export and certificates
 * rebuild that key from the seed and free it on return. Both ways to make a key end in `fromSeed`,
 * so the public half is derived from the seed and cannot disagree with it.
 */
#include "platform/crypto/signing_key.h"

#include "platform/crypto/openssl.h"
#include "platform/crypto/random.h"

namespace tarnwick {

using openssl::input;
using openssl::output;

Result<SigningKey> SigningKey::generate() {
    // `fromSeed` makes its own copy, so this one is wiped on return.
    const Secret seed(TRY(randomBytes(seedSize)));
    return fromSeed(seed.view());
}

Result<SigningKey> SigningKey::fromSeed(std::string_view seed) {
    const auto key = openssl::keyFromSeed(seed);
    std::string publicKey(publicKeySize, '\0');
    auto size = publicKey.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), output(publicKey), &size) != 1) {
        return openssl::failure("derive key");
    }
    return SigningKey(Secret::copyOf({seed}), std::move(publicKey));
}

Result<std::string> SigningKey::publicKeyInfo() const {
    // The temporary key lives until the whole expression ends, so the pointer stays valid inside
    // `toDer`, which turns a null one into a failure.
    return openssl::toDer(i2d_PUBKEY, openssl::keyFromSeed(seed()).get());
}

Result<std::string> SigningKey::sign(std::string_view message) const {
    const auto key = openssl::keyFromSeed(seed());
    const openssl::DigestContext context(EVP_MD_CTX_new());
    std::string signature(signatureSize, '\0');
    auto size = signature.size();
    // Ed25519 does its own hashing, so the digest is null and the message goes in whole, in one
    // call. `size` enters as the room in the buffer.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), output(signature), &size, input(message), message.size()) != 1) {
        return openssl::failure("sign");
    }
    return signature;
}

Result<ClientCertificate> SigningKey::clientCertificate(Timestamp notBefore, Timestamp notAfter) const {
    const auto key = openssl::keyFromSeed(seed());
    const openssl::Certificate certificate(X509_new());
    const Owned<X509_EXTENSION, X509_EXTENSION_free> usage(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_ext_key_usage, "clientAuth"));
    X509* fields = certificate.get();
    // The chain stops at the first failure, so a null object is not used. Signing comes last
    // because the signature covers the fields set before it.
    const bool made = key && certificate && usage && X509_set_version(fields, X509_VERSION_3) == 1 &&
                      ASN1_INTEGER_set(X509_get_serialNumber(fields), 1) == 1 &&
                      ASN1_TIME_set(X509_getm_notBefore(fields), notBefore.unixSeconds()) &&
                      ASN1_TIME_set(X509_getm_notAfter(fields), notAfter.unixSeconds()) &&
                      X509_set_pubkey(fields, key.get()) == 1 && X509_add_ext(fields, usage.get(), -1) == 1 &&
                      X509_sign(fields, key.get(), nullptr) > 0;
    if (!made) return openssl::failure("create certificate");
    auto der = TRY(openssl::toDer(i2d_X509, certificate.get()));
    return ClientCertificate{std::move(der), Secret::copyOf({seed()})};
}

bool verifySignature(std::string_view publicKey, std::string_view message, std::string_view signature) {
    const openssl::Key key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, input(publicKey), publicKey.size()));
    const openssl::DigestContext context(EVP_MD_CTX_new());
    // A mismatch gives 0 and other errors may give a negative number, so only 1 counts as valid.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), input(signature), signature.size(), input(message),
                            message.size()) == 1;
}

} // namespace tarnwick
