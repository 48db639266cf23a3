#include "run_cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

fs::path TempFolder()
{
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("kavelo-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

std::string WriteTempFile(const std::string& Name, const std::string& Content)
{
    const fs::path p = TempFolder() / Name;
    std::ofstream(p, std::ios::binary) << Content;
    return p.string();
}

TCliRun RunCli(const std::string& Args, const std::string& Input)
{
    const fs::path in = WriteTempFile("stdin.txt", Input);
    const fs::path out = TempFolder() / "stdout.txt";
    const fs::path err = TempFolder() / "stderr.txt";
    const std::string command = std::string(KAVELO_CLI) + " " + Args + " <'" + in.string() + "' >'"
        + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    TCliRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadAll(out);
    run.Err = ReadAll(err);
    return run;
}
