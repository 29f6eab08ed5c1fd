#pragma once

#include <functional>

#include "tests/support/child.h"
#include "tools/qxtestserver/server.h"

namespace tarnwick::bench {

using namespace test;

inline constexpr std::size_t GiB = 1024 * MiB;

/// Does a piece of work once and gives its measure; only what it passes to `seconds` is timed.
using Sample = std::function<double()>;

[[nodiscard]] double seconds(const std::function<void()>& work);

[[nodiscard]] double median(std::vector<double> values);

struct Medians {
    double work;
    double reference;
};

/// Runs the two by turns, after one round that is not counted.
[[nodiscard]] Medians alternate(const Sample& work, const Sample& reference);

/// Prints one row of the Markdown table.
void printRow(std::string_view work, std::string_view reference, std::string_view result,
              std::string_view target, bool met);

/// Times both, and prints how many times the reference's time the work takes.
void compareTimes(std::string_view workName, const Sample& work, std::string_view referenceName,
                  const Sample& reference, double mostTimes);

void makeFile(const fs::path& path, std::size_t size);
void makeFolder(const fs::path& path, int fileCount);

/// Removes a file, and waits until the disk has nothing left to do.
void discard(const fs::path& path);

/// The test server, serving the folder "remote" of the sandbox.
class Stage {
public:
    /// Only the paired one has checkpoints, and a device that is paired with it.
    enum class Kind : std::uint8_t { plain, nagle, paired };

    explicit Stage(Kind kind = Kind::plain);

    /// The start of a qxaccess command line that logs in with its device, or with `password` on its input.
    [[nodiscard]] Texts client() const;

    /// Runs a command that has to succeed, and gives its standard error.
    std::string succeed(const Texts& command) const;

    /// Times one qxaccess command, after removing the file that it is going to make.
    [[nodiscard]] Sample timed(Texts arguments, fs::path product = {}) const;

    const std::string password;
    const std::unique_ptr<testserver::Server> server;
};

/// The body of `main`: measures inside a sandbox, and reports what goes wrong.
int runBenchmark(int argc, char** argv, void (*measure)());

} // namespace tarnwick::bench
