/*
 * Decides logins from the settings and from one file in the state folder that holds the paired
 * device. The existence of that file is what retires the password, so nothing about pairing is
 * kept in memory.
 */
#include "tools/qxtestserver/account.h"

#include "platform/crypto/hash.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"

namespace tarnwick::testserver {

bool Account::admits(std::string_view user, std::string_view password, std::string_view device) const {
    if (user != settings.user) return false;
    if (password.empty()) return isPaired(device);
    // Digests are compared, so that the time taken says nothing of the password.
    const auto offered = sha256(password);
    // A failed hash of the configured password becomes an empty string, which equals no digest.
    return offered && sha256(settings.password).value_or("") == *offered && isAbsent(statusOf(deviceFile()));
}

bool Account::isPaired(std::string_view device) const {
    return !device.empty() && readFile(deviceFile()) == device;
}

Status Account::pair(std::string_view device) {
    return createFile(deviceFile(), device);
}

Result<SigningKey> Account::pairingKey() {
    // Without the lock two sessions could both find the file absent and each make a key.
    const std::scoped_lock lock(writing);
    const auto file = path::join(settings.stateFolder, "pairing.key");
    if (isAbsent(statusOf(file))) TRY(createFile(file, TRY(SigningKey::generate()).seed()));
    // Read back even when just created, so the first call and later ones use the same stored key.
    return SigningKey::fromSeed(Secret(TRY(readFile(file))).view());
}

std::string Account::deviceFile() const {
    return path::join(settings.stateFolder, "paired-" + queryEscape(settings.user));
}

} // namespace tarnwick::testserver
