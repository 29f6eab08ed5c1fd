/*
 * Lists a local folder in the same form as a remote listing, and merges two such listings by name.
 * `Compare` works on listings already in memory and decides by kind and size, without reading
 * contents.
 */
#include "access/compare.h"

#include "platform/os/folder.h"

namespace tarnwick::access {
namespace {

// At least one side must be non-null. The null tests come first because the later ones dereference
// both sides, and sizes count only once both are known to be files.
std::string_view stateOf(const FTPEntry* local, const FTPEntry* remote) {
    if (!remote) return state::localOnly;
    if (!local) return state::remoteOnly;
    if (local->Directory != remote->Directory) return state::typeDiffers;
    if (local->Directory) return state::bothFolders;
    return local->Size == remote->Size ? state::sameSize : state::sizeDiffers;
}

} // namespace

Result<std::vector<FTPEntry>> LocalList(std::string_view folder) {
    const auto opened = TRY(Folder::open(folder));
    auto found = TRY(opened.entries());
    std::vector<FTPEntry> entries;
    entries.reserve(found.size());
    for (auto& entry : found) {
        if (entry.isLink) continue;
        const auto status = TRY(opened.status(entry.name));
        // Leaves out sockets, devices and the like. An entry whose status cannot be read fails the
        // whole listing instead of vanishing from it.
        if (!status.isFolder() && !status.isRegular()) continue;
        entries.push_back(
            {std::move(entry.name), status.isFolder(), static_cast<std::uint64_t>(status.size())});
    }
    return entries;
}

std::vector<Difference> Compare(const std::vector<FTPEntry>& local, const std::vector<FTPEntry>& remote) {
    // The map sorts the rows and pairs the sides: local {a, b} and remote {b, c} give a with no
    // remote, b with both and c with no local. A name repeated on one side keeps its last entry.
    std::map<std::string_view, Difference> byName;
    for (const auto& entry : local) byName[entry.Name].Local = &entry;
    for (const auto& entry : remote) byName[entry.Name].Remote = &entry;

    std::vector<Difference> rows;
    rows.reserve(byName.size());
    for (const auto& [name, sides] : byName) {
        rows.push_back({name, stateOf(sides.Local, sides.Remote), sides.Local, sides.Remote});
    }
    return rows;
}

} // namespace tarnwick::access
