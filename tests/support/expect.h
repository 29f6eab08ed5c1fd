#pragma once

#include <source_location>
#include <thread>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/base/context.h"

namespace tarnwick::test {

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::StartsWith;

using Texts = std::vector<std::string>;

inline constexpr std::size_t KiB = 1024;
inline constexpr std::size_t MiB = 1024 * KiB;

/// The value of an outcome that has to be a success; anything else ends the test.
template <class Outcome>
auto must(Outcome outcome, std::source_location where = std::source_location::current()) {
    if (!outcome) {
        throw std::runtime_error(
            fmt::format("{}:{}: {}", where.file_name(), where.line(), outcome.error().text()));
    }
    return *std::move(outcome);
}

/// The error's text, or "ok".
template <class Outcome>
std::string verdict(const Outcome& outcome) {
    return outcome ? "ok" : outcome.error().text();
}

/// Waits for a condition, and ends the test if it never comes true.
template <class Condition>
void await(Condition condition, std::source_location where = std::source_location::current()) {
    for (const auto deadline = deadlineAfter(30s); !condition(); std::this_thread::sleep_for(2ms)) {
        if (Clock::now() > deadline) {
            throw std::runtime_error(fmt::format("{}:{}: waited in vain", where.file_name(), where.line()));
        }
    }
}

} // namespace tarnwick::test
