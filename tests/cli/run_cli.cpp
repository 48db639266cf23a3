/*
 * Runs the command-line program as a child process and gathers its exit code, output and running
 * time in a TCliRun. RunCli puts its input in a file and goes through RunCliRedirected, which
 * waits for the shell; RunCliInterrupted forks by itself because it needs a process to signal. The
 * runs reuse fixed file names in one folder, so they must follow one another, and each overwrites
 * the files of the last.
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
using Clock = std::chrono::steady_clock;

namespace {

// The shell takes everything between single quotes literally, so Path may hold spaces but no
// single quote.
std::string Quoted(const std::string& Path) { return "'" + Path + "'"; }

// -1 stands for an end by signal and cannot collide with a real exit code, 0 to 255.
int ExitCodeOf(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }

double SecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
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
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before a child opens it.
    std::ofstream(p, std::ios::binary) << Content;
    return p.string();
}

TCliRun RunCliRedirected(
    const std::string& Args, const std::string& StdinPath, const std::string& StdoutPath)
{
    const fs::path err = TempFolder() / "stderr.txt";
    const std::string command = std::string(KAVELO_CLI) + " " + Args + " <" + Quoted(StdinPath)
        + " >" + Quoted(StdoutPath) + " 2>" + Quoted(err.string());
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    TCliRun run;
    run.Seconds = SecondsSince(start);
    run.ExitCode = ExitCodeOf(status);
    // StdoutPath may name a device, which is not read back; Out then stays empty.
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
    char buffer[4096];
    ssize_t got;
    // Relies on a non-blocking descriptor: read fails when nothing is waiting, and that ends the
    // loop.
    while ((got = ::read(Terminal, buffer, sizeof buffer)) > 0)
        Into.append(buffer, size_t(got));
}

TCliRun RunCliInterrupted(
    const std::string& Args, size_t OutBytes, double Delay, bool ErrOnTerminal)
{
    const fs::path out = TempFolder() / "stdout-interrupted.txt";
    const fs::path err = TempFolder() / "stderr-interrupted.txt";
    int terminal = -1, terminalSide = -1;
    if (ErrOnTerminal) {
        EXPECT_EQ(::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    }
    // With exec the program replaces the shell and keeps its pid, so SIGINT and waitpid concern
    // the program itself.
    const std::string command = "exec " + std::string(KAVELO_CLI) + " " + Args + " </dev/null >"
        + Quoted(out.string()) + (ErrOnTerminal ? "" : " 2>" + Quoted(err.string()));
    // Output left by an earlier run would satisfy the size check in ready at once.
    fs::remove(out);
    const pid_t pid = ::fork();
    // If the shell cannot be started, _exit leaves the child without running the test program's
    // own exit handlers.
    if (pid == 0) {
        if (ErrOnTerminal)
            ::dup2(terminalSide, STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    TCliRun run;
    const Clock::time_point start = Clock::now();
    // OutBytes 0 waits for Delay seconds; otherwise the output file must reach that size, and a
    // file not yet created counts as not ready.
    const auto ready = [&] {
        if (OutBytes == 0)
            return SecondsSince(start) >= Delay;
        std::error_code missing;
        const auto size = fs::file_size(out, missing);
        return !missing && size >= OutBytes;
    };
    // After 60 seconds the signal is sent anyway. Draining meanwhile keeps the terminal's limited
    // buffer from filling and blocking the program.
    while (!ready() && SecondsSince(start) < 60) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ErrOnTerminal)
            DrainTerminal(terminal, run.Err);
    }
    const Clock::time_point interrupted = Clock::now();
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Counts only the time from the signal to the program's end.
    run.Seconds = SecondsSince(interrupted);
    run.ExitCode = ExitCodeOf(status);
    run.Out = FileContent(out);
    if (ErrOnTerminal) {
        // Fetches what was written after the last drain, before both ends are closed.
        DrainTerminal(terminal, run.Err);
        ::close(terminalSide);
        ::close(terminal);
    } else {
        run.Err = FileContent(err);
    }
    return run;
}
