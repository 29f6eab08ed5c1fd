#pragma once

#include "platform/net/line_reader.h"

namespace tarnwick {

/// One numbered reply; the lines of a multi-line reply are joined by line feeds.
struct Reply {
    int code = 0;
    std::string text;
};

/// The client's side of a line protocol with numbered replies, over a stream that outlives it.
class TextConn {
public:
    static constexpr std::size_t lineLimit = 64 * 1024UZ;
    static constexpr std::size_t replyLimit = 1024 * 1024UZ;

    TextConn(Reader source, Writer destination);

    Status writeLine(std::string_view line);

    /// If the stream fails with `operation_would_block`, the next call goes on where this one stopped.
    Result<Reply> readReply();

    /// Fails for good once a reply could not be read to its end: the rest of that reply would pass for
    /// the answer to the next command.
    [[nodiscard]] const Status& inStep() const { return health; }

private:
    Result<std::string_view> readLine();
    Status readContinuation(Reply& reply);
    [[nodiscard]] std::unexpected<Error> loseStep(const Error& cause);

    LineReader lines;
    Writer destination;
    std::optional<Reply> begun; ///< A multi-line reply whose last line is still to come.
    Status health;
};

} // namespace tarnwick
