/*
 * Calls startProcess before GoogleMock takes its flags and the tests run.
 */
#include <gmock/gmock.h>

#include "platform/os/process.h"

int main(int argc, char** argv) {
    std::ignore = tarnwick::startProcess(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
