#pragma once

#include "access/ftp.h"
#include "platform/os/file.h"

namespace tarnwick::access {

/// The transfer digest of a file's first bytes: CRC-32C, a hyphen and SHA-256, in hexadecimal. The
/// file's own position stays where it is.
Result<std::string> digest(const File& file, std::int64_t length);

/// The 32 bytes of their SHA-256 alone, for servers without checkpoints.
Result<std::string> prefixSha256(const File& file, std::int64_t length);

/// Stands between the source of one transfer and its destination, to report progress and to stop the
/// transfer when its context ends. It lives inside the operation that owns the context and the account.
struct meter {
    const Context& ctx;
    Reader src;
    const FTPAccount& a;
    std::int64_t done; ///< Starts at the resume offset.
    std::int64_t total;
    Clock::time_point last = Clock::time_point::min();

    Result<std::size_t> Read(std::span<char> buffer);

    /// `Read` as a value that refers to this object.
    [[nodiscard]] Reader reader() { return std::bind_front(&meter::Read, this); }
};

} // namespace tarnwick::access
