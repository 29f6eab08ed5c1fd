#pragma once

#include <string>

#include "tools/qxtestserver/server_tls.h"

// Tight loops straight on OpenSSL, with read-ahead and large buffers. They stand for the machine's limit.

namespace tarnwick::bench {

/// Copies a file through one bare TLS stream on loopback, each end on a thread of its own.
void bareTlsCopy(const testserver::CertificateFiles& tls, const std::string& from, const std::string& to,
                 bool flush);

void bareSha256(const std::string& path);

} // namespace tarnwick::bench
