#pragma once

#include <array>

#include "access/ftp.h"
#include "platform/text/json.h"

namespace tarnwick::access {

/// One saved server. It never holds a password.
struct Site {
    std::string Name{};
    std::string Host{};
    std::string User{};
    std::string Remote{}; ///< The remote start folder.
    std::string CA{};
    std::string Device{}; ///< The device file; empty for the account's default one.
    std::string Local{};  ///< The local start folder.

    /// Without a `Device`, the account takes its default device file if that is there and paired.
    [[nodiscard]] FTPAccount Account() const;

    bool operator==(const Site&) const = default;
};

inline constexpr auto siteFields = std::to_array<JsonField<Site>>({
    {"Name", &Site::Name},
    {"Host", &Site::Host},
    {"User", &Site::User},
    {"Remote", &Site::Remote},
    {"CA", &Site::CA},
    {"Device", &Site::Device},
    {"Local", &Site::Local},
});

/// The server that is offered until the user names another, with its port.
[[nodiscard]] std::string defaultServer();

/// The folder of the servers file and the default device files; empty when there is none.
[[nodiscard]] std::string ConfigDir();

/// The saved servers, or the built-in one while nothing has been saved.
Partial<std::vector<Site>> LoadSites();

/// Checks the list and replaces the servers file with it; on any failure the file stays as it was.
Status SaveSites(const std::vector<Site>& sites);

/// The list in the form of the servers file.
[[nodiscard]] Json toJson(const std::vector<Site>& sites);

} // namespace tarnwick::access
