#pragma once

#include <poll.h>

#include <cerrno>
#include <span>
#include <utility>

#include "platform/base/context.h"

namespace tarnwick {

/// The sole owner of one file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number(number) {}
    Descriptor(Descriptor&& other) noexcept : number(std::exchange(other.number, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    [[nodiscard]] int get() const { return number; }
    explicit operator bool() const { return number >= 0; }

    /// Lets go of it, once something else has taken it over.
    void release() { number = -1; }

    /// Closes it now, for callers that care how that went. Closing again does nothing.
    Status close(std::string_view subject);

private:
    int number = -1;
};

/// Makes a system call again for as long as a signal interrupts it.
template <class Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

/// Waits until one of the descriptors has an event, or fails with "deadline exceeded".
Status awaitEvents(std::span<pollfd> watched, Deadline deadline);

} // namespace tarnwick
