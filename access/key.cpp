/*
 * Creates, opens and re-seals the device file, and computes the scope that ties it to one account.
 * The file's identifier is the hash of the device's public key and also the name under which the
 * sealing key lies in the secret store, so file and store entry are useless without each other.
 * `Generate` writes an unpaired file, `savePair` replaces it with one that also holds the server's
 * key and the scope, and `loadDevice` opens either kind.
 */
#include "access/key.h"

#include <fmt/core.h>

#include "access/names.h"
#include "access/secret_store.h"
#include "platform/crypto/cipher.h"
#include "platform/crypto/hash.h"
#include "platform/crypto/random.h"
#include "platform/net/address.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::access {
namespace {

// Part of the hashed scope. Changing it, or the format in `scope`, changes the hashes, and device
// files paired before would be refused.
constexpr std::string_view scopeLabel = "QX-scope-v1";
constexpr std::size_t sealingKeySize = 32;
// Twelve bytes of the hash become 24 hexadecimal digits in the default file name.
constexpr std::size_t scopeBytesInName = 12;

Result<Cipher> box(const Secret& key) {
    return Cipher::create(key.view());
}

Result<Cipher> deviceBox(const std::string& id) {
    const auto text = TRY(loadSecret(id));
    return box(Secret(TRY(base64.decode(text.view()))));
}

// The identifier stays readable in front because `loadDevice` needs it to find the key. It also
// goes into the sealing, so opening must pass the same one.
Result<std::string> deviceFile(const Cipher& cipher, const std::string& id, std::string_view plaintext) {
    const auto sealed = TRY(cipher.seal(plaintext, id));
    return id + sealed;
}

} // namespace

Result<std::string> Generate(std::string_view path) {
    const auto key = TRY(SigningKey::generate());
    const auto keyInfo = TRY(key.publicKeyInfo());
    auto id = toHex(TRY(sha256(keyInfo)));
    const Secret sealingKey(TRY(randomBytes(sealingKeySize)));
    const auto cipher = TRY(box(sealingKey));
    const auto content = TRY(deviceFile(cipher, id, key.seed()));

    TRY(createFile(path, content));
    // The file exists before its key is stored. If storing fails, the file is removed again, since
    // nothing could open it; the storage error is returned even if the removal fails as well.
    if (const auto stored = storeSecret(id, Secret(base64.encode(sealingKey.view()))); !stored) {
        std::ignore = removeFile(path);
        return fail(stored.error());
    }
    return id;
}

// Gives a value of full hash length even on failure, together with the error. `DefaultDevice` can
// thus form a name while the address is still unusable, whereas `loadDevice` and `savePair` insist
// on success.
Partial<std::string> FTPAccount::scope() const {
    const std::string zeros(Sha256::size, '\0');
    const auto server = address(Address, defaultPort);
    if (!server) return {zeros, fail(server.error())};

    const auto halves = HostPort::split(server->dialable);
    auto normal = halves.value_or(HostPort{});
    normal.host = toLower(normal.host);
    // Lowercasing the host and filling in the port make "Host" and "host:21" the same scope; the
    // user name keeps its case. The zero bytes between the fields keep text from moving from one
    // field to the next without changing the hash.
    const auto hash = sha256(fmt::format("{1}{0}{2}{0}{3}", '\0', scopeLabel, normal.text(), User));
    return {hash.value_or(zeros), joined({withoutValue(halves), withoutValue(hash)})};
}

std::string FTPAccount::DefaultDevice(std::string_view folder) const {
    return path::join(folder, fmt::format("device-{}.qxk", toHex(scope().value.substr(0, scopeBytesInName))));
}

Result<device> FTPAccount::loadDevice() const {
    const auto content = TRY(readFile(Identity, pairedDeviceSize + 1));
    // The two sizes differ by 64 bytes: the server's key and the 32-byte scope hash that pairing
    // adds.
    if (content.size() != unpairedDeviceSize && content.size() != pairedDeviceSize) {
        return fail("invalid device file");
    }
    auto id = content.substr(0, deviceIdSize);
    const auto cipher = TRY(deviceBox(id));
    const auto plaintext = TRY(cipher.open(content.substr(deviceIdSize), id));
    auto key = TRY(SigningKey::fromSeed(plaintext.view().substr(0, SigningKey::seedSize)));

    // What follows the seed is empty in an unpaired file; otherwise it is the server's key, then
    // the scope. A scope that differs from this account's refuses the file, so a pairing cannot be
    // carried to another server or user.
    const auto pairing = plaintext.view().substr(SigningKey::seedSize);
    if (!pairing.empty()) {
        const auto ours = scope();
        if (!ours || ours.value != pairing.substr(SigningKey::publicKeySize)) {
            return fail("device belongs to a different server or user");
        }
    }
    return device{std::move(id), std::move(key), std::string(pairing.substr(0, SigningKey::publicKeySize))};
}

Status FTPAccount::savePair(const device& unpaired, std::string_view serverKey) const {
    const auto scopeHash = TRY(scope());
    const auto cipher = TRY(deviceBox(unpaired.id));
    // The order of seed, server key and scope must match the way `loadDevice` cuts the plaintext.
    const auto plaintext = Secret::copyOf({unpaired.privateKey.seed(), serverKey, scopeHash});
    const auto content = TRY(deviceFile(cipher, unpaired.id, plaintext.view()));
    // The server is about to retire the password, so a power cut must not bring the unpaired file back.
    // Flushing beforehand too makes a folder that cannot be flushed fail while nothing has changed.
    TRY(syncFolder(path::holder(Identity)));
    TRY(replaceFile(Identity, ".device-", content));
    TRY(syncFolder(path::holder(Identity)));

    // Reads the file back through the normal path, which tests the stored key, the sealing and the
    // scope together. The old file is already replaced by then, so a failure here does not restore
    // it.
    const auto saved = loadDevice();
    if (!saved || saved->server != serverKey) return fail("cannot verify saved device");
    return {};
}

} // namespace tarnwick::access
