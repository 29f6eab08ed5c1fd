#include <cstdlib>

#include "cmd/tarnwickaccess/kit/application.h"
#include "cmd/tarnwickaccess/workspace.h"
#include "internal/clientcli/cli.h"
#include "platform/os/process.h"

namespace tarnwick::desktop {
namespace {

bool hasDisplay() {
    return !(environment("DISPLAY") + environment("WAYLAND_DISPLAY") + environment("WAYLAND_SOCKET") +
             environment("QT_QPA_PLATFORM"))
                .empty();
}

[[noreturn]] void runWindow() {
    const auto application = createApplication();
    preferOpenGL();
    const auto u = build(homeFolder());
    u->panes[localSide]->load();
    u->w->show();
    // Without destructors, which would wait for a task that is blocked on a silent server, or else pull
    // the libraries from under it. Nothing is left to save: a partial file resumes wherever it stops.
    std::_Exit(QApplication::exec());
}

} // namespace
} // namespace tarnwick::desktop

int main(int argc, char** argv) {
    using namespace tarnwick;
    const auto arguments = startProcess(argc, argv);
    // Some launchers add a process serial number, which is no command.
    if (!arguments.empty() && !arguments.front().starts_with("-psn_")) {
        return exitStatus(clientcli::Run(arguments));
    }
    if (!desktop::hasDisplay()) {
        return exitStatus(fail("no display for the window; for the commands, run with help"));
    }
    desktop::runWindow();
}
