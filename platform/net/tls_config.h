#pragma once

#include <memory>
#include <optional>

#include "platform/crypto/signing_key.h"
#include "platform/net/tls_stream.h"

struct ssl_ctx_st;
struct ssl_session_st;
struct x509_store_st;

namespace tarnwick {

/// The certificates that a server's chain must lead to.
class TrustPool {
public:
    [[nodiscard]] static TrustPool systemRoots();

    /// Exactly the certificates of a PEM text; nothing when it holds none.
    [[nodiscard]] static std::optional<TrustPool> fromPem(std::string_view pem);

private:
    friend class TlsConfig;
    TrustPool();

    std::unique_ptr<x509_store_st, void (*)(x509_store_st*)> store;
};

/// The TLS client settings towards one server: TLS 1.2 at least, chain and name always checked. Every
/// stream made from them resumes the latest session that an earlier one was given. The streams share
/// ownership of the settings, and all of them stay on one thread.
class TlsConfig : public std::enable_shared_from_this<TlsConfig> {
public:
    static Result<std::shared_ptr<TlsConfig>> create(std::string serverName, const TrustPool& trust);

    /// Sets the certificate that is presented whenever the server asks for one.
    Status setCertificate(const ClientCertificate& certificate);

    Result<TlsStream> newStream();

private:
    explicit TlsConfig(std::string serverName);

    static int keepSession(ssl_st* ssl, ssl_session_st* session);
    [[nodiscard]] bool expectServerName(ssl_st* ssl) const;

    std::string serverName;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> context;
    std::unique_ptr<ssl_session_st, void (*)(ssl_session_st*)> latestSession;
};

} // namespace tarnwick
