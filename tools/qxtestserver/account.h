#pragma once

#include <mutex>

#include "platform/crypto/signing_key.h"
#include "tools/qxtestserver/settings.h"

namespace tarnwick::testserver {

/// Who may log in, and the key with which the server proves itself. Both outlast a restart.
class Account {
public:
    explicit Account(const Settings& settings) : settings(settings) {}

    /// A paired device with an empty password; or the password, for as long as no device is paired.
    [[nodiscard]] bool admits(std::string_view user, std::string_view password,
                              std::string_view device) const;

    [[nodiscard]] bool isPaired(std::string_view device) const;
    Status pair(std::string_view device);

    Result<SigningKey> pairingKey();

private:
    [[nodiscard]] std::string deviceFile() const;

    const Settings& settings;
    std::mutex writing;
};

} // namespace tarnwick::testserver
