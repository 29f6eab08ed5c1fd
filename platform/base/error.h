#pragma once

#include <any>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace tarnwick {

/// A failure as a value: the text that users read, and the typed causes that callers branch on.
/// Wrapping and joining change the text and keep every cause reachable.
class Error {
public:
    explicit Error(std::string text) : message(std::move(text)) {}

    template <class Cause>
    Error(std::string text, Cause cause) : message(std::move(text)) {
        causes.emplace_back(std::move(cause));
    }

    /// An operating-system error under its standard text, such as "permission denied".
    explicit Error(std::errc code);

    /// The error of the system call that has just failed.
    [[nodiscard]] static Error ofLastCall();

    [[nodiscard]] const std::string& text() const { return message; }

    /// The first cause of that type, or null.
    template <class Cause>
    [[nodiscard]] const Cause* as() const {
        for (const auto& cause : causes) {
            if (const auto* match = std::any_cast<Cause>(&cause)) return match;
        }
        return nullptr;
    }

    template <class Cause>
    [[nodiscard]] bool is(Cause wanted) const {
        const auto* cause = as<Cause>();
        return cause && *cause == wanted;
    }

    /// This error with words around its text.
    [[nodiscard]] Error wrapped(std::string_view before, std::string_view after = {}) const;

    /// This error as "operation subject: text".
    [[nodiscard]] Error during(std::string_view operation, std::string_view subject) const;

    /// Appends a later failure on a line of its own.
    void join(const Error& later);

private:
    std::string message;
    std::vector<std::any> causes;
};

template <class T>
using Result = std::expected<T, Error>;

using Status = Result<void>;

/// What a call gives when a failure leaves part of its value usable. `TRY` treats it as a `Result`.
template <class T>
struct Partial {
    T value{};
    Status status{};

    explicit operator bool() const { return status.has_value(); }
    [[nodiscard]] const Error& error() const { return status.error(); }
    T&& operator*() && { return std::move(value); }
};

/// The failed form of any `Result`; takes what `Error` takes.
template <class... Arguments>
[[nodiscard]] std::unexpected<Error> fail(Arguments&&... arguments) {
    return std::unexpected(Error(std::forward<Arguments>(arguments)...));
}

/// The failure of the system call just made, as "operation subject: cause".
[[nodiscard]] std::unexpected<Error> failedCall(std::string_view operation, std::string_view subject);

/// The outcome of steps that all run whatever becomes of the others: their failures joined, in order.
Status joined(std::initializer_list<Status> steps);

template <class T>
Status withoutValue(const Result<T>& result) {
    if (!result) return fail(result.error());
    return {};
}

[[nodiscard]] Error unexpectedEOF();

namespace detail {
template <class Outcome>
auto unwrap(Outcome outcome) {
    return *std::move(outcome);
}
} // namespace detail

} // namespace tarnwick

/// Gives the value of a `Result`, or returns its error from the enclosing function.
#define TRY(...)                                            \
    __extension__({                                         \
        auto tried = (__VA_ARGS__);                         \
        if (!tried) return ::tarnwick::fail(tried.error()); \
        ::tarnwick::detail::unwrap(std::move(tried));       \
    })
