/*
 * Runs the commands that need a server account. `runRemoteCommand` obtains the account, starts the
 * deadline and puts both into one `Runner`, whose methods share them for the whole run. A table
 * picks the method by command word and argument count, and whatever it does not match goes to
 * `general`. The methods pass on the first failure they meet and print their results through
 * `output`.
 */
#include "internal/clientcli/remote_commands.h"

#include <algorithm>
#include <limits>

#include "internal/clientcli/output.h"
#include "platform/os/process.h"
#include "platform/text/json_reader.h"
#include "platform/text/path.h"

namespace tarnwick::clientcli {
namespace {

// The starting folder is level 0, so folders at level 64 are still listed, and one at level 65
// ends the walk with an error. This bounds the recursion of `walkTree`.
constexpr int deepestTreeLevel = 64;

struct batchItem {
    std::string Op;
    std::string From;
    std::string To;
};

// Serves both directions in `batch`: it reads an item from a line of input and writes the same
// item back as JSON.
constexpr auto batchFields = std::to_array<JsonField<batchItem>>(
    {{"Op", &batchItem::Op}, {"From", &batchItem::From}, {"To", &batchItem::To}});

/// The commands of one run, with what they share.
struct Runner {
    // Only a reference, so the invocation must outlive the runner.
    const Invocation& call;
    access::FTPAccount account;
    Context ctx;

    /// The remote path that an argument names; the remote base when there is no such argument.
    [[nodiscard]] std::string remote(std::size_t index) const {
        return call.resolveRemote(index < call.arguments.size() ? call.arguments[index] : "");
    }

    Status pair() const {
        // A copy, because the method is const: an identity filled in by default serves this
        // pairing only and leaves the shared account as it was.
        auto pairing = account;
        if (pairing.Identity.empty()) pairing.Identity = account.DefaultDevice(access::ConfigDir());
        TRY(pairing.Pair(ctx));
        return output(Json(pairing.Identity));
    }

    // Indexing the arguments without a check relies on the table, which admits `find` with exactly
    // two; `compare` relies on it in the same way.
    Status find() const { return output(toJson(TRY(account.Find(ctx, remote(0), call.arguments[1])))); }

    Status compare() const {
        const auto local = TRY(access::LocalList(call.arguments[0]));
        const auto listed = TRY(account.List(ctx, remote(1)));
        return output(toJson(access::Compare(local, listed)));
    }

    Status mkdirs() const {
        return output(
            account.MakeFolders(ctx, remote(0), {call.arguments.begin() + 1, call.arguments.end()}));
    }

    Status ls() const { return output(toJson(TRY(account.List(ctx, remote(0))))); }

    Status tree() const { return walkTree(remote(0), 0); }

    Status transfer() const {
        // The table sets no bounds for `put` and `get`, so a wrong count is refused here and does
        // not reach `general`.
        if (call.arguments.size() != 2) return fail(std::errc::invalid_argument);
        return output(runTransfer(call.command, call.arguments[0], call.arguments[1]));
    }

    Status batch() const {
        JsonReader input(readStandardInput);
        while (true) {
            const auto item = TRY(input.next(batchFields));
            if (!item) return {};
            // The item is echoed only after its transfer has succeeded, so the lines printed show
            // how far the batch came. The first failure ends the batch and leaves the later items
            // undone.
            TRY(runTransfer(item->Op, item->From, item->To));
            TRY(output(Json::record(*item, batchFields)));
        }
    }

    /// Everything else goes to the access core, which also judges the word and the argument count.
    Status general() const {
        std::vector<std::string> paths;
        for (const auto& argument : call.arguments) {
            // An empty argument would resolve to the remote base, so `rm ""` would name the base
            // folder itself.
            if (argument.empty()) return fail(std::errc::invalid_argument);
            paths.push_back(call.resolveRemote(argument));
        }
        const auto result = account.Command(ctx, call.command, paths);
        if (!result) return fail(result.error());
        return output(toJson(*result));
    }

    Status walkTree(std::string_view folder, int depth) const {
        if (depth > deepestTreeLevel) return fail("depth limit");
        const auto entries = TRY(account.List(ctx, folder));
        for (const auto& entry : entries) {
            const auto found = path::join(folder, entry.Name);
            // Each entry is printed before its folder is entered, so parents precede their
            // contents, and lines already printed remain when a later listing fails.
            TRY(output(treeLine(entry, found)));
            if (entry.Directory) TRY(walkTree(found, depth + 1));
        }
        return {};
    }

    // Only the remote side is resolved, which is the source for `get` and the destination for
    // `put`; the local path is passed on as given.
    Status runTransfer(std::string_view operation, std::string_view from, std::string_view to) const {
        if (operation == "get") return account.Download(ctx, call.resolveRemote(from), to);
        if (operation == "put") return account.Upload(ctx, from, call.resolveRemote(to));
        return fail(std::errc::invalid_argument);
    }
};

struct Command {
    std::string_view word;
    Status (Runner::*run)() const;
    std::size_t fewestArguments = 0;
    std::size_t mostArguments = std::numeric_limits<std::size_t>::max();
};

constexpr auto commands = std::to_array<Command>({
    {"pair", &Runner::pair},
    {"find", &Runner::find, 2, 2},
    {"compare", &Runner::compare, 2, 2},
    {"mkdirs", &Runner::mkdirs, 2},
    {"ls", &Runner::ls},
    {"tree", &Runner::tree},
    {"put", &Runner::transfer},
    {"get", &Runner::transfer},
    {"batch", &Runner::batch},
});

} // namespace

Status runRemoteCommand(const Invocation& call) {
    // Must precede the context: the account may wait for a password on standard input, and that
    // wait is not counted against the timeout.
    auto account = TRY(call.account());
    const Runner runner{call, std::move(account), Context::withTimeout(call.timeout)};
    const auto count = call.arguments.size();
    // Both bounds are inclusive. A known word with the wrong count does not match either, so
    // `find` with one argument goes on to `general`.
    const auto* command = std::ranges::find_if(commands, [&](const Command& candidate) {
        return candidate.word == call.command && count >= candidate.fewestArguments &&
               count <= candidate.mostArguments;
    });
    return command != commands.end() ? std::invoke(command->run, runner) : runner.general();
}

} // namespace tarnwick::clientcli
