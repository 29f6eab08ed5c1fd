#include <algorithm>

#include "access/check.h"
#include "access/names.h"
#include "ftp/ftp.h"

namespace tarnwick::access {
namespace {

/// One attempt to complete a remote file.
struct Attempt {
    const FTPAccount& account;
    ftp::ServerConn& conn;
    File& file;
    const FileStatus& original;
    std::string_view remote;

    /// How many bytes the server holds already, once they are confirmed to be the file's first ones.
    Result<std::int64_t> confirmedOffset() const {
        const auto offset = TRY(remoteSize());
        if (offset > original.size()) return fail("remote larger than source");
        if (offset > 0 && !conn.SupportsCheckpoints()) {
            const auto theirs = TRY(conn.SHA256(remote));
            if (TRY(prefixSha256(file, offset)) != theirs) return fail("remote prefix differs");
        }
        TRY(account.start(conn, file, remote, FTPAccount::Direction::upload, offset, original.size()));
        return offset;
    }

    Result<std::int64_t> remoteSize() const {
        auto size = conn.FileSize(remote);
        if (size) return std::max<std::int64_t>(*size, 0);
        if (ftp::hasCode(size.error(), ftp::status::fileUnavailable)) return 0;
        return size;
    }

    Status store(const Context& ctx, std::int64_t offset) const {
        if (offset == original.size() && offset != 0) return {};
        TRY(file.seek(offset));
        meter metered{ctx, file.reader(), account, offset, original.size()};
        TRY(conn.StorFrom(remote, metered.reader(), static_cast<std::uint64_t>(offset)));
        if (conn.FileSize(remote) != original.size()) return fail(unexpectedEOF());
        return {};
    }

    Status verify() const {
        if (conn.SupportsCheckpoints()) return account.finish(conn, file, original.size());
        // Nothing else would notice that the server got part of the old content and part of the new.
        if (TRY(file.status()).modified() != original.modified()) return fail("source changed");
        return {};
    }
};

} // namespace

Status FTPAccount::Upload(const Context& ctx, std::string_view local, std::string_view remote) const {
    TRY(remotePath(remote));
    // Opening a named pipe would otherwise wait for a writer; on a regular file the flag does nothing.
    auto file = TRY(File::open(local, O_RDONLY | O_NONBLOCK));
    const auto original = file.status();
    if (!original || !original->isRegular()) return fail("regular file required");

    const auto conn = TRY(connect(ctx));
    const Attempt attempt{*this, *conn, file, *original, remote};
    const auto offset = TRY(attempt.confirmedOffset());
    TRY(attempt.store(ctx, offset));
    return attempt.verify();
}

} // namespace tarnwick::access
