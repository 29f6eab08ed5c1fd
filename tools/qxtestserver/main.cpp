/*
 * Runs the server as a program: options and a password file become the settings, the server
 * starts, and the main thread sleeps until a signal ends the process. A step that fails returns
 * its error through TRY, and main turns that into the exit status.
 */
#include <unistd.h>

#include <fmt/core.h>

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/text/number.h"
#include "platform/text/options.h"
#include "platform/text/text.h"
#include "tools/qxtestserver/server.h"

namespace tarnwick::testserver {
namespace {

// Also the error text for a wrong command line. It repeats the defaults set in serve, so change
// both together.
constexpr std::string_view usage =
    R"(qxtestserver -user NAME -password-file FILE [-root DIR] [-state DIR] [-port PORT]
Serves one folder (state/files) to one account on 127.0.0.1 (port 2121) until it is stopped.
Clients must trust localhost.crt in the state folder (state). The password works until a device
is paired; delete paired-NAME in that folder to bring it back.)";

Status serve(std::span<const std::string> arguments) {
    Settings settings{.root = "state/files", .stateFolder = "state"};
    std::string passwordFile;
    std::string port = "2121";
    const auto options = std::to_array<Option>({{"user", &settings.user},
                                                {"password-file", &passwordFile},
                                                {"root", &settings.root},
                                                {"state", &settings.stateFolder},
                                                {"port", &port}});
    const auto line = TRY(parseOptions(options, arguments));
    if (line.wantsHelp) return printLine(usage);
    if (settings.user.empty() || passwordFile.empty() || !line.words.empty()) return fail(std::string(usage));
    // Numbers above 65535 do not fit the type and are refused. 0 is let through and takes a free
    // port.
    settings.port = TRY(parseInteger<std::uint16_t>(port));
    // Only line ends are cut off, so spaces at the end count as part of the password. If nothing
    // is left, Server::start refuses it.
    settings.password = trimRight(Secret(TRY(readFile(passwordFile))).view(), "\r\n");

    const auto server = TRY(Server::start(std::move(settings)));
    // Printed once the socket listens, so whoever waits for this line can connect at once and
    // learns the port that was really bound.
    TRY(printLine(fmt::format("listening on {}", server->address())));
    while (true) pause();
}

} // namespace
} // namespace tarnwick::testserver

int main(int argc, char** argv) {
    using namespace tarnwick;
    return exitStatus(testserver::serve(startProcess(argc, argv)));
}
