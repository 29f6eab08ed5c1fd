/*
 * Finds out where the server awaits the next data connection, and connects there. `openDataConn`
 * asks `getDataConnPort`, which prefers EPSV and falls back to PASV. EPSV gives a port alone, so
 * the host of the control connection is used with it; PASV gives an address too, which `pasv` may
 * replace by that host.
 */
#include "ftp/passive.h"

#include <span>

#include <fmt/format.h>

#include "ftp/ftp.h"
#include "platform/text/number.h"
#include "platform/text/text.h"

namespace tarnwick::ftp {

Result<int> parseEPSV(std::string_view text) {
    const auto port = between(text, "|||", "|");
    if (!port || port->empty()) return fail("invalid EPSV response format");
    return parseInteger<int>(*port);
}

Result<HostPort> parsePASV(std::string_view text) {
    const auto numbers = split(between(text, "(", ")").value_or(""), ',');
    if (numbers.size() < 6) return fail("invalid PASV response format");
    // The last two numbers are the bytes of the port, high byte first: 200 and 13 give 200 * 256 +
    // 13 = 51213. The 64 bits keep the product from overflowing when a number is far larger than a
    // byte.
    const std::int64_t high = TRY(parseInteger<int>(numbers[4]));
    const std::int64_t low = TRY(parseInteger<int>(numbers[5]));
    return HostPort{fmt::format("{}", fmt::join(std::span(numbers).first(4), ".")),
                    std::to_string(high * 256 + low)};
}

bool isBogusDataIP(const IpAddress& control, const IpAddress& data) {
    return data.isMulticast() || control.isPrivate() != data.isPrivate() ||
           control.isLoopback() != data.isLoopback();
}

Result<HostPort> ServerConn::getDataConnPort() {
    if (!options.disableEPSV && !skipEPSV) {
        if (const auto port = epsv()) return HostPort{host, std::to_string(*port)};
        // Remembered on the connection, so that later transfers go straight to PASV and do not
        // repeat a failed EPSV.
        skipEPSV = true;
    }
    return pasv();
}

Result<int> ServerConn::epsv() {
    const auto reply = TRY(cmd(status::extendedPassiveMode, "EPSV"));
    return parseEPSV(reply.text);
}

Result<HostPort> ServerConn::pasv() {
    const auto reply = TRY(cmd(status::passiveMode, "PASV"));
    auto announced = TRY(parsePASV(reply.text));
    const auto control = IpAddress::parse(host);
    const auto data = IpAddress::parse(announced.host);
    if (!options.trustPasvIP || (control && data && isBogusDataIP(*control, *data))) announced.host = host;
    return announced;
}

Result<Conn> ServerConn::openDataConn() {
    const auto address = TRY(getDataConnPort()).text();
    if (options.dialFunc) return options.dialFunc("tcp", address);
    Conn data(TRY(options.dialer.dial({}, address)));
    if (options.tlsConfig) data.startTls(TRY(options.tlsConfig->newStream()));
    return data;
}

} // namespace tarnwick::ftp
