/*
 * Gives a device short-lived client certificates and pairs it with a server. Pairing creates the
 * device file if it is absent, connects, checks the server's signature over a binding of user,
 * device id and TLS data, saves the server's key and then commits.
 */
#include "access/key.h"
#include "ftp/ftp.h"
#include "internal/pair/proof.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"

namespace tarnwick::access {

Result<ClientCertificate> device::certificate() const {
    const auto now = Timestamp::now().seconds;
    // At 12:00 the certificate runs from 11:59 to 13:00, so a server clock slightly behind ours
    // still accepts it.
    return privateKey.clientCertificate({now - 1min}, {now + 1h});
}

Result<std::string> device::proof(ftp::ServerConn& conn, std::string_view command,
                                  std::string_view user) const {
    const auto reply = TRY(conn.DeviceCommand(command));
    const auto payload = base64Unpadded.decode(reply.text);
    // The exact length is checked first because the payload is cut by position: the key, then the
    // signature.
    if (!payload || payload->size() != SigningKey::publicKeySize + SigningKey::signatureSize) {
        return fail("invalid pairing response");
    }
    auto serverKey = payload->substr(0, SigningKey::publicKeySize);
    const auto signature = payload->substr(SigningKey::publicKeySize);
    // An unpaired device has no saved key to compare with.
    if (paired() && serverKey != server) return fail("server pairing key changed");

    const auto binding = pair::Binding(user, id, *reply.tls);
    if (!binding || !verifySignature(serverKey, *binding, signature)) return fail("server proof rejected");
    return serverKey;
}

Status FTPAccount::Pair(const Context& ctx) const {
    if (User.empty() || Identity.empty()) return fail("enter a username and device path");
    if (isAbsent(linkStatusOf(Identity))) {
        if (Password.empty()) return fail("enter the initial password");
        TRY(createFolders(path::holder(Identity)));
        TRY(Generate(Identity));
    }
    const auto identity = TRY(loadDevice());
    const auto conn = TRY(connect(ctx));
    // Tested only after connecting, so pairing again still reports a connection that fails.
    if (identity.paired()) return {};

    // Saved before it is confirmed, since the confirmation retires the password.
    const auto serverKey = TRY(identity.proof(*conn, "QXPAIR", User));
    TRY(savePair(identity, serverKey));
    if (!conn->DeviceCommand("QXCOMMIT")) {
        return fail("pairing not confirmed; reconnect with device, or use a new device file if password is "
                    "still active");
    }
    return {};
}

} // namespace tarnwick::access
