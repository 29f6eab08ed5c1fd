/*
 * Gives each test a scratch folder and the small helpers to fill and inspect it. The Sandbox
 * constructor enters the folder and points the environment into it, so the helpers can take
 * relative paths; the destructor returns to the previous folder and removes it. Helpers that
 * cannot do their work throw, apart from holds, which reports a failed assertion.
 */
#include "tests/support/sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/crypto/random.h"
#include "platform/os/file_system.h"

namespace tarnwick::test {

Sandbox::Sandbox() : previous(fs::current_path()) {
    // Links in the temporary path are resolved, so that paths built here match what the system
    // reports as the working folder. The random part keeps parallel tests apart.
    folder = fs::canonical(fs::temp_directory_path()) / ("tarnwick-" + must(randomText()).substr(0, 8));
    for (const char* name : {"home", "keys", "run"}) must(createFolders((folder / name).string()));
    fs::current_path(folder);
    setEnvironment("HOME", folder / "home");
    setEnvironment("TARNWICK_CONFIG", folder / "config");
    setEnvironment("TARNWICK_KEY_DIR", folder / "keys");
    setEnvironment("XDG_RUNTIME_DIR", folder / "run");
    setEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "run/bus").string());
    // These would lead programs to the user's own folders, keyring, display or certificates
    // despite the new HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "GNOME_KEYRING_CONTROL",
                             "DISPLAY", "WAYLAND_DISPLAY", "SSL_CERT_FILE", "SSL_CERT_DIR"}) {
        unsetenv(name);
    }
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    // Leaves the folder before deleting it. The error codes keep a destructor from throwing.
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit drops. An unprivileged process could not raise a lowered hard limit
    // again. A write beyond the limit also raises SIGXFSZ, which ends the process unless it is
    // ignored or handled.
    const rlimit lowered{bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
}

void setEnvironment(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}

std::string fullPath(const fs::path& path) {
    return fs::absolute(path);
}

void put(const fs::path& path, std::string_view content) {
    // Made absolute first, because a bare name such as "a" has an empty parent path.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // Flushing brings a write error out here, since the stream's destructor would swallow it.
    if (!(file << content << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

std::string contentOf(const fs::path& path) {
    return must(readFile(path.string()));
}

testing::AssertionResult holds(const fs::path& path, std::string_view content) {
    const auto found = readFile(path.string());
    if (!found) return testing::AssertionFailure() << found.error().text();
    if (*found == content) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << path << " differs: " << found->size() << " bytes for " << content.size();
}

Texts namesIn(const fs::path& folder) {
    Texts names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Directory order is unspecified, and tests compare whole lists.
    std::ranges::sort(names);
    return names;
}

fs::perms modeOf(const fs::path& path) {
    // Follows links, so a link shows the mode of its target.
    return fs::status(path).permissions();
}

std::string noise(std::size_t size) {
    return must(randomBytes(size));
}

std::size_t openDescriptors() {
    // The handle used for listing is counted too, so compare two counts rather than rely on one.
    return namesIn("/proc/self/fd").size();
}

} // namespace tarnwick::test
