#include "platform/os/process.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "platform/os/file.h"

namespace tarnwick {

std::vector<std::string> startProcess(int argc, char** argv) {
    for (const int number : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // A new descriptor gets the lowest free number, which is this one.
        if (fcntl(number, F_GETFD) < 0 && open("/", O_PATH | O_CLOEXEC) != number) std::_Exit(EXIT_FAILURE);
    }
    std::ignore = std::signal(SIGPIPE, SIG_IGN);
    std::ignore = std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 1) return {};
    return {argv + 1, argv + argc};
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder() {
    return environment("HOME");
}

std::string userConfigFolder() {
    if (auto named = environment("XDG_CONFIG_HOME"); !named.empty()) {
        return named.starts_with('/') ? named : "";
    }
    const auto home = homeFolder();
    return home.empty() ? "" : home + "/.config";
}

Result<std::size_t> readStandardInput(std::span<char> buffer) {
    return readDescriptor(STDIN_FILENO, "/dev/stdin", buffer);
}

Status printLine(std::string_view line) {
    return writeDescriptor(STDOUT_FILENO, "/dev/stdout", std::string(line) + '\n');
}

Status printErrorLine(std::string_view line) {
    return writeDescriptor(STDERR_FILENO, "/dev/stderr", std::string(line) + '\n');
}

int exitStatus(const Status& outcome) {
    if (outcome) return EXIT_SUCCESS;
    std::ignore = printErrorLine(outcome.error().text());
    return EXIT_FAILURE;
}

} // namespace tarnwick
