/*
 * Starts vsftpd or proftpd inside the test's sandbox and returns from the constructor once the
 * server takes connections. The constructor makes the served folder and the certificate files,
 * reserves a loopback port, has one of the two command functions write the configuration, and
 * launches the argument list it gets back. The account is filled in from the same port and
 * certificate as the configuration, so the two agree without a fixed number anywhere.
 */
#include "tests/support/stock_server.h"

#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/crypto/random.h"
#include "platform/net/dialer.h"
#include "platform/os/file_system.h"
#include "platform/text/text.h"
#include "tools/qxtestserver/server_tls.h"

namespace tarnwick::test {
namespace {

using testserver::CertificateFiles;

// vsftpd takes the login name ftp as anonymous and accepts whatever password comes with it, so no
// password is passed in. What the tests do to files therefore rests on the anon_ switches.
Texts vsftpdCommand(std::string_view port, const CertificateFiles& tls) {
    // require_ssl_reuse makes a data connection resume the TLS session of its control connection,
    // and strict_ssl_read_eof fails an upload that ends without a proper TLS shutdown.
    put("stock/vsftpd.conf", fmt::format(R"(listen=YES
listen_address=127.0.0.1
listen_port={}
run_as_launching_user=YES
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
anonymous_enable=YES
ftp_username=nobody
anon_root={}
anon_world_readable_only=NO
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
ssl_enable=YES
allow_anon_ssl=YES
require_ssl_reuse=YES
strict_ssl_read_eof=YES
ssl_ciphers=HIGH
rsa_cert_file={}
rsa_private_key_file={}
)",
                                         port, fullPath("remote"), tls.certificate, tls.key));
    return {STOCK_SERVER_FOLDER "/usr/sbin/vsftpd", fullPath("stock/vsftpd.conf")};
}

Texts proftpdCommand(std::string_view port, const CertificateFiles& tls, const std::string& password,
                     std::string_view protocols) {
    // The password goes in on standard input and so stays out of the process list. The hash comes
    // back with a line end, which has to be trimmed or it would split the entry below.
    const auto hashed = run({"openssl", "passwd", "-6", "-stdin"}, password + '\n').out;
    // One line in the layout of /etc/passwd. With the uid and gid of the test itself, files that
    // the server writes belong to the test. /bin/false passes as a shell because RequireValidShell
    // is off.
    must(replaceFile("stock/users", ".users-",
                     fmt::format("ftp:{}:{}:{}::{}:/bin/false\n", trimSpace(hashed), getuid(), getgid(),
                                 fullPath("remote"))));
    put("stock/proftpd.conf",
        fmt::format(R"(ModulePath {0}/usr/lib/proftpd
LoadModule mod_tls.c
LoadModule mod_digest.c
DefaultAddress 127.0.0.1
SocketBindTight on
UseIPv6 off
UseReverseDNS off
Port {1}
User {2}
Group {3}
RootLogin on
UseFtpUsers off
PidFile {4}/pid
ScoreboardFile {4}/scoreboard
ControlsEngine off
DelayEngine off
WtmpLog off
TransferLog none
AuthOrder mod_auth_file.c
AuthUserFile {4}/users
RequireValidShell off
AllowOverwrite on
AllowStoreRestart on
DigestCache off
TLSEngine on
TLSRequired on
TLSProtocol {5}
TLSECCertificateFile {6}
TLSECCertificateKeyFile {7}
)",
                    STOCK_SERVER_FOLDER, port, getpwuid(getuid())->pw_name, getgrgid(getgid())->gr_name,
                    fullPath("stock"), protocols, tls.certificate, tls.key));
    // -n keeps proftpd in the foreground, so the child process is the server itself and its end
    // can be noticed.
    return {STOCK_SERVER_FOLDER "/usr/sbin/proftpd", "-n", "-c", fullPath("stock/proftpd.conf")};
}

/// A port that no other test can take: bound, so that the kernel hands it to nobody, yet not listening
/// and open to sharing, so that the server that is told its number can bind it too.
struct ReservedPort {
    Descriptor holder{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    HostPort address;

    ReservedPort() {
        const int share = 1;
        sockaddr_in loopback{
            .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        Endpoint bound;
        // The port is picked before sharing is turned on, so the kernel chooses one that is free.
        // Linux then lets the server bind it as well, provided that it sets SO_REUSEADDR too.
        if (bind(holder.get(), reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) != 0 ||
            setsockopt(holder.get(), SOL_SOCKET, SO_REUSEADDR, &share, sizeof share) != 0 ||
            getsockname(holder.get(), bound.raw(), &bound.length) != 0) {
            throw std::system_error(errno, std::generic_category(), "reserve a port");
        }
        address = bound.numeric();
    }
};

} // namespace

StockServer::StockServer(Kind kind) {
    fs::create_directory("remote");
    const auto tls = must(CertificateFiles::in(fullPath("stock"), {}));
    // Lives to the end of the constructor, past the wait for the server, so the number stays taken
    // until the server has bound it.
    const ReservedPort reserved;
    const auto& port = reserved.address.port;
    login = {.Address = reserved.address.text(),
             .User = "ftp",
             .Password = must(randomText()),
             .CA = tls.certificate};

    const auto* protocols = kind == Kind::proftpdTls12 ? "TLSv1.2" : "TLSv1.2 TLSv1.3";
    auto& started =
        process.emplace(kind == Kind::vsftpd ? vsftpdCommand(port, tls)
                                             : proftpdCommand(port, tls, login.Password, protocols));
    // The exit is checked before each dial, so a server that rejects its configuration is reported
    // with what it printed.
    await([&] {
        if (!started.running()) {
            throw std::runtime_error("the server did not start: " + started.out() + started.err());
        }
        return Dialer().dial({}, login.Address).has_value();
    });
}

// Indexed by the value of the enumerator, so the names must keep the order of Kind: proftpdTls12
// is 2 and picks the third. A kind without a name makes at() throw.
std::string stockServerName(const testing::TestParamInfo<StockServer::Kind>& info) {
    return std::array{"vsftpd", "proftpd", "proftpdTls12"}.at(std::to_underlying(info.param));
}

} // namespace tarnwick::test
