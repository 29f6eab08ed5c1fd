/*
 * Sends traffic through the TLS session once there is one, and straight to the socket before that.
 * The session is lent the transport on each call.
 */
#include "platform/net/conn.h"

namespace tarnwick {

Status Conn::handshake() {
    return session ? session->handshake(transport) : Status();
}

Result<std::size_t> Conn::read(std::span<char> buffer) {
    return session ? session->read(transport, buffer) : transport.read(buffer);
}

Status Conn::write(std::string_view bytes) {
    return session ? session->write(transport, bytes) : transport.write(bytes);
}

Reader Conn::reader() {
    return std::bind_front(&Conn::read, this);
}

Writer Conn::writer() {
    return std::bind_front(&Conn::write, this);
}

Status Conn::close() {
    return transport.close(farewell());
}

Status Conn::closeAfterDelivery(Duration patience) {
    return transport.closeAfterDelivery(farewell(), patience);
}

// Both ways of closing fetch this first, as the socket sends it before it closes; it is empty
// without TLS.
std::string Conn::farewell() {
    return session ? session->farewell() : std::string();
}

} // namespace tarnwick
