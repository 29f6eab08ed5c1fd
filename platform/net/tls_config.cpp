/*
 * Builds the trust store and the client settings from which the TLS streams to one server are
 * made. create refuses a pool whose store is null and otherwise shares that store with the
 * context. newStream gives each stream the name to verify and a copy of the session last saved by
 * keepSession, which OpenSSL calls while a stream runs. The context holds a bare pointer to its
 * TlsConfig, so each stream keeps the settings alive.
 */
#include "platform/net/tls_config.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include "platform/crypto/openssl.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/text/text.h"

namespace tarnwick {

TrustPool::TrustPool() : store(X509_STORE_new(), X509_STORE_free) {}

TrustPool TrustPool::systemRoots() {
    TrustPool pool;
    if (!pool.store) return pool;
    auto folder = environment(X509_get_default_cert_dir_env());
    if (folder.empty()) folder = X509_get_default_cert_dir();
    auto bundle = environment(X509_get_default_cert_file_env());
    // Parsing the bundle costs 20 ms a connection; the hashed folder is read one certificate at a time.
    if (bundle.empty() && !statusOf(folder)) bundle = X509_get_default_cert_file();

    X509_STORE_load_path(pool.store.get(), folder.c_str());
    if (!bundle.empty()) X509_STORE_load_file(pool.store.get(), bundle.c_str());
    // A root that could not be loaded is no failure here, and its error must not stay queued for a
    // later OpenSSL call on this thread.
    ERR_clear_error();
    return pool;
}

std::optional<TrustPool> TrustPool::fromPem(std::string_view pem) {
    constexpr std::string_view opening = "-----BEGIN CERTIFICATE-----";
    TrustPool pool;
    bool added = false;
    // Block by block, so that a damaged one does not hide those after it.
    for (auto at = pem.find(opening); pool.store && at != std::string_view::npos;) {
        const auto next = pem.find(opening, at + 1);
        // At the last block `next` is npos, and substr cuts the huge length down to what is left.
        // With markers at 0 and 1200, the blocks are the first 1200 bytes and the rest.
        const auto block = pem.substr(at, next - at);
        const openssl::Bio source(BIO_new_mem_buf(block.data(), static_cast<int>(block.size())));
        // With no callback, OpenSSL would ask for the password of an encrypted block at the
        // terminal; -1 makes that block fail instead.
        const auto noPassword = [](char*, int, int, void*) { return -1; };
        const openssl::Certificate certificate(PEM_read_bio_X509(source.get(), nullptr, noPassword, nullptr));
        if (certificate && X509_STORE_add_cert(pool.store.get(), certificate.get()) == 1) added = true;
        at = next;
    }
    ERR_clear_error();
    if (!added) return std::nullopt;
    // Whatever the user lists is trusted, be it a root, an intermediate or the server's own.
    X509_STORE_set_flags(pool.store.get(), X509_V_FLAG_PARTIAL_CHAIN);
    return pool;
}

TlsConfig::TlsConfig(std::string serverName)
    : serverName(std::move(serverName)), context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free),
      latestSession(nullptr, SSL_SESSION_free) {}

Result<std::shared_ptr<TlsConfig>> TlsConfig::create(std::string serverName, const TrustPool& trust) {
    std::shared_ptr<TlsConfig> config(new TlsConfig(std::move(serverName)));
    SSL_CTX* context = config->context.get();
    if (!context || !trust.store || SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
        return openssl::failure("tls");
    }
    // This takes a reference of its own, so the pool may go away before the config.
    SSL_CTX_set1_cert_store(context, trust.store.get());
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION);
    // Keeps OpenSSL from filling in a chain from the trust store when it sends the client
    // certificate.
    SSL_CTX_set_mode(context, SSL_MODE_NO_AUTO_CHAIN);
    SSL_CTX_set_app_data(context, config.get());
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(context, keepSession);
    return config;
}

Status TlsConfig::setCertificate(const ClientCertificate& certificate) {
    const auto key = openssl::keyFromSeed(certificate.seed.view());
    const auto length = static_cast<int>(certificate.der.size());
    // The certificate goes in first, so that OpenSSL checks the key against it and refuses one
    // that does not match.
    if (!key || SSL_CTX_use_certificate_ASN1(context.get(), length, openssl::input(certificate.der)) != 1 ||
        SSL_CTX_use_PrivateKey(context.get(), key.get()) != 1) {
        return openssl::failure("tls");
    }
    return {};
}

Result<TlsStream> TlsConfig::newStream() {
    // OpenSSL would take an empty name as leave to check none.
    const auto name = trimRight(serverName, ".");
    // A leading dot would make OpenSSL accept any subdomain, and a NUL would cut the name short
    // where it is passed as a C string.
    if (name.empty() || name.starts_with('.') || name.contains('\0')) return fail("tls: invalid server name");

    TlsStream::Handle ssl(SSL_new(context.get()), SSL_free);
    if (!ssl || !expectServerName(ssl.get())) return openssl::failure("tls");
    if (latestSession) {
        // A copy each, because OpenSSL marks a TLS 1.3 session as spent once a stream has used it.
        const Owned<SSL_SESSION, SSL_SESSION_free> session(SSL_SESSION_dup(latestSession.get()));
        if (!session || SSL_set_session(ssl.get(), session.get()) != 1) return openssl::failure("tls");
    }
    SSL_set_connect_state(ssl.get());
    return TlsStream::create(std::move(ssl), shared_from_this());
}

int TlsConfig::keepSession(SSL* ssl, SSL_SESSION* session) {
    auto* config = static_cast<TlsConfig*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    config->latestSession.reset(SSL_SESSION_dup(session));
    // Zero leaves the given session with OpenSSL to release; the config owns only its duplicate.
    return 0;
}

bool TlsConfig::expectServerName(SSL* ssl) const {
    // A zone is no part of an address in a certificate, so "fe80::1%eth0" is checked as "fe80::1".
    // No server name is sent for an address, since that extension carries host names only.
    if (const std::string literal(cut(serverName, "%").before); IpAddress::parse(literal)) {
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), literal.c_str()) == 1;
    }
    std::string name(trimRight(serverName, "."));
    // The subject's common name does not count, and neither does a wildcard within a label, such
    // as "w*.example.org".
    SSL_set_hostflags(ssl, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return SSL_set1_host(ssl, name.c_str()) == 1 && SSL_set_tlsext_host_name(ssl, name.data()) == 1;
}

} // namespace tarnwick
