/*
 * Turns the command line into an `Invocation`, and that into the account to connect with. `parse`
 * stores the typed values, `chooseSite` puts a saved server beneath them, and `account` adds the
 * password and the progress output. `chooseSite` must run before `account` and `resolveRemote`,
 * since it replaces the `site` that both read.
 */
#include "internal/clientcli/invocation.h"

#include <algorithm>

#include "internal/clientcli/output.h"
#include "platform/crypto/secret.h"
#include "platform/os/process.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::clientcli {
namespace {

using access::Site;

struct SiteOption {
    std::string_view name;
    std::string Site::* field;
};

/// The options that win over a saved server's values. The host is not among them.
constexpr auto overridingOptions = std::to_array<SiteOption>({
    {"user", &Site::User},
    {"device", &Site::Device},
    {"ca", &Site::CA},
    {"local", &Site::Local},
    {"remote", &Site::Remote},
});

Result<std::string> readPassword() {
    constexpr std::size_t tooLong = 76;
    auto read = readAll(readStandardInput, tooLong);
    if (!read) return fail(std::errc::invalid_argument);
    const Secret input(*std::move(read));
    // Input of 76 bytes is already refused, so 75 are the most that pass, with the line end
    // counted.
    if (input.view().size() >= tooLong) return fail(std::errc::invalid_argument);
    return std::string(trimRight(input.view(), "\r\n"));
}

} // namespace

Result<Invocation> Invocation::parse(std::span<const std::string> commandLine) {
    Invocation call;
    std::vector<Option> options{
        {"site", &call.savedName},    {"host", &call.site.Host},  {"password-stdin", &call.passwordStdin},
        {"progress", &call.progress}, {"timeout", &call.timeout},
    };
    // The options point into `call`, so `parseOptions` fills its fields directly, and `call` must
    // stay in place until that is done.
    for (const auto& [name, field] : overridingOptions) options.push_back({name, &(call.site.*field)});

    auto line = TRY(parseOptions(options, commandLine));
    call.givenOptions = std::move(line.given);
    if (!line.words.empty()) {
        call.command = line.words.front();
        call.arguments.assign(line.words.begin() + 1, line.words.end());
    }
    return call;
}

Status Invocation::chooseSite(const std::vector<Site>& saved) {
    if (savedName.empty()) return {};
    const auto chosen = std::ranges::find(saved, savedName, &Site::Name);
    if (chosen == saved.end()) return fail("unknown server");
    // `exchange` puts the saved server into `site` and hands on the typed one, from which only
    // options that were given are copied back. With a saved user "a", `-user b` gives "b", while a
    // device that was not typed keeps its saved value.
    overrideSite(std::exchange(site, *chosen));
    return {};
}

void Invocation::overrideSite(const Site& typed) {
    for (const auto& [name, field] : overridingOptions) {
        if (givenOptions.contains(name)) site.*field = typed.*field;
    }
}

std::string Invocation::resolveRemote(std::string_view path) const {
    if (path.starts_with('/')) return std::string(path);
    // The inner join makes the result absolute even when `Remote` is not: "pub" and "a.txt" give
    // "/pub/a.txt".
    return path::join(path::join("/", site.Remote), path);
}

Result<access::FTPAccount> Invocation::account() const {
    if (site.User.empty()) return fail("specify -user or a saved server");
    auto account = site.Account();
    if (passwordStdin) {
        // Refused before `readPassword`, so standard input is left unread.
        if (command == "batch") return fail("batch requires paired credentials");
        account.Password = TRY(readPassword());
    }
    if (progress) account.Progress = printProgress;
    return account;
}

} // namespace tarnwick::clientcli
