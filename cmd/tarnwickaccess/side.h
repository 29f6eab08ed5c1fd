#pragma once

#include <cstdint>

namespace tarnwick::desktop {

/// A pane's place, and the direction of a transfer that starts from it: up from local, down from remote.
enum Side : std::uint8_t { localSide, remoteSide };

} // namespace tarnwick::desktop
