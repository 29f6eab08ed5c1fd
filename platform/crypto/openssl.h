#pragma once

// What the sources that call OpenSSL share. No other header includes this one.

#include <span>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "platform/base/error.h"
#include "platform/base/owned.h"

namespace tarnwick::openssl {

using Bio = Owned<BIO, BIO_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;
using DigestContext = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;

[[nodiscard]] inline const unsigned char* input(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

[[nodiscard]] inline unsigned char* output(std::span<char> bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// The reason of this thread's first queued OpenSSL error; empties the queue.
[[nodiscard]] std::string takeReason();

/// The failure of the OpenSSL call just made, as "operation: reason".
[[nodiscard]] std::unexpected<Error> failure(std::string_view operation);

/// The Ed25519 key pair that grows from a seed; null when that fails.
[[nodiscard]] Key keyFromSeed(std::string_view seed);

/// The DER form of an object, by its i2d function.
template <class T>
Result<std::string> toDer(int (*encode)(const T*, unsigned char**), const T* object) {
    const int length = object ? encode(object, nullptr) : 0;
    if (length <= 0) return failure("encode");
    std::string der(static_cast<std::size_t>(length), '\0');
    auto* cursor = output(der);
    encode(object, &cursor);
    return der;
}

} // namespace tarnwick::openssl
