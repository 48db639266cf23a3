// "kavelo-cli export" in a program of its own: only the export needs Qt, and loading Qt's
// libraries would cost every other command of kavelo-cli about ten milliseconds at start.
// kavelo-cli checks the call against the command table, then becomes kavelo-cli-export with the
// same options, which runs the command in-process.
#include "cli/command.h"
#include "files/files.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Beside this program in the build, else where the installation puts it. Only these fixed
// places next to the running program are tried: nothing from the environment picks the program.
fs::path ExportProgram()
{
    std::error_code ignored;
    const fs::path self = fs::read_symlink("/proc/self/exe", ignored);
    const fs::path beside = self.parent_path() / "kavelo-cli-export";
    if (fs::exists(beside, ignored))
        return beside;
    return self.parent_path() / KAVELO_EXPORT_FROM_BIN / "kavelo-cli-export";
}

// The parsed call written out again: flags bare, options with their values, then the files.
std::vector<std::string> ExportArguments(const TOptions& Options)
{
    std::vector<std::string> args = { "kavelo-cli", "export" };
    for (const auto& [name, value] : Options.Values)
        args.push_back(value.empty() ? "--" + name : "--" + name + "=" + value);
    args.push_back("--");
    args.insert(args.end(), Options.Arguments.begin(), Options.Arguments.end());
    return args;
}

} // namespace

void RunExport(const TOptions& Options, TConsole& Console)
{
    const std::string program = ExportProgram().string();
    std::vector<std::string> args = ExportArguments(Options);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Console.Out.flush();
    Console.Err.flush();
    ::execv(program.c_str(), argv.data());
    throw EKaveloError("Das Programm \"" + program
        + "\" für den Export kann nicht gestartet werden: " + SystemErrorText(errno));
}
