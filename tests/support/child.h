#pragma once

#include <optional>

#include "platform/os/file.h"
#include "tests/support/sandbox.h"

namespace tarnwick::test {

/// What a program left behind. The status is 128 plus the signal if one killed it.
struct Ended {
    int status = 0;
    std::string out{};
    std::string err{};

    bool operator==(const Ended&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Ended& ended);

/// A running program, fed through a pipe. It is stopped, with all that it started, when this goes.
class Child {
public:
    explicit Child(const Texts& command);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    void feed(std::string_view bytes);
    void signal(int number) const;
    [[nodiscard]] bool running();

    /// What it has written so far.
    [[nodiscard]] std::string out() const;
    [[nodiscard]] std::string err() const;

    /// Ends its input and waits for it.
    Ended finish();

private:
    File output;
    File errors;
    Descriptor input;
    pid_t process = 0;
    std::optional<int> status;
};

Ended run(const Texts& command, std::string_view input = {});

/// The path of one of our own programs.
[[nodiscard]] inline std::string program(std::string_view name) {
    return fmt::format("{}/{}", PROGRAM_FOLDER, name);
}

[[nodiscard]] inline Texts operator+(Texts first, const Texts& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace tarnwick::test
