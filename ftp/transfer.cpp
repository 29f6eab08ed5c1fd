/*
 * Runs transfers, each with a data connection for the bytes and the control connection for the
 * replies around them. `cmdDataConnFrom` opens the one and sends the command on the other. After
 * that a completion reply is still due, and it must be read exactly once, or the next command
 * would take it for its own: downloads read it in `Response::Close`, uploads in `store`.
 */
#include <algorithm>

#include "ftp/ftp.h"

namespace tarnwick::ftp {

Response::Response(Response&& other) noexcept
    : conn(std::move(other.conn)), c(other.c), closed(std::exchange(other.closed, true)) {}

Response::~Response() {
    std::ignore = Close();
}

Status Response::Close() {
    if (std::exchange(closed, true)) return {};
    // The braces evaluate from left to right, so the data connection is closed before the wait for
    // the reply, and the reply is read even if that close failed.
    return joined({conn.close(), c->checkDataShut()});
}

Result<Response> ServerConn::RetrFrom(std::string_view path, std::uint64_t offset) {
    return Response(TRY(cmdDataConnFrom(offset, fmt::format("RETR {}", path))), *this);
}

Status ServerConn::StorFrom(std::string_view path, const Reader& source, std::uint64_t offset) {
    return store(TRY(cmdDataConnFrom(offset, fmt::format("STOR {}", path))), [&](Conn& data) {
        const auto copied = copyStream(source, data.writer());
        // Nothing written means no handshake yet, and a server takes that for a failed transfer.
        return copied && *copied == 0 ? data.handshake() : withoutValue(copied);
    });
}

Status ServerConn::Append(std::string_view path, const Reader& source) {
    return store(TRY(cmdDataConnFrom(0, fmt::format("APPE {}", path))),
                 [&](Conn& data) { return withoutValue(copyStream(source, data.writer())); });
}

Result<Conn> ServerConn::cmdDataConnFrom(std::uint64_t offset, std::string_view command) {
    TRY(checkForCommandInjection(command));
    if (usePRET) TRY(cmd(status::any, "PRET {}", command));
    auto data = TRY(openDataConn());
    // REST counts for the command right after it, so nothing may be sent in between. The data
    // connection comes first because opening it sends EPSV or PASV.
    if (offset != 0) TRY(cmd(status::fileActionPending, "REST {}", offset));
    const auto reply = TRY(exchange(status::any, command));
    if (reply.code != status::alreadyOpen && reply.code != status::aboutToSend) {
        return fail(ReplyError{reply.code, reply.text}.toError());
    }
    return data;
}

Status ServerConn::store(Conn data, const std::function<Status(Conn&)>& send) {
    std::optional<Status> completed;
    data.socket().heed([&] {
        if (!completed) completed = arrivedCompletion();
        if (!completed) return Answer::none;
        return *completed ? Answer::accepted : Answer::refused;
    });
    const auto sent = send(data);
    // After a failed send the connection is aborted, because an orderly close marks the end of the
    // file and would pass a partial upload off as whole.
    const auto closed = sent ? data.closeAfterDelivery(options.deliveryPatience) : data.socket().abort();
    return joined({sent, closed, completed ? *completed : checkDataShut()});
}

/// The outcome of the completion reply, if it can be had without waiting.
std::optional<Status> ServerConn::arrivedCompletion() {
    auto& control = netConn.socket();
    control.setReadsWait(false);
    auto completed = withoutValue(readReply(status::transferComplete));
    control.setReadsWait(true);
    if (!completed && completed.error().is(std::errc::operation_would_block)) return std::nullopt;
    return completed;
}

Status ServerConn::checkDataShut() {
    auto& control = netConn.socket();
    const auto standing = control.deadline();
    if (options.shutTimeout != Duration::zero()) {
        // The timeout can only shorten the wait: with a limit of 5 seconds, a deadline 30 seconds
        // away becomes 5, and one 2 seconds away stays.
        control.setDeadline(std::min(standing, deadlineAfter(options.shutTimeout)));
    }
    auto completed = withoutValue(readReply(status::transferComplete));
    control.setDeadline(standing);
    return completed;
}

} // namespace tarnwick::ftp
