/*
 * Runs the desktop tests in one process, with the platform variables settled before
 * createApplication() because Qt reads them when the application object is built.
 */
#include <gmock/gmock.h>

#include "cmd/tarnwickaccess/kit/application.h"
#include "platform/os/process.h"

int main(int argc, char** argv) {
    std::ignore = tarnwick::startProcess(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    // Nothing of the user's desktop takes part.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    const auto application = tarnwick::desktop::createApplication();
    return RUN_ALL_TESTS();
}
