#include "tools/qxtestserver/session.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>

#include <fmt/core.h>

#include "platform/text/text.h"

namespace tarnwick::testserver {

struct Session::Command {
    std::string_view verb;
    Outcome (Session::*run)(Argument);
    bool needsLogin = true;
};

const Session::Command* Session::findCommand(std::string_view verb) {
    static constexpr auto commands = std::to_array<Command>({
        {greeting, &Session::greet, false},
        {"AUTH", &Session::auth, false},
        {"USER", &Session::user, false},
        {"PASS", &Session::pass, false},
        {"FEAT", &Session::feat, false},
        {"QUIT", &Session::quit, false},
        {"NOOP", &Session::acknowledge, false},
        {"TYPE", &Session::acknowledge},
        {"OPTS", &Session::acknowledge},
        {"PBSZ", &Session::acknowledge},
        {"PROT", &Session::prot},
        {"REIN", &Session::rein},
        {"CWD", &Session::cwd},
        {"CDUP", &Session::cdup},
        {"PWD", &Session::pwd},
        {"SIZE", &Session::size},
        {"MDTM", &Session::mdtm},
        {"MFMT", &Session::mfmt},
        {"RNFR", &Session::rnfr},
        {"RNTO", &Session::rnto},
        {"DELE", &Session::dele},
        {"MKD", &Session::mkd},
        {"RMD", &Session::rmd},
        {"MLSD", &Session::mlsd},
        {"LIST", &Session::list},
        {"NLST", &Session::nlst},
        {"MLST", &Session::mlst},
        {"EPSV", &Session::epsv},
        {"PASV", &Session::pasv},
        {"REST", &Session::rest},
        {"RETR", &Session::retr},
        {"STOR", &Session::stor},
        {"APPE", &Session::appe},
        {"XSHA256", &Session::xsha256},
        {"QXPAIR", &Session::qxpair},
        {"QXCOMMIT", &Session::qxcommit},
        {"QXVERIFY", &Session::qxverify},
        {"QXSTART", &Session::qxstart},
        {"QXDONE", &Session::qxdone},
    });
    const auto* found = std::ranges::find_if(commands, [wanted = toLower(verb)](const Command& command) {
        return toLower(command.verb) == wanted;
    });
    return found != commands.end() ? found : nullptr;
}

Session::Session(Server& server, Socket socket, std::stop_token stop)
    : server(server), conn(std::move(socket)), stop(std::move(stop)) {
    tune(conn.socket());
}

void Session::run() {
    // However a session ends, there is nobody left to tell.
    std::ignore = serve();
    std::ignore = conn.close();
}

Status Session::serve() {
    const auto interruption = interruptOnStop(stop, conn.socket().handle());
    TRY(handle(greeting));
    std::optional<LineReader> lines(std::in_place, conn.reader(), TextConn::lineLimit);
    while (!leaving) {
        const auto line = TRY(lines->next());
        if (!line || !line->terminated) break;
        const bool wasPlain = !conn.tls();
        server.script.record(line->text);
        TRY(handle(line->text));
        if (wasPlain && conn.tls()) lines.emplace(conn.reader(), TextConn::lineLimit);
    }
    return {};
}

Status Session::handle(std::string_view line) {
    const auto [verb, rest] = cut(line.starts_with("SITE ") ? line.substr(5) : line, " ");
    const auto argument = rest.value_or("");
    const auto scripted = server.script.handlerFor(verb);
    const auto outcome = scripted ? scripted(*this, argument) : perform(verb, argument);
    if (outcome) return send(*outcome);
    // The text of a system error would tell where the served folder lies.
    const auto* cause = outcome.error().as<std::errc>();
    return send({550, cause ? Error(*cause).text() : outcome.error().text()});
}

Result<Reply> Session::perform(std::string_view verb, std::string_view argument) {
    const auto* command = findCommand(verb);
    if (!command) return Reply{500, "Unknown command"};
    if (command->needsLogin && !loggedIn) return Reply{530, "Log in first"};
    return std::invoke(command->run, this, argument);
}

Status Session::send(const Reply& reply) {
    if (reply.code == noReply().code) return {};
    const auto lastBreak = reply.text.rfind('\n');
    if (lastBreak == std::string::npos) return conn.write(fmt::format("{} {}\r\n", reply.code, reply.text));
    const auto leading = replaceAll(reply.text.substr(0, lastBreak), "\n", "\r\n");
    return conn.write(
        fmt::format("{0}-{1}\r\n{0} {2}\r\n", reply.code, leading, reply.text.substr(lastBreak + 1)));
}

void Session::tune(const Socket& socket) const {
    const int noDelay = server.settings.nagle ? 0 : 1;
    setsockopt(socket.handle(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
}

Session::Outcome Session::greet(Argument) {
    return Reply{220, "Tarnwick test server"};
}

Session::Outcome Session::auth(Argument mechanism) {
    if (conn.tls() || mechanism != "TLS") return Reply{504, "Only AUTH TLS, and only once"};
    TRY(send({234, "Begin TLS"}));
    conn.startTls(TRY(server.tls.newStream()));
    return noReply();
}

Session::Outcome Session::user(Argument name) {
    if (!conn.tls()) return Reply{530, "Use AUTH TLS first"};
    userName = name;
    loggedIn = false;
    offeredPairing = false;
    device = TRY(presentedDevice(*conn.tls()));
    return Reply{331, "Password, please"};
}

Session::Outcome Session::pass(Argument password) {
    loggedIn = server.account.admits(userName, password, device);
    return loggedIn ? Reply{230, "Logged in"} : Reply{530, "Login refused"};
}

Session::Outcome Session::feat(Argument) {
    std::string text = "Features:\n";
    for (const std::string_view feature :
         {"AUTH TLS", "EPSV", "MDTM", "MFMT", "MLST type*;size*;modify*;", "PBSZ", "PROT", "QXCHECK 1",
          "REST STREAM", "SIZE", "UTF8", "XSHA256"}) {
        const bool withheld =
            std::ranges::count(server.settings.withheldFeatures, cut(feature, " ").before) > 0;
        if (!withheld) text += fmt::format(" {}\n", feature);
    }
    return Reply{211, text + "End"};
}

Session::Outcome Session::prot(Argument level) {
    protectsData = level == "P";
    return protectsData ? Reply{200, "Data is protected"} : Reply{536, "Only PROT P"};
}

Session::Outcome Session::acknowledge(Argument) {
    return Reply{200, "OK"};
}

Session::Outcome Session::rein(Argument) {
    loggedIn = false;
    return Reply{220, "Logged out"};
}

Session::Outcome Session::quit(Argument) {
    hangUp();
    return Reply{221, "Goodbye"};
}

} // namespace tarnwick::testserver
