#pragma once

#include "platform/base/error.h"
#include "platform/crypto/secret.h"

// Where a device's sealing key lives: in the folder that TARNWICK_KEY_DIR names, else in the keyring.

namespace tarnwick::access {

Status storeSecret(const std::string& id, const Secret& text);
Result<Secret> loadSecret(const std::string& id);

} // namespace tarnwick::access
