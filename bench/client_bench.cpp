/*
 * Measures the command-line client against references and prints a table row for each comparison.
 * `measure` first makes the source files and starts a plain server, which the measurements share;
 * some start a further server of another kind over the same folder. Most rows limit a ratio of
 * times, while the memory rows limit a difference and a total.
 */
#include "access/check.h"
#include "bench/measure.h"
#include "bench/references.h"

namespace tarnwick::bench {
namespace {

void measureTransfers(const Stage& stage) {
    const auto tls = must(testserver::CertificateFiles::in("state", {}));
    const auto bare = [&](bool flush) {
        // The copy is removed before the clock starts, and has to be, since the reference creates
        // its target exclusively. `tls` is held by reference, so these samples must not outlive
        // this function.
        return [&tls, flush] {
            discard("remote/copy");
            return seconds([&] { bareTlsCopy(tls, "remote/large", "remote/copy", flush); });
        };
    };
    compareTimes("`get` of 1 GiB", stage.timed({"get", "large", "remote/copy"}, "remote/copy"),
                 "a bare TLS stream to a flushed file", bare(true), 1.1);
    compareTimes("`put` of 1 GiB", stage.timed({"put", "remote/large", "copy"}, "remote/copy"),
                 "a file over a bare TLS stream", bare(false), 1.1);
}

double timedDigest() {
    const auto file = must(File::open("remote/large", O_RDONLY));
    return seconds([&] { must(access::digest(file, GiB)); });
}

void measureDigest() {
    const auto bare = [] { return seconds([] { bareSha256("remote/large"); }); };
    compareTimes("transfer digest of 1 GiB", timedDigest, "SHA-256 alone", bare, 1.1);
}

/// Checkpoints cost a digest on each side, one after the other, and should cost nothing else.
void measureCheckpoints(const Stage& stage) {
    const Stage paired(Stage::Kind::paired);
    for (const auto& command : {Texts{"get", "large", "remote/copy"}, Texts{"put", "remote/large", "copy"}}) {
        std::vector<double> digests;
        const auto [with, without] = alternate(paired.timed(command, "remote/copy"), [&] {
            // The digest is timed in the same rounds as the plain transfer, so that both meet the
            // same load. Only the transfer's time is returned as the sample.
            digests.push_back(timedDigest());
            return stage.timed(command, "remote/copy")();
        });
        // One digest for each side. With 4.2 s against 2.0 s and a digest of 1.0 s, the ratio is
        // 4.2 / (2.0 + 2.0) = 1.05, which meets the target.
        const double twoDigests = 2 * median(digests);
        const double ratio = with / (without + twoDigests);
        printRow(fmt::format("`{}` of 1 GiB, paired, with checkpoints: {:.3f} s", command[0], with),
                 fmt::format("without: {:.3f} s, and two digests: {:.3f} s", without, twoDigests),
                 fmt::format("{:.2f}×", ratio), "≤ 1.1×", ratio <= 1.1);
    }
}

void measureListings(const Stage& stage) {
    // Counting starts at 1 because `tree` itself is the 200th folder.
    for (int number = 1; number < 200; ++number) makeFolder(fmt::format("remote/tree/{}", number), 5);
    const Stage withNagle(Stage::Kind::nagle);
    const Texts find{"find", "tree", "3"};
    compareTimes("`find` over 200 folders, server with Nagle on", withNagle.timed(find), "Nagle off",
                 stage.timed(find), 1.5);

    // Ten times the entries may take twelve times as long: room for linear growth, but not for
    // quadratic, which would come near a hundred.
    makeFolder("remote/many", 100'000);
    makeFolder("remote/few", 10'000);
    compareTimes("`ls` of 100,000 entries", stage.timed({"ls", "many"}), "of 10,000",
                 stage.timed({"ls", "few"}), 12);
}

void measureMemory(const Stage& stage, const std::string& verb) {
    // By way of a small program: a child's peak starts out as that of whoever started it.
    const auto peakMiB = [&](const std::string& name) {
        return [&stage, &verb, name] {
            discard("remote/copy");
            // A remote name is relative to the served folder and a local one to the sandbox, so
            // both verbs write the same `remote/copy`.
            const auto paths = verb == "get" ? Texts{name, "remote/copy"} : Texts{"remote/" + name, "copy"};
            // `time` prints the peak in KiB on standard error, which `succeed` returns: 10240
            // becomes 10 MiB.
            return std::stod(
                       stage.succeed(Texts{"time", "-f", "%M"} + stage.client() + Texts{verb} + paths)) /
                   1024;
        };
    };
    const auto [large, small] = alternate(peakMiB("large"), peakMiB("small"));
    printRow(fmt::format("peak memory, `{}` of 1 GiB: {:.1f} MiB", verb, large),
             fmt::format("of 1 MiB: {:.1f} MiB", small), fmt::format("{:+.1f} MiB", large - small),
             "≤ +1 MiB, 16 in all", large <= small + 1 && large <= 16);
}

void measure() {
    makeFile("remote/large", GiB);
    makeFile("remote/small", MiB);
    const Stage stage;
    measureTransfers(stage);
    measureDigest();
    measureCheckpoints(stage);
    measureListings(stage);
    for (const char* verb : {"get", "put"}) measureMemory(stage, verb);
}

} // namespace
} // namespace tarnwick::bench

int main(int argc, char** argv) {
    return tarnwick::bench::runBenchmark(argc, argv, tarnwick::bench::measure);
}
