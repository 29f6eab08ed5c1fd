/*
 * Downloads through a partial file that can be resumed, and gives it the final name last.
 * `Download` notes the remote size and time, opens the partial whose name is derived from them,
 * and takes its length as the resume offset. An `Attempt` then checks the bytes held, fetches the
 * rest and verifies the result, in that order. A failure in one of these steps returns before
 * `publish`, so the local name does not appear.
 */
#include "access/check.h"
#include "access/names.h"
#include "access/partial_file.h"
#include "ftp/ftp.h"
#include "platform/crypto/hash.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"
#include "platform/text/text.h"

namespace tarnwick::access {
namespace {

/// The remote file as it was when the download began.
struct Source {
    std::string_view path;
    std::int64_t size;
    Timestamp modified;
};

/// The name is a digest of all that must stay the same for the bytes held to be worth resuming.
Result<PartialFile> openPartial(const FTPAccount& account, const Source& source, std::string_view local) {
    // Refuses an occupied destination before a partial file is opened for it.
    if (!isAbsent(linkStatusOf(local))) return fail(std::errc::file_exists);
    // Quoting keeps neighbouring fields apart. If the remote file grows from 10 to 12 bytes or
    // gets a new time, the name changes, and old bytes are not continued with new ones.
    const auto transfer = TRY(sha256(
        fmt::format("{} {} {} {} {} {}", quote(account.Address), quote(account.User), quote(source.path),
                    quote(path::base(local)), source.size, source.modified.unixSeconds())));
    return PartialFile::open(path::holder(local), fmt::format(".tarn-{}.part", toHex(transfer)));
}

/// One attempt to complete a partial file.
struct Attempt {
    const FTPAccount& account;
    ftp::ServerConn& conn;
    const Source& source;
    PartialFile& partial;
    // The partial's length when the attempt began. It stays fixed while the file grows, which is
    // how `verify` can tell a resumed download from a fresh one.
    std::int64_t offset;

    // The size test comes first because `start` hashes `offset` bytes and announces them against
    // the source size. A rejected checkpoint quarantines the partial, since its bytes differ from
    // the server's; other errors, such as a lost connection, leave it for the next attempt.
    Status checkPrefix() const {
        if (offset > source.size) return fail("partial larger than source");
        auto started = account.start(conn, partial.file(), source.path, FTPAccount::Direction::download,
                                     offset, source.size);
        if (!started && ftp::hasCode(started.error(), ftp::status::checkpointRejected)) partial.quarantine();
        return started;
    }

    Status retrieve(const Context& ctx) const {
        // A partial that is already full needs no more data and goes straight to `verify`. An
        // empty source is still requested.
        if (offset == source.size && source.size != 0) return {};
        auto response = TRY(conn.RetrFrom(source.path, static_cast<std::uint64_t>(offset)));
        meter metered{ctx, response.reader(), account, offset, source.size};
        // Stops a server that sends too much. With a size of 100 and an offset of 60, a 50-byte
        // read brings `done` to 110; the next read then gives 0, the copy ends, and the size test
        // below fails the attempt.
        const auto hasSurplus = [&] { return metered.done > source.size; };
        const auto copied =
            copyStream([&](std::span<char> buffer) { return hasSurplus() ? 0 : metered.Read(buffer); },
                       std::bind_front(&PartialFile::append, &partial));
        const auto closed = response.Close();
        // What the server says to our hanging up on its surplus explains nothing.
        TRY(joined({withoutValue(copied), hasSurplus() ? Status() : closed}));
        // Catches a stream that ended early although both the copy and the close reported success.
        if (metered.done != source.size) return fail(unexpectedEOF());
        return {};
    }

    // The time is read again after the transfer, to notice a source that was modified meanwhile.
    // The separate SHA-256 comparison is for resumed files on servers without checkpoints, where
    // nothing else has tested the older bytes.
    Status verify() const {
        TRY(partial.sync());
        if (conn.SupportsCheckpoints()) TRY(account.finish(conn, partial.file(), source.size));
        TRY(partial.close());
        if (conn.GetTime(source.path) != source.modified) return fail("source changed");
        return offset > 0 && !conn.SupportsCheckpoints() ? compareWithServer() : Status();
    }

    Status compareWithServer() const {
        const auto theirs = TRY(conn.SHA256(source.path));
        // Hashes the partial at its present length, so both the resumed bytes and the new ones are
        // covered.
        const auto ours = TRY(prefixSha256(partial.file(), TRY(partial.file().status()).size()));
        if (ours != theirs) return fail("checksum mismatch, inspect partial " + partial.quarantine());
        return {};
    }
};

} // namespace

Status FTPAccount::Download(const Context& ctx, std::string_view remote, std::string_view local) const {
    TRY(remotePath(remote));
    const auto conn = TRY(connect(ctx));
    // Size and time must be known before the partial is opened, because its name depends on them.
    const auto size = TRY(conn->FileSize(remote));
    const auto modified = TRY(conn->GetTime(remote));
    const Source source{remote, size, modified};

    auto partial = TRY(openPartial(*this, source, local));
    const auto offset = TRY(partial.file().status()).size();
    const Attempt attempt{*this, *conn, source, partial, offset};
    TRY(attempt.checkPrefix());
    TRY(attempt.retrieve(ctx));
    TRY(attempt.verify());
    return partial.publish(local);
}

} // namespace tarnwick::access
