#pragma once

#include "platform/net/address.h"

// Where a data connection goes, as the replies to EPSV and PASV tell it. Ports are not checked for
// range: an impossible one fails at the dial.

namespace tarnwick::ftp {

Result<int> parseEPSV(std::string_view text);

Result<HostPort> parsePASV(std::string_view text);

/// Whether an announced address cannot be the server's own, judging by the control connection's.
[[nodiscard]] bool isBogusDataIP(const IpAddress& control, const IpAddress& data);

} // namespace tarnwick::ftp
