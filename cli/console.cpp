#include "cli/command.h"
#include "files/files.h"

#include <cstdio>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// Constant-initialised, so that a signal handler may reach it before anything else ran.
constinit std::atomic<bool> Interrupted { false };

} // namespace

std::atomic<bool>& InterruptRequested() { return Interrupted; }

TConsoleProgress::TConsoleProgress(TConsole& Console)
    : FConsole(Console)
{
}

TConsoleProgress::~TConsoleProgress() { FConsole.ClearProgress(); }

bool TConsoleProgress::Cancelled() { return InterruptRequested().load(std::memory_order_relaxed); }

double TConsoleProgress::Seconds() const
{
    return std::chrono::duration<double>(Clock::now() - FStarted).count();
}

// Called for every solution a count finds: only the line's refresh costs anything.
void TConsoleProgress::Report(int64_t Done, int64_t Total, const std::string& Text)
{
    FLastDone = Done;
    if (!Due())
        return;
    char line[160];
    if (Total > 0)
        std::snprintf(line, sizeof line, "%s: %lld / %lld, %.1f s", Text.c_str(), (long long)Done,
            (long long)Total, Seconds());
    else
        std::snprintf(
            line, sizeof line, "%s: %lld, %.1f s", Text.c_str(), (long long)Done, Seconds());
    Show(line);
}

bool TConsoleProgress::Due()
{
    if (!FConsole.ErrIsTerminal)
        return false;
    const Clock::time_point now = Clock::now();
    if (now - FShown < std::chrono::milliseconds(200))
        return false;
    FShown = now;
    return true;
}

void TConsoleProgress::Show(const std::string& Line)
{
    // What was printed before must reach the terminal before the line that it would follow.
    FConsole.Out.flush();
    FConsole.Err << "\r\033[K" << Line << std::flush;
    FConsole.ProgressShown = true;
}

int64_t ParseInteger(const std::string& Name, const std::string& Text, int64_t Low, int64_t High)
{
    size_t used = 0;
    int64_t value = 0;
    try {
        value = std::stoll(Text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != Text.size() || Text.empty() || value < Low || value > High)
        throw TUsageError { "Ungültiger Wert \"" + Text + "\" für --" + Name };
    return value;
}

uint32_t SeedOption(const TOptions& Options)
{
    if (!Options.Has("seed"))
        return MillisecondTicks();
    return uint32_t(ParseInteger("seed", Options.Value("seed"), 0, UINT32_MAX));
}

std::unique_ptr<TKavelo> LoadPuzzle(const std::string& FileName)
{
    auto puzzle = TKavelo::Create(4);
    if (FileName != "-") {
        puzzle->LoadFromFile(FileName);
        return puzzle;
    }
    // Ctrl-C breaks off a read that waits for a terminal or a pipe.
    TCancelOnInterrupt interrupt;
    const std::string bytes = ReadBounded(STDIN_FILENO, "Standardeingabe", &interrupt);
    puzzle->LoadFromBytes(bytes, "Standardeingabe");
    return puzzle;
}
