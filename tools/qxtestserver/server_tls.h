#pragma once

#include "platform/net/conn.h"
#include "tools/qxtestserver/settings.h"

struct ssl_ctx_st;

namespace tarnwick::testserver {

/// A self-signed certificate and its key, as PEM files in one folder.
struct CertificateFiles {
    std::string certificate;
    std::string key;

    /// Those that `folder` holds, made first if it holds none.
    static Result<CertificateFiles> in(std::string_view folder, const CertificateRequest& request);
};

/// The server's side of TLS, shared by all its connections. It asks every client for a certificate,
/// and refuses one that is not a valid device's.
class ServerTls {
public:
    static Result<ServerTls> create(const Settings& settings);

    [[nodiscard]] const std::string& certificateFile() const { return files.certificate; }

    Result<TlsStream> newStream() const;

private:
    explicit ServerTls(CertificateFiles files);

    CertificateFiles files;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> context;
};

[[nodiscard]] bool wasResumed(const TlsStream& stream);

/// Sends another session ticket: a record that carries no data. It takes TLS 1.3.
Status sendTicket(Conn& conn);

/// The identifier of the device that the client presented; empty if it presented none.
Result<std::string> presentedDevice(const TlsStream& stream);

} // namespace tarnwick::testserver
