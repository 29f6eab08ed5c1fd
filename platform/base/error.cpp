/*
 * Builds errors from system codes, puts words around them and merges several into one. The typed
 * causes travel along with the text at each of these steps, so callers can still branch on them.
 */
#include "platform/base/error.h"

#include <cerrno>
#include <cstring>

#include <fmt/core.h>

namespace tarnwick {
namespace {

std::string standardText(std::errc code) {
    if (code == std::errc::file_exists) return "file already exists";
    // Unlike strerror, this is English in every locale.
    const char* description = strerrordesc_np(static_cast<int>(code));
    std::string text = description ? description : "unknown error";
    // Lets the text read on after a prefix: "Permission denied" becomes "permission denied".
    if (text.front() >= 'A' && text.front() <= 'Z') text.front() += 'a' - 'A';
    return text;
}

} // namespace

Error::Error(std::errc code) : Error(standardText(code), code) {}

Error Error::ofLastCall() {
    // `errno` is overwritten by later calls, so this must run before anything else that could set
    // it.
    return Error(static_cast<std::errc>(errno));
}

Error Error::wrapped(std::string_view before, std::string_view after) const {
    Error outer = *this;
    outer.message = fmt::format("{}{}{}", before, message, after);
    return outer;
}

Error Error::during(std::string_view operation, std::string_view subject) const {
    return wrapped(fmt::format("{} {}: ", operation, subject));
}

void Error::join(const Error& later) {
    message += '\n';
    message += later.message;
    // Appended at the end, so `as` still finds the earlier failure's cause first when both have
    // one of that type.
    causes.insert(causes.end(), later.causes.begin(), later.causes.end());
}

std::unexpected<Error> failedCall(std::string_view operation, std::string_view subject) {
    return fail(Error::ofLastCall().during(operation, subject));
}

Status joined(std::initializer_list<Status> steps) {
    // Starts as a success. The first failure replaces it, and each further one is joined to it;
    // the steps themselves have already run by the time the list arrives.
    Status outcome;
    for (const auto& step : steps) {
        if (outcome) {
            outcome = step;
        } else if (!step) {
            outcome.error().join(step.error());
        }
    }
    return outcome;
}

Error unexpectedEOF() {
    return Error("unexpected EOF");
}

} // namespace tarnwick
