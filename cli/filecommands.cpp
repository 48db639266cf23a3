// The commands that read puzzle files: solve, logic, count, info, minimize, reveal.
#include "cli/command.h"
#include "cli/solutiontexts.h"

#include <chrono>
#include <nlohmann/json.hpp>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// One file of a command that takes several: with more than one, text output is headed by the
// file's name, JSON lines carry it as "file", and messages on stderr start with it.
struct TFileRun {
    TConsole& Console;
    const TOptions& Options;
    const std::string& FileName;
    bool Several = false;
    bool Headed = false;

    bool Json() const { return Options.Json(); }
    TJsonMembers Tags() const
    {
        if (!Several)
            return {};
        return { { "file", JsonString(FileName) } };
    }
    // Writes one whole piece of output, in text mode after the file's header.
    void Print(const std::string& Text)
    {
        if (Several && !Headed && !Json())
            Console.Print("==> " + FileName + " <==\n");
        Headed = true;
        Console.Print(Text);
    }
    void PrintJson(json Object)
    {
        if (Several)
            Object["file"] = FileName;
        Print(JsonText(Object) + "\n");
    }
    void Message(const std::string& Text) { Console.Note((Several ? FileName + ": " : "") + Text); }
};

// Runs Work on every file; a file that fails is reported and the others still run.
template <typename TWork> void ForEachFile(const TOptions& Options, TConsole& Console, TWork Work)
{
    const bool several = Options.Arguments.size() > 1;
    for (const std::string& file : Options.Arguments) {
        TFileRun run { Console, Options, file, several };
        try {
            Work(run, *LoadPuzzle(file));
        } catch (const ECancelled&) {
            throw;
        } catch (const std::exception& e) {
            Console.Note("kavelo-cli: " + (several ? file + ": " : "") + e.what());
            Console.Fail(exError);
        }
    }
}

// "3 (mit Annahmen der Tiefe 1)".
std::string GradeText(int32_t Grade)
{
    return std::to_string(Grade) + " (" + GradeNames[Grade - 1].Label + ")";
}

void ReportUnsolvable(TFileRun& Run)
{
    Run.Message("Das Rätsel ist unlösbar");
    Run.Console.Fail(exUnsolvable);
}

void PrintPuzzle(TFileRun& Run, const TKavelo& P)
{
    Run.Print(Run.Json() ? PuzzleJson(P, Run.Tags()) + "\n" : P.ToText());
}

void SolveOnce(TFileRun& Run, TKavelo& Puzzle)
{
    TConsoleProgress progress(Run.Console);
    const TSolveResult result = Puzzle.Solve(false, false, &progress);
    if (result.Solved)
        Run.Message(SolveStatusNames[Puzzle.CheckStatus()].Message);
    else
        ReportUnsolvable(Run);
    if (!Run.Json())
        return Run.Print(Puzzle.ToText());
    TJsonMembers extra = Run.Tags();
    extra["solved"] = JsonBool(result.Solved);
    extra["solutionCount"] = std::to_string(result.SolutionCount);
    Run.Print(PuzzleJson(Puzzle, extra) + "\n");
}

// JSON lines, one per solution, in blocks of some 64 KiB, since the stream would write each one
// by a call of its own; a block waits no longer than a tenth of a second. Each solution is
// freed once written, so that a long listing is not held twice.
class TJsonLinesPrinter {
public:
    explicit TJsonLinesPrinter(TFileRun& Run)
        : FRun(Run)
    {
    }
    void Add(std::unique_ptr<TKavelo> Solution)
    {
        FBlock += PuzzleJson(*Solution, FRun.Tags());
        FBlock += '\n';
        Solution.reset();
        const auto now = std::chrono::steady_clock::now();
        if (FBlock.size() >= (size_t(1) << 16) || now - FWritten >= std::chrono::milliseconds(100))
            Flush();
    }
    void Flush()
    {
        if (!FBlock.empty())
            FRun.Print(FBlock);
        FBlock.clear();
        FWritten = std::chrono::steady_clock::now();
    }

private:
    TFileRun& FRun;
    std::string FBlock;
    std::chrono::steady_clock::time_point FWritten = std::chrono::steady_clock::now();
};

// JSON lines are written as the solutions become final; text starts with the number, so it
// waits for the end. Text shows only values, so its listing hands over each solution's values
// alone, and the texts are made at the end.
void SolveAll(TFileRun& Run, TKavelo& Puzzle)
{
    TConsoleProgress progress(Run.Console);
    TSolveResult result;
    if (Run.Json()) {
        TJsonLinesPrinter printer(Run);
        try {
            result = Puzzle.ListSolutions(
                [&](std::unique_ptr<TKavelo> Solution) { printer.Add(std::move(Solution)); },
                &progress);
        } catch (const ECancelled&) {
            printer.Flush(); // the lines listed so far are final
            throw;
        }
        printer.Flush();
    } else {
        std::vector<uint64_t> values;
        const size_t words = Puzzle.ValueWords();
        values.reserve(size_t(SolutionListLimit) * words); // never copied to grow below the limit
        result = Puzzle.ListSolutionValues(
            [&](const uint64_t* Ones) { values.insert(values.end(), Ones, Ones + words); },
            &progress);
        Run.Print(std::to_string(result.SolutionCount) + "\n");
        PrintSolutionTexts(Puzzle, values, [&](const std::string& Text) { Run.Print(Text); });
    }
    const bool limitReached = result.SolutionCount >= SolutionListLimit;
    if (Run.Json()) {
        TJsonMembers summary = Run.Tags();
        summary["solved"] = JsonBool(result.Solved);
        summary["solutionCount"] = std::to_string(result.SolutionCount);
        summary["limitReached"] = JsonBool(limitReached);
        summary["puzzle"] = PuzzleJson(Puzzle);
        Run.Print(JsonObject(summary) + "\n");
    }
    if (limitReached)
        Run.Message("Grenze von " + std::to_string(SolutionListLimit)
            + " Lösungen erreicht; es kann weitere geben");
    if (!result.Solved)
        ReportUnsolvable(Run);
}

// Counts are 64-bit; a JSON reader that takes integers as signed 64-bit still reads every one.
void PrintCount(TFileRun& Run, uint64_t Count, uint64_t Max, bool Cancelled)
{
    constexpr uint64_t Largest = INT64_MAX;
    const bool over = Count > Largest;
    const bool limited = Max > 0 && Count >= Max;
    if (Run.Json()) {
        json out = { { "solutionCount", std::min(Count, Largest) } };
        if (over)
            out["overflow"] = true;
        if (limited)
            out["limitReached"] = true;
        if (Cancelled)
            out["cancelled"] = true;
        return Run.PrintJson(out);
    }
    std::string text = std::to_string(std::min(Count, Largest));
    if (over)
        text = "mehr als " + text;
    else if (limited || Cancelled)
        text = "mindestens " + text;
    Run.Print(text + (Cancelled ? " (abgebrochen)\n" : "\n"));
}

void Count(TFileRun& Run, TKavelo& Puzzle)
{
    const uint64_t max = Run.Options.Has("max")
        ? uint64_t(ParseInteger("max", Run.Options.Value("max"), 1, INT64_MAX))
        : 0;
    TConsoleProgress progress(Run.Console);
    uint64_t count = 0;
    try {
        count = Puzzle.CountAllSolutions(max, &progress);
    } catch (const ECancelled&) {
        PrintCount(Run, uint64_t(progress.LastDone()), 0, true);
        throw;
    }
    PrintCount(Run, count, max, false);
}

// How a puzzle stands, without listing its solutions.
void Info(TFileRun& Run, TKavelo& Puzzle)
{
    TConsoleProgress progress(Run.Console);
    const int32_t cells = Puzzle.Side() * Puzzle.Side();
    const int32_t givens = cells - Puzzle.EmptyCount();
    const uint64_t solutions = Puzzle.CountAllSolutions(2, &progress);
    const std::unique_ptr<TKavelo> byRules = Puzzle.Clone();
    byRules->SolveLogically();
    const bool rulesSolve = byRules->CheckStatus() == ssSolved;
    std::optional<int32_t> difficulty;
    if (solutions > 0) {
        const std::unique_ptr<TKavelo> solved = Puzzle.Clone();
        solved->Solve(false, false, &progress);
        difficulty = solved->DifficultyScore();
    }
    const int32_t grade = Puzzle.Grade(&progress);
    const std::optional<std::string> hidden = Puzzle.HiddenText(&progress);
    const TSolutionCountName& count = SolutionCountNames[solutions];
    if (Run.Json())
        return Run.PrintJson({ { "blockSize", Puzzle.FBlockSize }, { "givens", givens },
            { "emptyCells", cells - givens }, { "solutions", count.Word },
            { "rulesSolve", rulesSolve }, { "difficulty", difficulty ? json(*difficulty) : json() },
            { "grade", grade }, { "hiddenText", hidden ? json(*hidden) : json() } });
    const std::string side = std::to_string(Puzzle.Side());
    Run.Print("Größe: " + side + " × " + side + " (Blockgröße " + std::to_string(Puzzle.FBlockSize)
        + ")\nVorgaben: " + std::to_string(givens)
        + "\nLeere Felder: " + std::to_string(cells - givens) + "\nLösungen: " + count.Label
        + "\nAllein mit den Regeln lösbar: " + (rulesSolve ? "ja" : "nein") + "\nSchwierigkeit: "
        + (difficulty ? std::to_string(*difficulty) : "-") + "\nGrad: " + GradeText(grade)
        + "\nVersteckter Text: " + (hidden ? "\"" + *hidden + "\"" : "keiner") + "\n");
}

// A unit as JSON: its kind and its index from 0, blocks left to right, then top to bottom.
ordered_json UnitJson(const TKavelo& P, const TUnit& U)
{
    static const char* const Kinds[] = { "row", "column", "block" }; // as TUnitKind counts
    static_assert(ukRow == 0 && ukColumn == 1 && ukBlock == 2);
    const int32_t N = P.FBlockSize;
    const int32_t index = U.Kind == ukBlock ? (U.Index % N) * N + U.Index / N : U.Index;
    return { { "kind", Kinds[U.Kind] }, { "index", index } };
}

// Members in the order a reader takes them in, the step's number first and the file last.
std::string StepJson(const TFileRun& Run, const TKavelo& P, const TPathStep& Step, size_t Number)
{
    ordered_json line = { { "step", Number }, { "x", Step.X }, { "y", Step.Y },
        { "value", Step.Value == tri1 ? 1 : 0 }, { "rule", PathReasonNames[Step.Reason].Word } };
    if (Step.Reason == prCombined) {
        line["source"] = UnitJson(P, Step.Source);
        line["target"] = UnitJson(P, Step.Unit);
    } else if (Step.Reason != prSearch)
        line["unit"] = UnitJson(P, Step.Unit);
    if (Step.Reason == prTrial || Step.Reason == prSearch)
        line["assume"] = Step.Assumed == tri1 ? 1 : 0;
    if (Step.Reason == prTrial)
        line["depth"] = Step.Depth;
    line["text"] = Step.Text;
    if (Run.Several)
        line["file"] = Run.FileName;
    return JsonText(line);
}

void Explain(TFileRun& Run, TKavelo& Puzzle)
{
    TConsoleProgress progress(Run.Console);
    const TSolutionPath path = Puzzle.ExplainSolution(&progress);
    std::array<size_t, std::size(PathReasonNames)> byReason {};
    std::string out;
    for (size_t i = 0; i < path.Steps.size(); ++i) {
        const TPathStep& step = path.Steps[i];
        ++byReason[step.Reason];
        out += Run.Json() ? StepJson(Run, Puzzle, step, i + 1) + "\n"
                          : std::to_string(i + 1) + ". " + step.Text + "\n";
    }
    const TSolutionCountName& count = SolutionCountNames[path.Solutions];
    if (Run.Json()) {
        ordered_json rules;
        for (const TPathReasonName& reason : PathReasonNames)
            rules[reason.Word] = byReason[reason.Value];
        ordered_json summary = { { "summary", true }, { "solved", path.Solved },
            { "solutions", count.Word }, { "grade", path.Grade }, { "steps", path.Steps.size() },
            { "rules", rules }, { "text", path.Ending } };
        if (Run.Several)
            summary["file"] = Run.FileName;
        out += JsonText(summary) + "\n";
    } else {
        std::string counts;
        for (const TPathReasonName& reason : PathReasonNames)
            counts += std::string(counts.empty() ? "" : ", ") + reason.Label + ": "
                + std::to_string(byReason[reason.Value]);
        out += path.Ending + "\nGrad: " + GradeText(path.Grade)
            + "\nSchritte: " + std::to_string(path.Steps.size()) + " (" + counts
            + ")\nLösungen: " + count.Label + "\nGelöst: " + (path.Solved ? "ja" : "nein") + "\n";
    }
    Run.Print(out);
    if (path.Solutions == scNone)
        ReportUnsolvable(Run);
}

} // namespace

void RunSolve(const TOptions& Options, TConsole& Console)
{
    ForEachFile(Options, Console, Options.Has("all") ? SolveAll : SolveOnce);
}

void RunLogic(const TOptions& Options, TConsole& Console)
{
    ForEachFile(Options, Console, [](TFileRun& Run, TKavelo& Puzzle) {
        Puzzle.SolveLogically();
        PrintPuzzle(Run, Puzzle);
    });
}

void RunCount(const TOptions& Options, TConsole& Console) { ForEachFile(Options, Console, Count); }

void RunInfo(const TOptions& Options, TConsole& Console) { ForEachFile(Options, Console, Info); }

void RunExplain(const TOptions& Options, TConsole& Console)
{
    ForEachFile(Options, Console, Explain);
}

void RunMinimize(const TOptions& Options, TConsole& Console)
{
    const uint32_t seed = SeedOption(Options);
    ForEachFile(Options, Console, [seed](TFileRun& Run, TKavelo& Puzzle) {
        TConsoleProgress progress(Run.Console);
        RandomSeed(seed);
        Puzzle.Minimize(&progress);
        PrintPuzzle(Run, Puzzle);
    });
}

void RunReveal(const TOptions& Options, TConsole& Console)
{
    ForEachFile(Options, Console, [](TFileRun& Run, TKavelo& Puzzle) {
        TConsoleProgress progress(Run.Console);
        const std::string text = Puzzle.RevealText(&progress);
        if (Run.Json())
            Run.PrintJson({ { "text", text } });
        else
            Run.Print(text + "\n");
    });
}
