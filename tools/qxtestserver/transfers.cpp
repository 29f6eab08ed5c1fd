#include <unistd.h>

#include <fmt/core.h>

#include "platform/text/number.h"
#include "tools/qxtestserver/session.h"

namespace tarnwick::testserver {
namespace {

constexpr auto dataPatience = 10s;

/// A tap sees small pieces, so that a small file gives it several chances to act.
constexpr std::size_t tappedPieceSize = 32 * 1024UZ;

} // namespace

Result<std::uint16_t> Session::listenForData() {
    passive = TRY(Listener::open(0));
    if (const int size = server.settings.dataReceiveBuffer; size > 0) {
        setsockopt(passive->handle(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    return passive->port();
}

Session::Outcome Session::epsv(Argument) {
    const auto port = TRY(listenForData());
    return Reply{229, fmt::format("Extended passive mode (|||{}|)", port)};
}

Session::Outcome Session::pasv(Argument) {
    const auto port = TRY(listenForData());
    return Reply{227, fmt::format("Passive mode (127,0,0,1,{},{})", port / 256, port % 256)};
}

Session::Outcome Session::rest(Argument offset) {
    restart = TRY(parseInteger<std::int64_t>(offset));
    return Reply{350, "Restarting there"};
}

Result<Conn> Session::acceptData() {
    const auto listener = std::exchange(passive, std::nullopt);
    if (!listener || !protectsData) return fail("PROT P and EPSV or PASV come first");
    Conn data(TRY(listener->accept(Context::withTimeout(dataPatience, stop))));
    tune(data.socket());
    data.startTls(TRY(server.tls.newStream()));
    return data;
}

Result<Reply> Session::transfer(const std::function<Status(Conn&)>& work) {
    auto data = acceptData();
    if (!data) return Reply{425, data.error().text()};
    TRY(send({150, "Opening the data connection"}));

    const auto worked = [&]() -> Status {
        const auto interruption = interruptOnStop(stop, data->socket().handle());
        TRY(data->handshake());
        if (!wasResumed(*data->tls())) return fail("the TLS session was not resumed");
        return work(*data);
    }();
    if (worked && data->closeAfterDelivery(dataPatience)) return Reply{226, "Transfer complete"};
    std::ignore = data->socket().abort();
    const bool full = !worked && (worked.error().is(std::errc::file_too_large) ||
                                  worked.error().is(std::errc::no_space_on_device));
    return full ? Reply{552, "No room for the file"} : Reply{426, "Transfer aborted"};
}

Status Session::pump(const Reader& source, const Writer& destination, std::int64_t offset) {
    const auto tap = server.script.currentTap();
    const auto tapped = [&](std::span<char> buffer) -> Result<std::size_t> {
        const auto count = TRY(source(buffer.first(tappedPieceSize)));
        const auto flow = count > 0 ? tap(*this, buffer.first(count), offset) : Flow::proceed;
        offset += static_cast<std::int64_t>(count);
        if (flow == Flow::cut) return fail("cut");
        return flow == Flow::proceed ? count : 0;
    };
    return withoutValue(copyStream(tap ? tapped : source, destination));
}

Session::Outcome Session::retr(Argument path) {
    const auto offset = std::exchange(restart, 0);
    auto file = TRY(openRegular(path, O_RDONLY));
    TRY(file.seek(offset));
    return transfer([&](Conn& data) { return pump(file.reader(), data.writer(), offset); });
}

Session::Outcome Session::receive(File& file, std::int64_t offset) {
    TRY(file.seek(offset));
    return transfer([&](Conn& data) -> Status {
        if (ftruncate(file.handle(), offset) != 0) return fail(Error::ofLastCall());
        return pump(data.reader(), file.writer(), offset);
    });
}

Session::Outcome Session::stor(Argument path) {
    const auto offset = std::exchange(restart, 0);
    auto file = TRY(openRegular(path, O_WRONLY | O_CREAT));
    if (offset > TRY(file.status()).size()) return Reply{554, "The file is shorter than that"};
    return receive(file, offset);
}

Session::Outcome Session::appe(Argument path) {
    auto file = TRY(openRegular(path, O_WRONLY | O_CREAT));
    return receive(file, TRY(file.status()).size());
}

} // namespace tarnwick::testserver
