// Runs the real kavelo-cli binary and captures what it prints.
#pragma once

#include <filesystem>
#include <string>

struct TCliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    double Seconds = 0; // from the start, or from the interrupt, to the end
};

// Args are passed through the shell, so quote what needs it. Input, when not empty, is fed on
// standard input (use "-" as FILE to read it).
TCliRun RunCli(const std::string& Args, const std::string& Input = "");

// As RunCli, with standard input and output taken from and sent to the given paths.
TCliRun RunCliRedirected(
    const std::string& Args, const std::string& StdinPath, const std::string& StdoutPath);

// Starts kavelo-cli, sends it SIGINT once its standard output holds at least OutBytes bytes (or
// after Delay seconds when OutBytes is 0), and waits for it. Seconds counts from the signal.
// ErrOnTerminal puts its standard error on a pseudo-terminal, whose output becomes Err.
TCliRun RunCliInterrupted(
    const std::string& Args, size_t OutBytes, double Delay = 0, bool ErrOnTerminal = false);

// The test's own temporary folder, made on first use and removed when the tests end.
std::filesystem::path TempFolder();

// Writes Content to a fresh file in the test's temporary folder and returns its path.
std::string WriteTempFile(const std::string& Name, const std::string& Content);
