#pragma once

#include <sys/resource.h>

#include <filesystem>

#include "tests/support/expect.h"

namespace tarnwick::test {

namespace fs = std::filesystem;

/// A scratch folder that is, for as long as this lives, the working folder, the home folder and the
/// place of configuration and keys. The user's session bus is out of reach.
class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

private:
    fs::path previous;
    fs::path folder;
};

/// A test in a sandbox, where relative paths are all that it needs.
class Sandboxed : public testing::Test {
    Sandbox sandbox;
};

/// Makes writes beyond a size fail as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit();

private:
    rlimit previous{};
};

void setEnvironment(const char* name, const std::string& value);

[[nodiscard]] std::string fullPath(const fs::path& path);

/// Creates the folders above the file too.
void put(const fs::path& path, std::string_view content);

[[nodiscard]] std::string contentOf(const fs::path& path);

/// Compares without printing megabytes when it fails.
[[nodiscard]] testing::AssertionResult holds(const fs::path& path, std::string_view content);

/// Sorted.
[[nodiscard]] Texts namesIn(const fs::path& folder);

[[nodiscard]] fs::perms modeOf(const fs::path& path);

/// Bytes without a pattern, so that a misplaced piece shows.
[[nodiscard]] std::string noise(std::size_t size);

[[nodiscard]] std::size_t openDescriptors();

} // namespace tarnwick::test
