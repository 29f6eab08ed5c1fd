#include "ftp/ftp.h"

#include "platform/text/text.h"

namespace tarnwick::ftp {
namespace {

constexpr auto defaultDialTimeout = 30s;

Result<Conn> dialControl(const dialOptions& options, std::string_view address) {
    if (options.dialFunc) return options.dialFunc("tcp", address);

    const auto& given = options.context;
    const auto ctx = given.deadline == noDeadline ? given.limitedTo(defaultDialTimeout) : given;
    Conn control(TRY(options.dialer.dial(ctx, address)));
    if (options.tlsConfig && !options.explicitTLS) {
        control.startTls(TRY(options.tlsConfig->newStream()));
        control.socket().setDeadline(ctx.deadline);
        TRY(control.handshake());
        control.socket().setDeadline(noDeadline);
    }
    return control;
}

} // namespace

Result<std::unique_ptr<ServerConn>> Dial(std::string_view address, const std::vector<DialSetting>& settings) {
    dialOptions options;
    for (const auto& setting : settings) setting(options);
    if (options.explicitTLS && !options.tlsConfig) return fail(std::errc::invalid_argument);

    auto control = TRY(dialControl(options, address));
    std::unique_ptr<ServerConn> conn(new ServerConn(std::move(options), std::move(control)));
    TRY(conn->readReply(status::ready));
    if (conn->options.explicitTLS) TRY(conn->authTLS());
    return conn;
}

ServerConn::ServerConn(dialOptions options, Conn netConn)
    : options(std::move(options)), netConn(std::move(netConn)), conn(wrapConn()),
      host(this->netConn.socket().peer().host) {}

ServerConn::~ServerConn() {
    if (netConn.socket().isOpen()) std::ignore = Quit();
}

Status ServerConn::Login(std::string_view user, std::string_view password) {
    TRY(authenticate(user, password));
    TRY(feat());
    mlstSupported = features.contains("MLST") && !options.disableMLSD;
    usePRET = features.contains("PRET");
    mfmtSupported = features.contains("MFMT");
    mdtmSupported = features.contains("MDTM");
    mdtmCanWrite = mdtmSupported && options.writingMDTM;

    TRY(Type("I"));
    auto utf8 = options.disableUTF8 ? Status() : setUTF8();
    if (!options.tlsConfig) return utf8;
    TRY(cmd(status::commandOK, "PBSZ 0"));
    return withoutValue(cmd(status::commandOK, "PROT P"));
}

Status ServerConn::Type(std::string_view transferType) {
    return withoutValue(cmd(status::commandOK, "TYPE {}", transferType));
}

Status ServerConn::NoOp() {
    return withoutValue(cmd(status::commandOK, "NOOP"));
}

Status ServerConn::Logout() {
    return withoutValue(cmd(status::ready, "REIN"));
}

Status ServerConn::Quit() {
    return joined({conn.writeLine("QUIT"), netConn.close()});
}

Result<Reply> ServerConn::exchange(int expected, std::string_view command) {
    TRY(checkForCommandInjection(command));
    TRY(conn.inStep());
    TRY(conn.writeLine(command));
    return readReply(expected);
}

Result<Reply> ServerConn::readReply(int expected) {
    auto reply = TRY(conn.readReply());
    if (expected != status::any && reply.code != expected) {
        return fail(ReplyError{reply.code, reply.text}.toError());
    }
    return reply;
}

Status ServerConn::checkForCommandInjection(std::string_view command) {
    if (containsAny(command, "\r\n")) return fail(refusedCommand());
    return {};
}

Error ServerConn::refusedCommand() {
    return Error("command contains CR or LF");
}

TextConn ServerConn::wrapConn() {
    return {netConn.reader(), netConn.writer()};
}

Status ServerConn::authTLS() {
    // Made beforehand: once the server has agreed, not even QUIT may go out in the clear.
    auto stream = TRY(options.tlsConfig->newStream());
    TRY(cmd(status::authOK, "AUTH TLS"));
    netConn.startTls(std::move(stream));
    // Drops whatever came behind the reply, which anyone on the path could have put there.
    conn = wrapConn();
    return {};
}

Status ServerConn::authenticate(std::string_view user, std::string_view password) {
    TRY(checkForCommandInjection(password));
    const auto reply = TRY(cmd(status::any, "USER {}", user));
    if (reply.code == status::loggedIn) return {};
    if (reply.code != status::needPassword) return fail(reply.text);
    return withoutValue(cmd(status::loggedIn, "PASS {}", password));
}

Status ServerConn::feat() {
    const auto reply = TRY(cmd(status::any, "FEAT"));
    if (reply.code != status::system) return {};
    for (const auto line : split(reply.text, '\n')) {
        if (!line.starts_with(' ')) continue;
        const auto [name, value] = cut(trimSpace(line), " ");
        features[std::string(name)] = value.value_or("");
    }
    return {};
}

Status ServerConn::setUTF8() {
    if (!features.contains("UTF8")) return {};
    const auto reply = TRY(cmd(status::any, "OPTS UTF8 ON"));
    switch (reply.code) {
    case status::commandOK:
    case status::superfluous:
    case status::badArguments:
    case status::badParameter: return {};
    default: return fail(reply.text);
    }
}

} // namespace tarnwick::ftp
