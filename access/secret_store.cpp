#include "access/secret_store.h"

#include "access/key.h"
#include "platform/crypto/keyring.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/text/path.h"

namespace tarnwick::access {
namespace {

constexpr const char* keyringService = "TarnwickAccess";

bool isDeviceId(std::string_view id) {
    return id.size() == deviceIdSize && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

/// The key file of a device, or an empty path when the keyring is to be used.
Result<std::string> secretPath(const std::string& id) {
    const auto named = environment("TARNWICK_KEY_DIR");
    if (named.empty()) return "";
    // Cleaned first: a trailing slash would make the examination follow a link.
    const auto folder = path::clean(named);
    const auto status = linkStatusOf(folder);
    if (!folder.starts_with('/') || !status || !status->isFolder() || !status->isPrivate() ||
        !isDeviceId(id)) {
        return fail(std::errc::permission_denied);
    }
    return path::join(folder, id + ".key");
}

} // namespace

Status storeSecret(const std::string& id, const Secret& text) {
    const auto keyFile = TRY(secretPath(id));
    if (keyFile.empty()) return keyring::store(keyringService, id, text);
    TRY(createFile(keyFile, text.view()));
    return syncFolder(path::parent(keyFile));
}

Result<Secret> loadSecret(const std::string& id) {
    const auto keyFile = TRY(secretPath(id));
    if (keyFile.empty()) return keyring::fetch(keyringService, id);
    const auto status = linkStatusOf(keyFile);
    if (!status || !status->isRegular() || !status->isPrivate()) return fail(std::errc::permission_denied);
    return Secret(TRY(readFile(keyFile)));
}

} // namespace tarnwick::access
