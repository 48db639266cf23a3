// kavelo-cli: the puzzle logic for scripts and batch use.
#include "cli/commandline.h"
#include "cli/hugeheap.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {

void OnInterrupt(int) { InterruptRequested() = true; }

} // namespace

int main(int argc, char** argv)
{
    UseHugePagesForTheHeap();
    // The first Ctrl-C lets the command stop cleanly; a second one ends the program at once.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    // A file size limit makes a write fail with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The streams keep their own buffers, so that a failed write shows in their state.
    std::ios::sync_with_stdio(false);
    return RunCommandLine(argc, argv, std::cout, std::cerr, ::isatty(STDERR_FILENO));
}
