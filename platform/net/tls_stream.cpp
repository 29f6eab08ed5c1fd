/*
 * Runs OpenSSL in memory and does the socket work around it. Through a custom BIO, OpenSSL reads
 * from Wire::unread and writes to Wire::outgoing; settle then sends what was written and turns
 * queued errors into `health`, and refill waits for input once OpenSSL has run dry. read and write
 * complete the handshake first, and all three fail at once when `health` has failed. farewell
 * hands its bytes to the caller instead of sending them.
 */
#include "platform/net/tls_stream.h"

#include <array>

#include <openssl/err.h>

#include "platform/base/stream.h"
#include "platform/crypto/openssl.h"
#include "platform/text/text.h"

namespace tarnwick {

/// What OpenSSL sees of the network: two buffers, which the stream fills and sends in large pieces.
/// OpenSSL's own read-ahead stays off, since it moves all that is left in its buffer for every record.
struct TlsStream::Wire {
    std::string outgoing;
    std::unique_ptr<std::array<char, pieceSize>> incoming =
        std::make_unique_for_overwrite<std::array<char, pieceSize>>();
    // A view into `incoming`, which refill overwrites, so a refill may come only after OpenSSL has
    // taken all of it.
    std::string_view unread;

    /// Waits for more input; false at the end of the connection.
    Result<bool> refill(Socket& socket) {
        const auto count = TRY(socket.read(*incoming));
        unread = {incoming->data(), count};
        return count > 0;
    }

    static Wire& of(BIO* bio) { return *static_cast<Wire*>(BIO_get_data(bio)); }

    static int receive(BIO* bio, char* data, std::size_t size, std::size_t* received) {
        auto& unread = of(bio).unread;
        *received = unread.copy(data, size);
        unread.remove_prefix(*received);
        BIO_clear_retry_flags(bio);
        // Running dry is a reason to retry, not the end: without the flag OpenSSL would take it
        // for a failed or closed connection.
        if (*received == 0) BIO_set_retry_read(bio);
        return *received > 0 ? 1 : 0;
    }

    static int send(BIO* bio, const char* data, std::size_t size, std::size_t* sent) {
        of(bio).outgoing.append(data, size);
        *sent = size;
        return 1;
    }

    static const BIO_METHOD* method() {
        // Never freed: streams on other threads may outlive the static objects at exit.
        static const BIO_METHOD* const shared = [] {
            BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "wire");
            if (!made) return made;
            BIO_meth_set_read_ex(made, receive);
            BIO_meth_set_write_ex(made, send);
            // OpenSSL flushes during the handshake and needs a positive answer, though the bytes
            // just stay in `outgoing` until settle sends them.
            BIO_meth_set_ctrl(
                made, [](BIO*, int request, long, void*) { return request == BIO_CTRL_FLUSH ? 1L : 0L; });
            return made;
        }();
        return shared;
    }
};

TlsStream::TlsStream(Handle ssl, std::unique_ptr<Wire> wire, std::shared_ptr<const void> settings)
    : settings(std::move(settings)), wire(std::move(wire)), ssl(std::move(ssl)) {}

TlsStream::TlsStream(TlsStream&& other) noexcept = default;
TlsStream& TlsStream::operator=(TlsStream&& other) noexcept = default;
TlsStream::~TlsStream() = default;

Result<TlsStream> TlsStream::create(Handle ssl, std::shared_ptr<const void> settings) {
    auto wire = std::make_unique<Wire>();
    BIO* bio = Wire::method() ? BIO_new(Wire::method()) : nullptr;
    if (!bio) return openssl::failure("tls");
    // The BIO keeps the address of the Wire itself. Moving the stream moves only the unique_ptr,
    // so that address stays good.
    BIO_set_data(bio, wire.get());
    BIO_set_init(bio, 1);
    SSL_set_bio(ssl.get(), bio, bio);
    return TlsStream(std::move(ssl), std::move(wire), std::move(settings));
}

Status TlsStream::handshake(Socket& socket) {
    TRY(health);
    while (SSL_is_init_finished(native()) != 1) {
        ERR_clear_error();
        SSL_do_handshake(native());
        // Our messages must leave before refill waits, or both sides would wait for each other.
        // The last of them leave here too, before the loop ends. A refill that fails does not
        // touch `health`, so a later call can continue the handshake.
        TRY(settle(socket, "tls handshake"));
        if (SSL_is_init_finished(native()) == 1) break;
        if (peerSaidGoodbye() || !TRY(wire->refill(socket))) {
            return fail(unexpectedEOF().during("tls handshake", socket.peer().text()));
        }
    }
    return {};
}

Result<std::size_t> TlsStream::read(Socket& socket, std::span<char> buffer) {
    TRY(handshake(socket));
    while (true) {
        ERR_clear_error();
        std::size_t total = 0;
        std::size_t count = 0;
        // Drains the records that have already arrived: two of 100 and 50 bytes, with room for
        // 4096, give 150 in one call.
        while (total < buffer.size() &&
               SSL_read_ex(native(), &buffer[total], buffer.size() - total, &count) == 1) {
            total += count;
        }
        // Reading can produce output as well, such as the answer to a key update, so this runs
        // even when bytes came.
        const auto settled = settle(socket, "read");
        // The bytes before a damaged record are good; the failure is kept for the next call.
        if (total > 0 || buffer.empty()) return total;
        TRY(settled);
        if (peerSaidGoodbye()) return 0;
        if (TRY(wire->refill(socket))) continue;
        if (insideRecord()) return fail(unexpectedEOF().during("read", socket.peer().text()));
        return 0;
    }
}

Status TlsStream::write(Socket& socket, std::string_view bytes) {
    TRY(handshake(socket));
    while (!bytes.empty()) {
        // Each piece is sent before the next is encrypted, so `outgoing` does not grow with the
        // length of `bytes`.
        const auto piece = bytes.substr(0, pieceSize);
        ERR_clear_error();
        std::size_t taken = 0;
        const bool accepted = SSL_write_ex(native(), piece.data(), piece.size(), &taken) == 1;
        TRY(settle(socket, "write"));
        if (!accepted) return fail(Error(std::errc::broken_pipe).during("write", socket.peer().text()));
        bytes.remove_prefix(taken);
    }
    return {};
}

std::string TlsStream::farewell() {
    if (!health || SSL_is_init_finished(native()) != 1) return {};
    // Asked for again, farewell gives an empty string: OpenSSL has marked the notice as sent, and
    // `outgoing` has been emptied.
    if ((SSL_get_shutdown(native()) & SSL_SENT_SHUTDOWN) == 0) SSL_shutdown(native());
    ERR_clear_error();
    return std::exchange(wire->outgoing, {});
}

Result<std::string> TlsStream::exportKeyingMaterial(std::string_view label, std::string_view context,
                                                    std::size_t length) const {
    if (SSL_is_init_finished(native()) != 1) return fail("tls: handshake not complete");
    if (SSL_version(native()) < TLS1_3_VERSION && SSL_get_extms_support(native()) != 1) {
        return fail("tls: keying material needs TLS 1.3 or the extended master secret");
    }
    std::string material(length, '\0');
    // The final 1 mixes in the context even when it is empty, which under TLS 1.2 gives other
    // bytes than using no context.
    if (SSL_export_keying_material(native(), openssl::output(material), length, label.data(), label.size(),
                                   openssl::input(context), context.size(), 1) != 1) {
        return openssl::failure("tls");
    }
    return material;
}

bool TlsStream::peerSaidGoodbye() const {
    return (SSL_get_shutdown(native()) & SSL_RECEIVED_SHUTDOWN) != 0;
}

bool TlsStream::insideRecord() const {
    // "RB" means that a record's header has been read and its body is awaited. SSL_has_pending
    // covers bytes that are buffered but not yet processed, such as part of a header.
    const bool awaitsBody = std::string_view(SSL_rstate_string(native())) == "RB";
    return awaitsBody || SSL_has_pending(native()) == 1;
}

/// Follows every call into OpenSSL: sends what it produced, and reports what went wrong in it.
Status TlsStream::settle(Socket& socket, std::string_view operation) {
    if (ERR_peek_error() != 0) {
        auto reason = openssl::takeReason();
        // The queued reason says only that verification failed; the verdict adds why, for example
        // that the certificate has expired.
        if (const long verdict = SSL_get_verify_result(native());
            verdict != X509_V_OK && !SSL_is_server(native())) {
            reason += ": " + toLower(X509_verify_cert_error_string(verdict));
        }
        health = fail(Error(std::move(reason)).during(operation, socket.peer().text()));
    }
    // Sent even after a failure, since it may hold the alert that tells the peer of it. The
    // earlier error is then kept over one from this write.
    if (!wire->outgoing.empty()) {
        const auto sent = socket.write(wire->outgoing);
        wire->outgoing.clear();
        if (health) health = sent;
    }
    return health;
}

} // namespace tarnwick
