/*
 * Words the status line of a transfer, with rate and time left once the progress since the first
 * report allows it.
 */
#include "cmd/tarnwickaccess/job.h"

#include <algorithm>

#include <fmt/core.h>

#include "cmd/tarnwickaccess/kit/display.h"
#include "platform/text/duration.h"
#include "platform/text/path.h"

namespace tarnwick::desktop {
namespace {

constexpr auto shortestMeasurement = 400ms;

std::int64_t truncated(double value) {
    // Converting a double beyond the range of int64 is undefined, and a tiny rate can make the
    // time left huge.
    constexpr double bound = 1e15;
    return static_cast<std::int64_t>(std::clamp(value, -bound, bound));
}

} // namespace

std::string Run::statusLine(const Report& report, std::size_t waiting) const {
    const auto amounts =
        fmt::format("{}   ·   {} / {}", path::base(work.remote), size(report.done), size(report.total));
    // Past this check both time and bytes have grown, so rate is above zero and can be divided by.
    if (report.event != access::transferringEvent || !first ||
        report.time - first->time <= shortestMeasurement || report.done <= first->done) {
        return fmt::format("{}   ·   {}   ·   {} queued", report.event, amounts, waiting);
    }
    const std::chrono::duration<double> elapsed = report.time - first->time;
    // From 10 MiB to 30 MiB in 4 s makes 5 MiB/s; with 50 MiB to go, 10 s are left.
    const double rate = static_cast<double>(report.done - first->done) / elapsed.count();
    const std::chrono::seconds left(truncated(static_cast<double>(report.total - report.done) / rate));
    return fmt::format("{}/s  ·  {} left  ·  {}", size(truncated(rate)), formatDuration(left), amounts);
}

} // namespace tarnwick::desktop
