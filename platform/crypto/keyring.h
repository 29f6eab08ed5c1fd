#pragma once

#include "platform/base/error.h"
#include "platform/crypto/secret.h"

/// The desktop keyring: the Secret Service on the session bus. Calls block until it answers.
namespace tarnwick::keyring {

/// `secret` is text, without NUL.
Status store(const std::string& service, const std::string& account, const Secret& secret);

/// A missing entry is an error.
Result<Secret> fetch(const std::string& service, const std::string& account);

} // namespace tarnwick::keyring
