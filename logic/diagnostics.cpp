/*
 * Turns a source location into an assertion message and sends debug text to stderr.
 */
#include "logic/logic.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Drops the directories: "Text (explain.cpp, Zeile 12)".
EAssertionFailed::EAssertionFailed(const std::string& Text, std::source_location Where)
    : EKaveloError(Text + " (" + std::filesystem::path(Where.file_name()).filename().string()
          + ", Zeile " + std::to_string(Where.line()) + ")")
{
}

void DebugOutput(const std::string& Text)
{
    // Only the variable's presence counts: even "0" turns the output on.
    static const bool enabled = std::getenv("KAVELO_DEBUG") != nullptr;
    if (enabled)
        std::fprintf(stderr, "kavelo debug: %s\n", Text.c_str());
}
