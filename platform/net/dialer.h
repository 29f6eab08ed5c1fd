#pragma once

#include "platform/net/socket.h"

namespace tarnwick {

/// The settings with which TCP connections are opened.
struct Dialer {
    Duration timeout = Duration::max();

    /// Connects to "host:port", trying each of the name's addresses in turn. The context and the
    /// timeout bound the look-up and the connecting, and have no hold on the connection afterwards.
    Result<Socket> dial(const Context& ctx, std::string_view address) const;
};

} // namespace tarnwick
