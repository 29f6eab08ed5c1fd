/*
 * Checks a transfer at both ends and meters what flows between. `start` sends the server a digest
 * of the bytes already held, before new data moves; `finish` sends the digest of the whole file
 * afterwards. Between the two, `meter::Read` passes data through, keeps the running count in
 * `done` and reports progress through the account. `start` returns success at once if the server
 * has no checkpoints, but `finish` does not ask, so its caller must.
 */
#include "access/check.h"

#include "ftp/ftp.h"
#include "platform/crypto/hash.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"

namespace tarnwick::access {
namespace {

constexpr std::int64_t reportBlock = 256 * 1024L;
constexpr auto reportInterval = 100ms;

// Feeds each chunk to all the sums in turn, so `digest` gets both of its hashes from a single read
// of the file.
template <class... Sums>
Status sumPrefix(const File& file, std::int64_t length, Sums&... sums) {
    return withoutValue(copyStream(file.prefix(length), [&](std::string_view bytes) {
        (sums.add(bytes), ...);
        return Status();
    }));
}

// Drops the leading slash after cleaning, so "/a/b" and "a/b" encode alike. The encoding also
// keeps spaces in a path from splitting the space-separated QXSTART argument.
std::string encodedPath(std::string_view remote) {
    const auto cleaned = path::clean(remote);
    return base64Url.encode(std::string_view(cleaned).substr(cleaned.starts_with('/') ? 1 : 0));
}

} // namespace

Result<std::string> digest(const File& file, std::int64_t length) {
    Crc32c crc;
    Sha256 sha;
    TRY(sumPrefix(file, length, crc, sha));
    const auto hash = TRY(sha.finish());
    return fmt::format("{:08x}-{}", crc.value(), toHex(hash));
}

Result<std::string> prefixSha256(const File& file, std::int64_t length) {
    Sha256 sha;
    TRY(sumPrefix(file, length, sha));
    return sha.finish();
}

Status FTPAccount::start(ftp::ServerConn& conn, const File& file, std::string_view remote,
                         Direction direction, std::int64_t offset, std::int64_t total) const {
    if (!conn.SupportsCheckpoints()) return {};
    report("Checking prefix", offset, total);
    const auto held = TRY(digest(file, offset));
    const auto argument = fmt::format("{} {} {} {} {}", std::to_underlying(direction), encodedPath(remote),
                                      total, offset, held);
    const auto reply = TRY(conn.Checkpoint("QXSTART", argument));
    report(reply, offset, total);
    return {};
}

Status FTPAccount::finish(ftp::ServerConn& conn, const File& file, std::int64_t size) const {
    report("Verifying CRC32C + SHA-256", size, size);
    const auto whole = TRY(digest(file, size));
    const auto reply = TRY(conn.Checkpoint("QXDONE", whole));
    report(reply, size, size);
    return {};
}

Result<std::size_t> meter::Read(std::span<char> buffer) {
    TRY(ctx.check());
    auto count = src(buffer);
    // A failed read counts as zero bytes; its error still reaches the caller through `count`.
    const auto before = std::exchange(done, done + static_cast<std::int64_t>(count.value_or(0)));
    // Limits how often progress is reported. Going from 262000 to 263000 bytes crosses the
    // 262144-byte block (quotient 0 to 1) and reports even within 100 ms. `last` starts at the
    // earliest time point, so the first read reports too.
    if (before / reportBlock != done / reportBlock || Clock::now() > last + reportInterval || done == total) {
        a.report(transferringEvent, done, total);
        last = Clock::now();
    }
    return count;
}

} // namespace tarnwick::access
