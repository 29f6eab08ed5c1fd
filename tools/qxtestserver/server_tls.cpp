#include "tools/qxtestserver/server_tls.h"

#include <array>

#include <openssl/pem.h>

#include "platform/crypto/hash.h"
#include "platform/crypto/openssl.h"
#include "platform/os/file_system.h"
#include "platform/text/encoding.h"
#include "platform/text/path.h"

namespace tarnwick::testserver {
namespace {

constexpr long day = 24L * 60 * 60;

bool addExtension(X509* certificate, int kind, const std::string& value) {
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, nullptr, kind, value.c_str()));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

openssl::Certificate selfSigned(EVP_PKEY* key, const CertificateRequest& request) {
    openssl::Certificate certificate(X509_new());
    X509* fields = certificate.get();
    const bool made = fields && X509_set_version(fields, X509_VERSION_3) == 1 &&
                      ASN1_INTEGER_set(X509_get_serialNumber(fields), 1) == 1 &&
                      X509_gmtime_adj(X509_getm_notBefore(fields), -2 * day) &&
                      X509_gmtime_adj(X509_getm_notAfter(fields), request.expired ? -day : 3650 * day) &&
                      X509_NAME_add_entry_by_txt(X509_get_subject_name(fields), "CN", MBSTRING_ASC,
                                                 openssl::input(request.commonName), -1, -1, 0) == 1 &&
                      X509_set_issuer_name(fields, X509_get_subject_name(fields)) == 1 &&
                      X509_set_pubkey(fields, key) == 1 &&
                      (request.alternativeNames.empty() ||
                       addExtension(fields, NID_subject_alt_name, request.alternativeNames)) &&
                      X509_sign(fields, key, EVP_sha256()) > 0;
    return made ? std::move(certificate) : nullptr;
}

template <class WritePem>
Status savePem(std::string_view path, WritePem writePem) {
    const openssl::Bio memory(BIO_new(BIO_s_mem()));
    if (!memory || writePem(memory.get()) != 1) return openssl::failure("write certificate");
    char* text = nullptr;
    const auto length = BIO_get_mem_data(memory.get(), &text);
    return replaceFile(path, ".pem-", {text, static_cast<std::size_t>(length)});
}

int checkDeviceCertificate(X509_STORE_CTX* check, void* /*unused*/) {
    X509* certificate = X509_STORE_CTX_get0_cert(check);
    EVP_PKEY* key = X509_get0_pubkey(certificate);
    const bool valid = key && EVP_PKEY_is_a(key, "ED25519") == 1 && X509_verify(certificate, key) == 1 &&
                       X509_cmp_current_time(X509_get0_notBefore(certificate)) < 0 &&
                       X509_cmp_current_time(X509_get0_notAfter(certificate)) > 0 &&
                       X509_get_extended_key_usage(certificate) == XKU_SSL_CLIENT;
    return valid ? 1 : 0;
}

} // namespace

Result<CertificateFiles> CertificateFiles::in(std::string_view folder, const CertificateRequest& request) {
    CertificateFiles files{path::join(folder, "localhost.crt"), path::join(folder, "localhost.key")};
    if (statusOf(files.certificate) && statusOf(files.key)) return files;

    const openssl::Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const auto certificate = key ? selfSigned(key.get(), request) : nullptr;
    if (!certificate) return openssl::failure("create certificate");
    TRY(createFolders(folder));
    TRY(savePem(files.key, [&](BIO* out) {
        return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }));
    TRY(savePem(files.certificate, [&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); }));
    return files;
}

ServerTls::ServerTls(CertificateFiles files)
    : files(std::move(files)), context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free) {}

Result<ServerTls> ServerTls::create(const Settings& settings) {
    constexpr std::array versions{TLS1_1_VERSION, TLS1_2_VERSION, TLS1_3_VERSION};
    constexpr std::string_view sessionContext = "qxtestserver";
    ServerTls tls(TRY(CertificateFiles::in(settings.stateFolder, settings.certificate)));
    SSL_CTX* context = tls.context.get();
    if (!context || SSL_CTX_use_certificate_chain_file(context, tls.files.certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, tls.files.key.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_set_max_proto_version(context, versions.at(std::to_underlying(settings.newestTls))) != 1 ||
        SSL_CTX_set_session_id_context(context, openssl::input(sessionContext), sessionContext.size()) != 1) {
        return openssl::failure("tls");
    }
    if (settings.newestTls == TlsVersion::tls11) SSL_CTX_set_security_level(context, 0);
    if (!settings.extendedMasterSecret) SSL_CTX_set_options(context, SSL_OP_NO_EXTENDED_MASTER_SECRET);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(context, checkDeviceCertificate, nullptr);
    return tls;
}

Result<TlsStream> ServerTls::newStream() const {
    TlsStream::Handle ssl(SSL_new(context.get()), SSL_free);
    if (!ssl) return openssl::failure("tls");
    SSL_set_accept_state(ssl.get());
    return TlsStream::create(std::move(ssl));
}

bool wasResumed(const TlsStream& stream) {
    return SSL_session_reused(stream.native()) == 1;
}

Status sendTicket(Conn& conn) {
    if (SSL_new_session_ticket(conn.tls()->native()) != 1) return openssl::failure("tls");
    return conn.handshake();
}

Result<std::string> presentedDevice(const TlsStream& stream) {
    const X509* certificate = SSL_get0_peer_certificate(stream.native());
    if (!certificate) return "";
    const auto keyInfo = TRY(openssl::toDer(i2d_PUBKEY, X509_get0_pubkey(certificate)));
    return toHex(TRY(sha256(keyInfo)));
}

} // namespace tarnwick::testserver
