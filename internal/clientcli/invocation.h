#pragma once

#include "access/profiles.h"
#include "platform/text/options.h"

namespace tarnwick::clientcli {

/// What one command line asks for.
struct Invocation {
    access::Site site{.Host = access::defaultServer(), .Remote = "/"};
    std::string savedName;
    bool passwordStdin = false;
    bool progress = false;
    Duration timeout = 24h;

    std::set<std::string_view> givenOptions;
    std::string command; ///< Empty when there is none, or when an option asked for help.
    std::vector<std::string> arguments;

    static Result<Invocation> parse(std::span<const std::string> commandLine);

    /// Replaces `site` by the saved server that `-site` names, if it names one.
    Status chooseSite(const std::vector<access::Site>& saved);

    /// A remote path made absolute: as typed if it is so already, else taken from the remote base.
    [[nodiscard]] std::string resolveRemote(std::string_view path) const;

    /// The account of `site`, with the password from standard input if that was asked for.
    Result<access::FTPAccount> account() const;

private:
    void overrideSite(const access::Site& typed);
};

} // namespace tarnwick::clientcli
