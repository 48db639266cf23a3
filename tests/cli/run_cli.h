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

// The test's own temporary folder, made on first use.
std::filesystem::path TempFolder();

// Writes Content to a fresh file in the test's temporary folder and returns its path.
std::string WriteTempFile(const std::string& Name, const std::string& Content);
