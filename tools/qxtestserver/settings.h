#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::testserver {

enum class TlsVersion : std::uint8_t { tls11, tls12, tls13 };

/// How a certificate for a test is to be made.
struct CertificateRequest {
    std::string commonName = "localhost";
    std::string alternativeNames = "DNS:localhost,IP:127.0.0.1"; ///< Empty for none.
    bool expired = false;
};

/// What is fixed when a server starts. It serves one account.
struct Settings {
    std::string root{};        ///< The folder that it serves, and never leaves.
    std::string stateFolder{}; ///< Where its keys, its certificate and the paired devices are kept.
    std::string user{};
    std::string password{}; ///< Works until a device is paired.
    std::uint16_t port = 0; ///< On 127.0.0.1; 0 takes a free one.

    std::vector<std::string> withheldFeatures{}; ///< Names that FEAT leaves out.
    CertificateRequest certificate{};            ///< Used when the state folder holds none yet.
    TlsVersion newestTls = TlsVersion::tls13;
    bool extendedMasterSecret = true;
    bool nagle = false;
    int dataReceiveBuffer = 0; ///< A small one makes a slow reader look like a slow link.
};

} // namespace tarnwick::testserver
