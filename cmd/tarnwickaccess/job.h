#pragma once

#include <optional>

#include "access/ftp.h"
#include "cmd/tarnwickaccess/side.h"

namespace tarnwick::desktop {

/// One queued transfer. It keeps the account of the moment when it was queued, also for a retry.
struct job {
    access::FTPAccount a;
    std::string local;
    std::string remote;
    Side dir; ///< The side that holds the source.
    int epoch;
    std::int64_t serial; ///< Tells it from an equal job, wherever the two stand in the queue.
};

/// One progress report of the access core.
struct Report {
    std::string event;
    std::int64_t done;
    std::int64_t total;
    Clock::time_point time = Clock::now();
};

/// One run of a job; a job that is paused and started again has a new one.
struct Run {
    job work;
    std::optional<Report> first{};   ///< The first "Transferring", which the rate is measured from.
    std::optional<Report> unshown{}; ///< The latest "Transferring", until the window has caught up.

    /// The status line for a report: with rate and time left once there is enough to go by.
    [[nodiscard]] std::string statusLine(const Report& report, std::size_t waiting) const;
};

} // namespace tarnwick::desktop
