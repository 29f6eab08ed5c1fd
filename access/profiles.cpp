/*
 * Keeps the list of servers as JSON in the configuration folder, and turns a saved entry into the
 * account that connects. Loading and saving share one path function and one table of fields, so
 * both agree on where the list is and what it holds. Saving checks the whole list before it
 * touches the disk.
 */
#include "access/profiles.h"

#include <set>

#include "access/key.h"
#include "access/names.h"
#include "platform/net/address.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/text/json_reader.h"
#include "platform/text/path.h"

namespace tarnwick::access {
namespace {

Result<std::string> serversFile() {
    const auto folder = ConfigDir();
    if (folder.empty()) return fail(std::errc::invalid_argument);
    return path::join(folder, "servers.json");
}

Status checkSites(const std::vector<Site>& sites) {
    std::set<std::string_view> names;
    for (const auto& site : sites) {
        // A second entry with the same name fails the insertion. The set holds views into `sites`,
        // which outlives it.
        const bool named = !trimSpace(site.Name).empty() && names.insert(site.Name).second;
        if (!named || breaksLine(site.Name + site.Host + site.User + site.Remote + site.Local)) {
            return fail("invalid or duplicate server");
        }
        // Called only for its error: a host that does not parse stops the save.
        TRY(address(site.Host, defaultPort));
    }
    return {};
}

} // namespace

FTPAccount Site::Account() const {
    FTPAccount account{.Address = Host, .User = User, .CA = CA, .Identity = Device};
    if (Device.empty()) {
        auto candidate = account.DefaultDevice(ConfigDir());
        const auto status = statusOf(candidate);
        // The size alone tells a paired device file here. With any other size, or no file,
        // `Identity` stays empty.
        if (status && std::cmp_equal(status->size(), pairedDeviceSize)) {
            account.Identity = std::move(candidate);
        }
    }
    return account;
}

std::string defaultServer() {
    return HostPort{TARNWICK_DEFAULT_HOST, std::string(defaultPort)}.text();
}

std::string ConfigDir() {
    // The variable's value is the folder itself; only the user's general folder gets a subfolder.
    if (auto named = environment("TARNWICK_CONFIG"); !named.empty()) return named;
    const auto base = userConfigFolder();
    return base.empty() ? "" : path::join(base, "TarnwickAccess");
}

Partial<std::vector<Site>> LoadSites() {
    const auto file = serversFile();
    if (!file) return {{}, fail(file.error())};
    const auto text = readFile(*file);
    if (text) {
        auto sites = JsonReader(readerOf(*text)).array(siteFields);
        // The error gains the file's name, and goes back together with what the reader delivered.
        if (!sites) sites.status = fail(sites.error().during("read", *file));
        return sites;
    }
    // Only a missing file leads to the built-in server; any other failure to read is reported.
    if (!text.error().is(std::errc::no_such_file_or_directory)) return {{}, fail(text.error())};
    return {{Site{.Name = "Tarnwick", .Host = defaultServer(), .Remote = "/"}}, {}};
}

Status SaveSites(const std::vector<Site>& sites) {
    const auto file = TRY(serversFile());
    TRY(checkSites(sites));
    TRY(createFolders(path::parent(file)));
    return replaceFile(file, ".servers-", toJson(sites).text() + '\n');
}

Json toJson(const std::vector<Site>& sites) {
    return Json::array(sites, [](const Site& site) { return Json::record(site, siteFields); });
}

} // namespace tarnwick::access
