#pragma once

#include "platform/net/tls_stream.h"

namespace tarnwick::pair {

/// The 32 bytes that a server signs to prove itself. Both ends of one TLS session derive the same ones
/// for a user and a device, and no other session does, so a proof cannot be replayed or relayed.
Result<std::string> Binding(std::string_view user, std::string_view deviceId, const TlsStream& tls);

} // namespace tarnwick::pair
