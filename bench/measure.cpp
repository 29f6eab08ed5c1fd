/*
 * Provides what the benchmarks share: test files, a server with a matching client command, timing
 * and table rows. Work and reference run by turns, and the medians of their times decide whether a
 * row meets its target. `runBenchmark` sets up the sandbox in which the relative paths are used,
 * so stages and files are to be made inside the function it is given.
 */
#include "bench/measure.h"

#include <unistd.h>

#include <algorithm>

#include "platform/crypto/random.h"
#include "platform/os/process.h"

namespace tarnwick::bench {
namespace {

constexpr std::size_t rounds = 7;

} // namespace

double median(std::vector<double> values) {
    std::ranges::sort(values);
    // Of seven sorted values this takes the fourth. An even count gives the upper of the middle
    // two, and an empty list is not allowed.
    return values[values.size() / 2];
}

double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Medians alternate(const Sample& work, const Sample& reference) {
    // The uncounted round bears the cost of cold caches. Taking turns afterwards spreads a drift
    // in the machine's load over both sides.
    work();
    reference();
    std::vector<double> works;
    std::vector<double> references;
    while (works.size() < rounds) {
        works.push_back(work());
        references.push_back(reference());
    }
    return {median(works), median(references)};
}

void printRow(std::string_view work, std::string_view reference, std::string_view result,
              std::string_view target, bool met) {
    must(printLine(
        fmt::format("| {} | {} | {} | {}{} |", work, reference, result, target, met ? "" : " **missed**")));
}

void compareTimes(std::string_view workName, const Sample& work, std::string_view referenceName,
                  const Sample& reference, double mostTimes) {
    const auto medians = alternate(work, reference);
    // With 2.1 s against 2.0 s the ratio is 1.05, which meets a limit of 1.1.
    const double ratio = medians.work / medians.reference;
    printRow(fmt::format("{}: {:.3f} s", workName, medians.work),
             fmt::format("{}: {:.3f} s", referenceName, medians.reference), fmt::format("{:.2f}×", ratio),
             fmt::format("≤ {}×", mostTimes), ratio <= mostTimes);
}

void makeFile(const fs::path& path, std::size_t size) {
    // The file has to exist first, since it is opened below without `O_CREAT`.
    put(path, "");
    auto file = must(File::open(path.string(), O_WRONLY));
    // Writes whole blocks, so a size that is no multiple of a MiB is rounded up.
    for (std::size_t written = 0; written < size; written += MiB) must(file.write(noise(MiB)));
    must(file.sync());
}

void makeFolder(const fs::path& path, int fileCount) {
    for (int number = 0; number < fileCount; ++number) {
        put(path / fmt::format("report-{:06}.txt", number), "");
    }
}

void discard(const fs::path& path) {
    fs::remove(path);
    // Flushes the whole file system, lest earlier writes slow down what is timed next. A file that
    // was not there is no error.
    syncfs(must(File::open(".", O_RDONLY)).handle());
}

Stage::Stage(Kind kind)
    : password(must(randomText())),
      server(must(
          testserver::Server::start({.root = "remote",
                                     .stateFolder = "state",
                                     .user = kind == Kind::paired ? "paired" : "bench",
                                     .password = password,
                                     .withheldFeatures = kind == Kind::paired ? Texts() : Texts{"QXCHECK"},
                                     .nagle = kind == Kind::nagle}))) {
    // Pairing runs the client, so the server must be up already.
    if (kind == Kind::paired) succeed(client() + Texts{"pair"});
}

Texts Stage::client() const {
    return {program("qxaccess"),   "-host", server->address(),         "-user",
            server->settings.user, "-ca",   server->certificateFile(), "-password-stdin"};
}

std::string Stage::succeed(const Texts& command) const {
    const auto ended = run(command, password);
    if (ended.status != 0) throw std::runtime_error(command.back() + ": " + ended.err);
    return ended.err;
}

Sample Stage::timed(Texts arguments, fs::path product) const {
    // The sample keeps a pointer to this stage, which must outlive it.
    return [this, arguments = std::move(arguments), product = std::move(product)] {
        if (!product.empty()) discard(product);
        return seconds([&] { succeed(client() + arguments); });
    };
}

int runBenchmark(int argc, char** argv, void (*measure)()) {
    std::ignore = startProcess(argc, argv);
    try {
        // Read before the sandbox exists and set again after, so that the desktop benchmark still
        // finds its display.
        const auto display = environment("DISPLAY");
        const Sandbox sandbox;
        setEnvironment("DISPLAY", display);
        measure();
        // A missed target shows only in its row; the exit status tells of exceptions.
        return 0;
    } catch (const std::exception& problem) {
        return exitStatus(fail(problem.what()));
    }
}

} // namespace tarnwick::bench
