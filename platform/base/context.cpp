/*
 * Turns timeouts into points on the steady clock and tests them, together with cancellation,
 * whenever `check` is called.
 */
#include "platform/base/context.h"

#include <algorithm>

namespace tarnwick {

Deadline deadlineAfter(Duration timeout) {
    const auto now = Clock::now();
    // The clamp works on the timeout before the addition: -5s becomes zero and so ends at once,
    // while the largest duration is cut to end exactly at `noDeadline`.
    return now + std::clamp(timeout, Duration::zero(), noDeadline - now);
}

Error deadlineExceeded() {
    return {"deadline exceeded", std::errc::timed_out};
}

Context Context::withTimeout(Duration timeout, std::stop_token cancellation) {
    return {deadlineAfter(timeout), std::move(cancellation)};
}

Context Context::limitedTo(Duration timeout) const {
    return {std::min(deadline, deadlineAfter(timeout)), cancellation};
}

Status Context::check() const {
    // Tested first, so cancellation is what gets reported when the deadline has passed as well.
    if (cancelled()) return fail(std::errc::operation_canceled);
    if (Clock::now() >= deadline) return fail(deadlineExceeded());
    return {};
}

} // namespace tarnwick
