#pragma once

#include "access/ftp.h"
#include "platform/crypto/signing_key.h"

// A device file is the identifier in 64 hexadecimal digits, then a sealed message: the device's seed,
// and once it is paired the server's key and the account's scope.

namespace tarnwick::access {

inline constexpr std::size_t deviceIdSize = 64;
inline constexpr std::size_t unpairedDeviceSize = 124;
inline constexpr std::size_t pairedDeviceSize = 188;

/// An opened device file: the key pair that stands for this installation towards one account.
struct device {
    std::string id;
    SigningKey privateKey;
    std::string server; ///< The server's pairing key; empty until the device is paired.

    [[nodiscard]] bool paired() const { return !server.empty(); }

    /// A short-lived certificate, made anew for each connection.
    Result<ClientCertificate> certificate() const;

    /// Sends QXPAIR or QXVERIFY, and gives the server's pairing key once the server has proved that it
    /// holds that key and is the other end of this very TLS session.
    Result<std::string> proof(ftp::ServerConn& conn, std::string_view command, std::string_view user) const;
};

/// Creates an unpaired device file in an existing folder, stores its sealing key and gives its identifier.
Result<std::string> Generate(std::string_view path);

} // namespace tarnwick::access
