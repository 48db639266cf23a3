// Runs the real kavelo-cli binary and captures what it prints.
#pragma once

#include <filesystem>
#include <string>

struct TCliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Args are passed through the shell, so quote what needs it. Input, when not empty, is fed on
// standard input (use "-" as FILE to read it).
TCliRun RunCli(const std::string& Args, const std::string& Input = "");

// As RunCli, with standard input and output taken from and sent to the given paths.
TCliRun RunCliRedirected(
    const std::string& Args, const std::string& StdinPath, const std::string& StdoutPath);

// When RunCliInterrupted sends the interrupt: once kavelo-cli has installed its handler and
// printed what this asks for.
struct TInterruptWhen {
    size_t OutBytes = 0; // standard output holds at least this many bytes
    std::string ErrText = {}; // standard error holds this text
};

// Starts kavelo-cli, sends it SIGINT as When says, and waits for it; a program that ends before
// is not interrupted. ErrOnTerminal puts its standard error on a pseudo-terminal, whose output
// becomes Err.
TCliRun RunCliInterrupted(
    const std::string& Args, const TInterruptWhen& When = {}, bool ErrOnTerminal = false);

// The test's own temporary folder, made on first use and removed when the tests end.
std::filesystem::path TempFolder();

// Writes Content to a fresh file in the test's temporary folder and returns its path.
std::string WriteTempFile(const std::string& Name, const std::string& Content);
