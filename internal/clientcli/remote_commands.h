#pragma once

#include "internal/clientcli/invocation.h"

namespace tarnwick::clientcli {

/// Runs a command that reaches the server, under the invocation's one deadline.
Status runRemoteCommand(const Invocation& call);

} // namespace tarnwick::clientcli
