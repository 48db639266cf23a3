// The command line kavelo-cli as a library: the program's main and the tests call it alike.
#pragma once

#include <atomic>
#include <iosfwd>

// Exit statuses, listed in --help and the README.
enum TExitStatus : int {
    exOk = 0,
    exError = 1,
    exUsage = 2,
    exUnsolvable = 3,
    exInterrupted = 130
};

// Set (from a signal handler too) to stop the running command: its long work ends soon after,
// whole results already printed stay, and the command exits with exInterrupted.
std::atomic<bool>& InterruptRequested();

// Runs one call of kavelo-cli (argv[0] is the program's name) and returns its exit status.
// Everything goes to Out and Err; both are flushed and checked before the status is returned.
// ErrIsTerminal turns on the progress lines of long commands.
int RunCommandLine(
    int argc, const char* const* argv, std::ostream& Out, std::ostream& Err, bool ErrIsTerminal);

// Made from the same command table: the bash completion script, and every command's help as a
// section for help2man's man page.
std::string BashCompletion();
std::string ManPageCommands();
