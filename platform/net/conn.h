#pragma once

#include <optional>

#include "platform/base/stream.h"
#include "platform/net/socket.h"
#include "platform/net/tls_stream.h"

namespace tarnwick {

/// The sole owner of one network connection, which is plain until `startTls` and never again after.
class Conn {
public:
    explicit Conn(Socket socket) : transport(std::move(socket)) {}

    void startTls(TlsStream stream) { session = std::move(stream); }

    [[nodiscard]] Socket& socket() { return transport; }

    /// Null while the connection is plain.
    [[nodiscard]] const TlsStream* tls() const { return session ? &*session : nullptr; }

    /// Runs a pending TLS handshake now instead of at the first read or write.
    Status handshake();

    Result<std::size_t> read(std::span<char> buffer);
    Status write(std::string_view bytes);

    /// Both refer to this object, which must stay where it is.
    [[nodiscard]] Reader reader();
    [[nodiscard]] Writer writer();

    /// These end the TLS session in good order and then do what their namesakes of `Socket` do.
    Status close();
    Status closeAfterDelivery(Duration patience);

private:
    [[nodiscard]] std::string farewell();

    Socket transport;
    std::optional<TlsStream> session;
};

} // namespace tarnwick
