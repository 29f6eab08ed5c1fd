/*
 * Closes file descriptors exactly once and waits on them with poll. Assignment passes the old
 * descriptor to a temporary that closes it, and assigning an object to itself changes nothing.
 */
#include "platform/os/descriptor.h"

#include <unistd.h>

#include <algorithm>

namespace tarnwick {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    Descriptor taken(std::move(other));
    std::swap(number, taken.number);
    return *this;
}

Descriptor::~Descriptor() {
    if (number >= 0) ::close(number);
}

Status Descriptor::close(std::string_view subject) {
    // `number` is cleared before the call, so that the destructor does not close the same number
    // again after a failure.
    if (number >= 0 && ::close(std::exchange(number, -1)) != 0) return failedCall("close", subject);
    return {};
}

Status awaitEvents(std::span<pollfd> watched, Deadline deadline) {
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        // Rounded up, since 0.3 ms left would become 0 and poll would spin; capped at an hour to
        // fit poll's int.
        const auto slice =
            std::chrono::ceil<std::chrono::milliseconds>(std::min<Duration>(deadline - now, 1h));
        const int ready = poll(watched.data(), watched.size(), static_cast<int>(slice.count()));
        if (ready > 0) return {};
        if (ready < 0 && errno != EINTR) return fail(Error::ofLastCall());
    }
    return fail(deadlineExceeded());
}

} // namespace tarnwick
