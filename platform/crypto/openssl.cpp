#include "platform/crypto/openssl.h"

#include <fmt/core.h>
#include <openssl/err.h>

#include "platform/text/text.h"

namespace tarnwick::openssl {
namespace {

/// Before any other use: the library is not to be torn down at exit, under a thread that may still be ending.
[[maybe_unused]] const int leftStanding = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);

} // namespace

std::string takeReason() {
    const char* reason = ERR_reason_error_string(ERR_peek_error());
    ERR_clear_error();
    return reason ? toLower(reason) : "unknown error";
}

std::unexpected<Error> failure(std::string_view operation) {
    return fail(fmt::format("{}: {}", operation, takeReason()));
}

Key keyFromSeed(std::string_view seed) {
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, input(seed), seed.size()));
}

} // namespace tarnwick::openssl
