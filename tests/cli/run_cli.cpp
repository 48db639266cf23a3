/*
 * Runs kavelo-cli through the shell and gathers its exit code and output. Plain runs block until
 * the program ends and read its output back from files in the temporary folder. Interrupted runs
 * fork instead, poll the child until it is ready for SIGINT, and then signal and reap it. The
 * output files have fixed names, so each run overwrites the last one's and runs must not overlap
 * within one test program.
 */
#include "run_cli.h"
#include "tempfolder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
namespace {

std::string Quoted(const std::string& Path) { return "'" + Path + "'"; }

// Death by a signal gives -1, which no normal exit code (0 to 255) can be.
int ExitCodeOf(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }

// Whether process Pid runs kavelo-cli (not yet the shell that starts it) and catches SIGINT.
bool CatchesInterrupts(pid_t Pid)
{
    const std::string proc = "/proc/" + std::to_string(Pid);
    std::error_code gone;
    if (fs::read_symlink(proc + "/exe", gone).filename() != fs::path(KAVELO_CLI).filename())
        return false;
    std::ifstream status(proc + "/status");
    // The mask is hexadecimal, with signal n at bit n - 1. SIGINT is 2 on Linux, so a mask ending
    // in 2 has its bit set: 2 >> 1 is 1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

} // namespace

fs::path TempFolder()
{
    static const TTempFolder folder; // fresh, and removed when the test program ends
    return folder.Path();
}

std::string WriteTempFile(const std::string& Name, const std::string& Content)
{
    const fs::path p = TempFolder() / Name;
    std::ofstream(p, std::ios::binary) << Content;
    return p.string();
}

TCliRun RunCliRedirected(
    const std::string& Args, const std::string& StdinPath, const std::string& StdoutPath)
{
    const fs::path err = TempFolder() / "stderr.txt";
    const std::string command = std::string(KAVELO_CLI) + " " + Args + " <" + Quoted(StdinPath)
        + " >" + Quoted(StdoutPath) + " 2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    TCliRun run;
    run.ExitCode = ExitCodeOf(status);
    // StdoutPath may name a device, which cannot be read back as a file; Out then stays empty.
    if (fs::is_regular_file(StdoutPath))
        run.Out = FileContent(StdoutPath);
    run.Err = FileContent(err);
    return run;
}

TCliRun RunCli(const std::string& Args, const std::string& Input)
{
    const fs::path in = WriteTempFile("stdin.txt", Input);
    return RunCliRedirected(Args, in.string(), (TempFolder() / "stdout.txt").string());
}

// Reads what the program wrote to the terminal so far.
void DrainTerminal(int Terminal, std::string& Into)
{
    // Terminal must be non-blocking: read then returns -1 when nothing is waiting, which ends the
    // loop instead of stalling the caller's polling.
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(Terminal, buffer, sizeof buffer)) > 0)
        Into.append(buffer, size_t(got));
}

TCliRun RunCliInterrupted(const std::string& Args, const TInterruptWhen& When, bool ErrOnTerminal)
{
    const fs::path out = TempFolder() / "stdout-interrupted.txt";
    const fs::path err = TempFolder() / "stderr-interrupted.txt";
    int terminal = -1, terminalSide = -1;
    if (ErrOnTerminal) {
        EXPECT_EQ(::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    }
    // With exec the shell becomes kavelo-cli under the same process number, so the signal reaches
    // the program itself and /proc names its binary.
    const std::string command = "exec " + std::string(KAVELO_CLI) + " " + Args + " </dev/null >"
        + Quoted(out.string()) + (ErrOnTerminal ? "" : " 2>" + Quoted(err.string()));
    // Output left by an earlier run could otherwise meet the OutBytes condition before this one
    // has printed.
    fs::remove(out);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (ErrOnTerminal)
            ::dup2(terminalSide, STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    TCliRun run;
    // Draining on every poll also keeps a full terminal buffer from blocking the child. ErrText
    // needs ErrOnTerminal, because run.Err is otherwise filled only at the end; an empty ErrText
    // is found at once.
    const auto ready = [&] {
        if (ErrOnTerminal)
            DrainTerminal(terminal, run.Err);
        std::error_code missing;
        // On failure file_size returns the largest possible value, so the size counts only when
        // missing is clear.
        const auto size = fs::file_size(out, missing);
        return CatchesInterrupts(pid) && (When.OutBytes == 0 || (!missing && size >= When.OutBytes))
            && run.Err.find(When.ErrText) != std::string::npos;
    };
    int status = 0;
    bool ended = false;
    // The condition has no event to wait on (a file's size, the child's signal mask), so it is
    // polled; the pause only spares the processor. The child ending is the safety net.
    while (!ready() && !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A child that ended was already reaped by the polling waitpid, so its number must be neither
    // signalled nor waited for again.
    if (!ended) {
        ::kill(pid, SIGINT);
        ::waitpid(pid, &status, 0);
    }
    run.ExitCode = ExitCodeOf(status);
    run.Out = FileContent(out);
    if (ErrOnTerminal) {
        // Fetches what was written between the last poll and the child's end, before the terminal
        // closes.
        DrainTerminal(terminal, run.Err);
        ::close(terminalSide);
        ::close(terminal);
    } else {
        run.Err = FileContent(err);
    }
    return run;
}
