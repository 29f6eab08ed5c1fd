#pragma once

#include "platform/net/conn.h"

namespace tarnwick::ftp {

class ServerConn;

/// The data stream of one retrieval or listing. The control connection belongs to it until it is
/// closed, and must outlive it.
class Response {
public:
    Response(Conn conn, ServerConn& c) : conn(std::move(conn)), c(&c) {}
    Response(Response&& other) noexcept;
    Response& operator=(Response&&) = delete;
    ~Response();

    /// Gives 0 at the end of the stream. Only `Close` tells whether that was the end of the file.
    Result<std::size_t> Read(std::span<char> buffer) { return conn.read(buffer); }

    /// `Read` as a value that refers to this object.
    [[nodiscard]] Reader reader() { return std::bind_front(&Response::Read, this); }

    /// At the end of the stream: whether TLS was left without the record that vouches for that end.
    [[nodiscard]] bool endedAbruptly() const { return conn.tls() && !conn.tls()->peerSaidGoodbye(); }

    void SetDeadline(Deadline deadline) { conn.socket().setDeadline(deadline); }

    /// Closes the data connection and awaits the completion reply. Later calls do nothing.
    Status Close();

private:
    Conn conn;
    ServerConn* c;
    bool closed = false;
};

} // namespace tarnwick::ftp
