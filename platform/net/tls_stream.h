#pragma once

#include <memory>

#include "platform/net/socket.h"

struct ssl_st;

namespace tarnwick {

/// The sole owner of one TLS session, which runs over the socket that each call is given. The
/// handshake happens at the first read or write. A failure of TLS itself or of a write is final.
class TlsStream {
public:
    using Handle = std::unique_ptr<ssl_st, void (*)(ssl_st*)>;

    /// `settings` is whatever the callbacks of `ssl` refer to; it is kept alive with the stream.
    static Result<TlsStream> create(Handle ssl, std::shared_ptr<const void> settings = {});

    TlsStream(TlsStream&& other) noexcept;
    TlsStream& operator=(TlsStream&& other) noexcept;
    ~TlsStream();

    Status handshake(Socket& socket);

    /// Gives all that has arrived, waiting only while nothing has. A connection that ends between two
    /// records ends the stream, since some servers never say goodbye; inside a record it is an error.
    Result<std::size_t> read(Socket& socket, std::span<char> buffer);

    Status write(Socket& socket, std::string_view bytes);

    /// The record that tells the peer that the stream is complete; empty if it never ran or has failed.
    [[nodiscard]] std::string farewell();

    /// Whether the peer has sent its own.
    [[nodiscard]] bool peerSaidGoodbye() const;

    /// Keying material by RFC 5705. Refused on TLS 1.2 without the extended master secret, where two
    /// different sessions can be made to export the same bytes.
    Result<std::string> exportKeyingMaterial(std::string_view label, std::string_view context,
                                             std::size_t length) const;

    [[nodiscard]] ssl_st* native() const { return ssl.get(); }

private:
    struct Wire;

    TlsStream(Handle ssl, std::unique_ptr<Wire> wire, std::shared_ptr<const void> settings);

    [[nodiscard]] bool insideRecord() const;
    Status settle(Socket& socket, std::string_view operation);

    std::shared_ptr<const void> settings;
    std::unique_ptr<Wire> wire;
    Handle ssl;
    Status health;
};

} // namespace tarnwick
