#pragma once

#include "tests/support/served.h"

namespace tarnwick::test {

/// A transfer test that runs against a server with checkpoints, and against one without.
class TransferTest : public Served, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { serve(settings()); }

    [[nodiscard]] static bool checkpoints() { return GetParam(); }

    [[nodiscard]] static Settings settings() {
        return {.withheldFeatures = checkpoints() ? Texts() : Texts{"QXCHECK"}};
    }

    /// An account that notes each report in `events`.
    [[nodiscard]] access::FTPAccount watched(Texts& events) const {
        auto watching = account();
        watching.Progress = [&events](std::string_view event, std::int64_t done, std::int64_t total) {
            events.push_back(fmt::format("{} {}/{}", event, done, total));
        };
        return watching;
    }

    /// An account that acts once, when a transfer has come past a quarter of `content`.
    [[nodiscard]] access::FTPAccount midway(std::function<void()> action) const {
        auto acting = account();
        acting.Progress = [action = std::move(action)](std::string_view event, std::int64_t done,
                                                       std::int64_t total) mutable {
            if (action && event == access::transferringEvent && done > total / 4) std::exchange(action, {})();
        };
        return acting;
    }

    void cutAt(std::size_t offset, Flow how) {
        atOffset(offset, [how](Session&, char&) { return how; });
    }

    void corruptAt(std::size_t offset) {
        atOffset(offset, [](Session&, char& byte) {
            byte ^= 1;
            return Flow::proceed;
        });
    }

    const std::string content = noise(2 * MiB + 17);
};

inline std::string checkpointsName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "checkpoints" : "plain";
}

// The transfer digests of "1234" and "123456789".
inline const auto digestOfFour = "f63af4ee-03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4"s;
inline const auto digestOfNine = "e3069283-15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"s;

} // namespace tarnwick::test
