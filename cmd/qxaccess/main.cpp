/*
 * Runs the command-line client and returns its outcome as exit status.
 */
#include "internal/clientcli/cli.h"
#include "platform/os/process.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    return exitStatus(clientcli::Run(startProcess(argc, argv)));
}
