#include "internal/clientcli/cli.h"

#include "access/key.h"
#include "internal/clientcli/output.h"
#include "internal/clientcli/remote_commands.h"
#include "platform/os/process.h"

namespace tarnwick::clientcli {
namespace {

/// "save" and "forget": both drop every server of that name, and "save" appends the current one.
Status editSites(const Invocation& call, std::vector<access::Site> sites) {
    if (call.arguments.size() != 1 || call.arguments[0].empty()) return fail(std::errc::invalid_argument);
    const auto& name = call.arguments[0];
    const auto dropped = std::erase_if(sites, [&](const access::Site& site) { return site.Name == name; });
    if (call.command == "save") {
        sites.emplace_back(call.site).Name = name;
    } else if (dropped == 0) {
        return fail("unknown server");
    }
    return output(access::SaveSites(sites));
}

Status runCommand(Invocation call) {
    if (call.command.empty() || call.command == "help") return printUsage();
    if (call.command == "version") return printLine("TarnwickAccess " TARNWICK_VERSION);

    auto sites = TRY(access::LoadSites());
    if (call.command == "servers") return output(access::toJson(sites));
    TRY(call.chooseSite(sites));
    if (call.command == "save" || call.command == "forget") return editSites(call, std::move(sites));
    if (call.command == "keygen" && call.arguments.size() == 1) {
        return output(Json(TRY(access::Generate(call.arguments[0]))));
    }
    return runRemoteCommand(call);
}

} // namespace

Status Run(std::span<const std::string> arguments) try {
    auto call = Invocation::parse(arguments);
    if (call) return runCommand(*std::move(call));
    // The message goes above the usage text, and the caller repeats it below.
    std::ignore = printErrorLine(call.error().text());
    std::ignore = printUsage();
    return fail(call.error());
} catch (const std::bad_alloc&) {
    // Our own code throws nothing, but the standard library does when memory or threads run out.
    return fail(std::errc::not_enough_memory);
} catch (const std::system_error& exhausted) {
    return fail(static_cast<std::errc>(exhausted.code().value()));
}

} // namespace tarnwick::clientcli
