// What the command table, the commands and their helpers share.
#pragma once

#include "cli/commandline.h"
#include "logic/logic.h"

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

// A mistake in the command line itself (exit status exUsage).
struct TUsageError {
    std::string Message;
};

// The parsed call: option values by long name without dashes ("" for flags), and the arguments.
struct TOptions {
    std::map<std::string, std::string> Values;
    std::vector<std::string> Arguments; // FILE... or TEXT
    bool Has(const std::string& Name) const { return Values.count(Name) > 0; }
    const std::string& Value(const std::string& Name) const { return Values.at(Name); }
    bool Json() const { return Has("json"); }
};

// Where a command prints, and its running exit status.
struct TConsole {
    std::ostream& Out;
    std::ostream& Err;
    bool ErrIsTerminal = false;
    int Status = exOk;
    bool ProgressShown = false; // a progress line stands on the terminal, without line end

    // Keeps the worst status: an error beats an unsolvable puzzle beats success.
    void Fail(int S)
    {
        if (Status == exOk || S == exError)
            Status = S;
    }
    // Output and messages first wipe a progress line, so that nothing is printed behind it.
    void Print(const std::string& Text)
    {
        ClearProgress();
        Out << Text;
    }
    void Note(const std::string& Text)
    {
        ClearProgress();
        Err << Text << "\n";
    }
    void ClearProgress()
    {
        if (ProgressShown)
            Err << "\r\033[K" << std::flush;
        ProgressShown = false;
    }
};

// Stops work when the user interrupts; reports nothing.
class TCancelOnInterrupt : public TProgress {
public:
    bool Cancelled() override { return InterruptRequested(); }
    void Report(int64_t, int64_t, const std::string&) override { }
};

// Polls the interrupt flag and, on a terminal, keeps one progress line on stderr up to date.
class TConsoleProgress : public TProgress {
public:
    explicit TConsoleProgress(TConsole& Console);
    ~TConsoleProgress() override;
    bool Cancelled() override;
    void Report(int64_t Done, int64_t Total, const std::string& Text) override;
    int64_t LastDone() const { return FLastDone; }
    // True on a terminal when the line was last drawn long enough ago; then Show redraws it.
    bool Due();
    void Show(const std::string& Line);
    double Seconds() const;

private:
    TConsole& FConsole;
    std::chrono::steady_clock::time_point FStarted = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FShown = FStarted;
    int64_t FLastDone = 0;
};

// Option values.
int64_t ParseInteger(const std::string& Name, const std::string& Text, int64_t Low, int64_t High);
uint32_t SeedOption(const TOptions& Options); // --seed, else the clock

// Reads FILE or, for "-", standard input, with the loader's checks and messages.
std::unique_ptr<TKavelo> LoadPuzzle(const std::string& FileName);

// JSON written by hand, because a listing prints thousands of puzzles: members are given as JSON
// texts by key and come out sorted, as nlohmann::json writes them.
using TJsonMembers = std::map<std::string, std::string>;
std::string JsonObject(const TJsonMembers& Members);
std::string PuzzleJson(const TKavelo& P, const TJsonMembers& Extra = {}); // with Extra
std::string JsonString(const std::string& Text); // bytes that are not UTF-8 become U+FFFD
std::string JsonText(const nlohmann::json& Value); // the same for any nlohmann value
std::string JsonText(const nlohmann::ordered_json& Value); // members in the order given
inline std::string JsonBool(bool B) { return B ? "true" : "false"; }

// The commands; each returns nothing and records failures in the console's status.
void RunSolve(const TOptions& Options, TConsole& Console);
void RunLogic(const TOptions& Options, TConsole& Console);
void RunCount(const TOptions& Options, TConsole& Console);
void RunInfo(const TOptions& Options, TConsole& Console);
void RunExplain(const TOptions& Options, TConsole& Console);
void RunMinimize(const TOptions& Options, TConsole& Console);
void RunGenerate(const TOptions& Options, TConsole& Console);
void RunHide(const TOptions& Options, TConsole& Console);
void RunReveal(const TOptions& Options, TConsole& Console);
void RunExport(const TOptions& Options, TConsole& Console); // exportcommand.cpp
