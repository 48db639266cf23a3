/*
 * Formats assertion messages and writes debug lines to stderr.
 */
#include "logic/logic.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

EAssertionFailed::EAssertionFailed(const std::string& Text, const char* File, int Line)
    : EKaveloError(Text + " (" + std::filesystem::path(File).filename().string() + ", Zeile "
        + std::to_string(Line) + ")")
{
}

void DebugOutput(const std::string& Text)
{
    // Read once, at the first call: setting the variable later in the run changes nothing.
    static const bool enabled = std::getenv("KAVELO_DEBUG") != nullptr;
    if (enabled)
        std::fprintf(stderr, "kavelo debug: %s\n", Text.c_str());
}
