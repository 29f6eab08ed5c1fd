/*
 * Runs programs for the tests and collects what they leave behind. A child reads from a pipe and
 * writes to two files in memory, so it never blocks on output that nobody has read yet. Its
 * process group gets the signals, and running is the one place that reaps it and records the
 * status, on which finish and the destructor rely.
 */
#include "tests/support/child.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/text/text.h"

namespace tarnwick::test {
namespace {

File memoryFile() {
    File file(Descriptor(memfd_create("captured", MFD_CLOEXEC)), "captured");
    // The child shares this file's offset, so appending keeps its writes at the end even if
    // reading here moves it.
    fcntl(file.handle(), F_SETFL, O_APPEND);
    return file;
}

// The size is taken first, so this ends even while the child goes on writing.
std::string captured(const File& file) {
    return must(readAll(file.prefix(must(file.status()).size())));
}

/// Starts a program in a process group of its own, with every signal at its default.
pid_t spawn(Texts command, const std::array<int, 3>& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The streams become descriptors 0, 1 and 2. The copies lack the close-on-exec flag, so they
    // outlive the start of the program.
    for (int number = 0; const int stream : streams) {
        posix_spawn_file_actions_adddup2(&actions, stream, number++);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // No group is named, so the child leads one whose number is its own process id. Child::signal
    // depends on that.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> arguments;
    for (auto& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t process = 0;
    const int fault = posix_spawnp(&process, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (fault != 0) throw std::system_error(fault, std::generic_category(), "cannot start " + command[0]);
    return process;
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const Ended& ended) {
    return stream << "status " << ended.status << ", out " << quote(ended.out) << ", err "
                  << quote(ended.err);
}

Child::Child(const Texts& command) : output(memoryFile()), errors(memoryFile()) {
    std::array<int, 2> ends{};
    // Close-on-exec keeps the writing end out of the child, which would otherwise hold its own
    // input open and never see it end.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    // Closed here on return, so that writing to a child that has gone fails instead of filling the
    // pipe.
    const Descriptor theirs(ends[0]);
    input = Descriptor(ends[1]);
    process = spawn(command, {theirs.get(), output.handle(), errors.handle()});
}

Child::~Child() {
    // Once reaped, the process id may belong to another process and must not be signalled.
    if (status) return;
    // Asked first, so that servers remove their sockets and lock files.
    signal(SIGTERM);
    for (const auto deadline = deadlineAfter(2s); running(); std::this_thread::sleep_for(2ms)) {
        if (Clock::now() > deadline) signal(SIGKILL);
    }
}

void Child::feed(std::string_view bytes) {
    // A program may well end without reading its input.
    std::ignore = writeDescriptor(input.get(), "pipe", bytes);
}

// A negative id addresses the whole group.
void Child::signal(int number) const {
    kill(-process, number);
}

bool Child::running() {
    // A child can be reaped only once, so a known status prevents another waitpid. Death by signal
    // 9 gives 137.
    if (int raw = 0; !status && waitpid(process, &raw, WNOHANG) == process) {
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    return !status;
}

std::string Child::out() const {
    return captured(output);
}

std::string Child::err() const {
    return captured(errors);
}

Ended Child::finish() {
    input = {};
    // Woken by the end itself where the kernel can do that, so that the benchmark's times are exact.
    const Descriptor watcher(static_cast<int>(syscall(SYS_pidfd_open, process, 0)));
    pollfd end{.fd = watcher.get(), .events = POLLIN, .revents = 0};
    // Without a watcher the polling below does all the waiting. It is needed after a wake-up too,
    // because it reaps the child.
    if (watcher && !status) std::ignore = awaitEvents({&end, 1}, deadlineAfter(30s));
    await([&] { return !running(); });
    return {status.value_or(-1), out(), err()};
}

Ended run(const Texts& command, std::string_view input) {
    Child child(command);
    child.feed(input);
    return child.finish();
}

} // namespace tarnwick::test
