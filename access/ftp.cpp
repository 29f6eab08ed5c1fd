/*
 * Opens the authenticated connections that the account's operations run on, and lists folders.
 * `connect` checks the credentials and address, builds the TLS settings with the trusted roots and
 * the optional device certificate, then dials, logs in and, for a paired device, demands proof
 * from the server. The caller owns the connection it gets. `dialConn` supplies the sockets, both
 * for control and for data.
 */
#include "access/ftp.h"

#include "access/key.h"
#include "access/names.h"
#include "ftp/ftp.h"
#include "platform/os/file_system.h"
#include "platform/text/text.h"

namespace tarnwick::access {
namespace {

constexpr auto dialTimeout = 10s;
constexpr auto shutTimeout = 3s;
constexpr auto connectionLifetime = 24h;
constexpr std::size_t largestCaFile = 16UZ << 20U;

/// The dial function of one control connection and its data connections.
class dialConn {
public:
    dialConn(Context ctx, std::shared_ptr<TlsConfig> tls) : ctx(std::move(ctx)), tls(std::move(tls)) {}

    Result<Conn> operator()(std::string_view /*network*/, std::string_view address) {
        Conn conn(TRY(dialer.dial(ctx, address)));
        // Caps the life of each socket at 24 hours, even when the context itself allows longer.
        conn.socket().setDeadline(ctx.limitedTo(connectionLifetime).deadline);
        // The first is the control connection, which the FTP client upgrades after AUTH TLS.
        if (!std::exchange(first, false)) conn.startTls(TRY(tls->newStream()));
        return conn;
    }

private:
    Dialer dialer{.timeout = dialTimeout};
    Context ctx;
    std::shared_ptr<TlsConfig> tls;
    // Makes an instance good for one control connection; `connect` therefore builds a new one for
    // each dial. Reusing one would start TLS at once on the next control connection, ahead of AUTH
    // TLS.
    bool first = true;
};

// A named CA file takes the place of the system roots; it is not added to them. A file that yields
// no pool is an error and does not fall back to the system's.
Result<TrustPool> trustedRoots(const std::string& caFile) {
    if (caFile.empty()) return TrustPool::systemRoots();
    auto pool = TrustPool::fromPem(TRY(readFile(caFile, largestCaFile)));
    if (!pool) return fail("invalid CA");
    return *std::move(pool);
}

// Takes the listing by value so that the names can be moved out of it.
std::vector<FTPEntry> plainEntries(std::vector<ftp::Entry> listed) {
    std::vector<FTPEntry> entries;
    entries.reserve(listed.size());
    for (auto& entry : listed) {
        if (entry.Type == ftp::EntryType::link || !isPlainName(entry.Name)) continue;
        entries.push_back({std::move(entry.Name), entry.Type == ftp::EntryType::folder, entry.Size});
    }
    return entries;
}

} // namespace

Result<std::unique_ptr<ftp::ServerConn>> FTPAccount::connect(const Context& ctx) const {
    // FTP commands are lines, so a line break in a user name or password would end the command
    // early and start another.
    if (breaksLine(User) || breaksLine(Password)) return fail("invalid FTPS credentials");
    const auto server = TRY(address(Address, defaultPort));
    const auto roots = TRY(trustedRoots(CA));
    // The TLS settings take the bare host, while dialling needs host and port.
    const auto tls = TRY(TlsConfig::create(server.host, roots));
    std::optional<device> identity;
    if (!Identity.empty()) {
        identity.emplace(TRY(loadDevice()));
        // The certificate must be in place before dialling, because the TLS handshake presents it.
        // A device that is not yet paired presents one too.
        TRY(tls->setCertificate(TRY(identity->certificate())));
    }
    const bool paired = identity && identity->paired();

    auto conn = TRY(
        ftp::Dial(server.dialable, {ftp::DialWithContext(ctx), ftp::DialWithDialFunc(dialConn(ctx, tls)),
                                    ftp::DialWithTrustPasvIP(false), ftp::DialWithShutTimeout(shutTimeout),
                                    ftp::DialWithExplicitTLS(tls)}));
    // Once paired, an empty password goes out in place of the real one.
    if (!conn->Login(User, paired ? std::string_view() : Password)) return fail("FTPS authentication failed");
    // Needs the logged-in connection. If the proof fails, the connection is destroyed on return
    // and no caller gets to use it.
    if (paired) TRY(identity->proof(*conn, "QXVERIFY", User));
    return conn;
}

void FTPAccount::report(std::string_view message, std::int64_t done, std::int64_t total) const {
    // Calling an empty `std::function` would throw, so an account without a callback is simply
    // silent.
    if (Progress) Progress(message, done, total);
}

Result<std::vector<FTPEntry>> FTPAccount::List(const Context& ctx, std::string_view path) const {
    TRY(remotePath(path));
    const auto conn = TRY(connect(ctx));
    return plainEntries(TRY(conn->List(path)));
}

} // namespace tarnwick::access
