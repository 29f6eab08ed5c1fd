#pragma once

#include <chrono>
#include <stop_token>

#include "platform/base/error.h"

namespace tarnwick {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;
using Duration = std::chrono::nanoseconds;
using Deadline = Clock::time_point;

inline constexpr Deadline noDeadline = Deadline::max();

/// Now plus `timeout`, without overflow however large or negative it is.
[[nodiscard]] Deadline deadlineAfter(Duration timeout);

[[nodiscard]] Error deadlineExceeded();

/// The deadline and the cancellation of one operation; a cheap value that any thread may read.
/// Whoever may cancel the operation keeps the `std::stop_source` behind its token.
struct Context {
    Deadline deadline = noDeadline;
    std::stop_token cancellation{};

    [[nodiscard]] static Context withTimeout(Duration timeout, std::stop_token cancellation = {});

    /// This context, ending after `timeout` at the latest.
    [[nodiscard]] Context limitedTo(Duration timeout) const;

    [[nodiscard]] bool cancelled() const { return cancellation.stop_requested(); }

    /// Fails with "operation canceled" or "deadline exceeded" once the operation should stop.
    Status check() const;
};

} // namespace tarnwick
