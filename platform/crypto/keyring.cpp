/*
 * Keeps secrets in the desktop's keyring through libsecret, under a service and an account.
 * `store` and `fetch` must use the same schema and attributes, or the one would not find what the
 * other saved. Both calls block until the keyring has answered.
 */
#include "platform/crypto/keyring.h"

#include <fmt/core.h>
#include <libsecret/secret.h>

#include "platform/base/owned.h"
#include "platform/text/text.h"

namespace tarnwick::keyring {
namespace {

// These names are saved with each secret, so changing one would leave secrets stored earlier out
// of reach.
constexpr const char* serviceAttribute = "service";
constexpr const char* accountAttribute = "username";

Owned<SecretSchema, secret_schema_unref> schema() {
    // The flag makes a lookup go by the attributes alone, so it also finds items saved under
    // another schema name. The null ends the variable argument list.
    return Owned<SecretSchema, secret_schema_unref>(secret_schema_new(
        "org.freedesktop.Secret.Generic", SECRET_SCHEMA_DONT_MATCH_NAME, serviceAttribute,
        SECRET_SCHEMA_ATTRIBUTE_STRING, accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr));
}

/// Takes over the library's error, if it gave one.
std::unexpected<Error> failure(GError* raised, std::string_view otherwise) {
    // Owned from the start, so the error is freed on return, after its message has been copied
    // into the text.
    const Owned<GError, g_error_free> error(raised);
    if (!error) return fail(fmt::format("keyring: {}", otherwise));
    return fail(fmt::format("keyring unavailable: {}", error->message));
}

} // namespace

Status store(const std::string& service, const std::string& account, const Secret& secret) {
    // Only a description for people who browse the keyring; lookups do not use it.
    const auto label = fmt::format("{} {}", service, account);
    GError* error = nullptr;
    if (!secret_password_store_sync(schema().get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                    secret.terminated(), nullptr, &error, serviceAttribute, service.c_str(),
                                    accountAttribute, account.c_str(), nullptr)) {
        return failure(error, "secret not stored");
    }
    return {};
}

Result<Secret> fetch(const std::string& service, const std::string& account) {
    constexpr std::string_view missing = "secret not found";
    // The bus carries only UTF-8, so nothing can have been stored under any other name.
    if (!isValidUtf8(account) || account.contains('\0')) return failure(nullptr, missing);
    GError* error = nullptr;
    // This release function clears the password's memory before it frees it.
    const Owned<gchar, secret_password_free> found(
        secret_password_lookup_sync(schema().get(), nullptr, &error, serviceAttribute, service.c_str(),
                                    accountAttribute, account.c_str(), nullptr));
    // The library gives null both for a missing secret and for a failed lookup; only the latter
    // sets `error`, and `failure` words the two differently.
    if (!found) return failure(error, missing);
    return Secret::copyOf({found.get()});
}

} // namespace tarnwick::keyring
