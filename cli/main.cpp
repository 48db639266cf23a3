// kavelo-cli: the puzzle logic for scripts and batch use.
#include "logic/logic.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

const char* const Usage = R"(Aufruf: kavelo-cli BEFEHL [OPTIONEN] [--json] ARGUMENT

Befehle (FILE ist eine Rätseldatei oder - für die Standardeingabe):
  solve [--all] FILE     eine Lösung suchen (--all: alle Lösungen auflisten)
  logic FILE             nur die logischen Regeln anwenden
  count FILE             alle Lösungen zählen
  minimize [--seed S] FILE
                         Vorgaben entfernen, solange die Lösungen gleich bleiben
  generate [--size 2|4|6] [--difficulty leicht|normal|schwer]
           [--horizontal M] [--subhorizontal M] [--vertical M] [--subvertical M]
           [--seed S] [--snapshot PATH]
                         ein neues Rätsel erzeugen (M = keine|einfach|invertiert)
  hide [--size N] TEXT   einen Text in einem neuen Rätsel verstecken
  reveal FILE            den versteckten Text eines Rätsels anzeigen

  --json                 ein JSON-Objekt statt des Rätseltexts ausgeben
  --help, --version

Rückgabewert: 0 ausgeführt, 1 Fehler, 2 falscher Aufruf.
)";

// A mistake in the command line itself.
struct TUsageError {
    std::string Message;
};

struct TArguments {
    std::string Command;
    std::map<std::string, std::string> Options; // name without dashes -> value ("" for flags)
    std::vector<std::string> Positional;
    bool Has(const std::string& Name) const { return Options.count(Name) > 0; }
};

const std::map<std::string, std::vector<std::string>> CommandOptions = {
    { "solve", { "all" } },
    { "logic", {} },
    { "count", {} },
    { "minimize", { "seed" } },
    { "generate",
        { "size", "difficulty", "horizontal", "subhorizontal", "vertical", "subvertical", "seed",
            "snapshot" } },
    { "hide", { "size" } },
    { "reveal", {} },
};
const std::vector<std::string> Flags = { "all", "json" };

TArguments Parse(int argc, char** argv)
{
    TArguments args;
    if (argc < 2)
        throw TUsageError { "Kein Befehl angegeben" };
    args.Command = argv[1];
    const auto known = CommandOptions.find(args.Command);
    if (known == CommandOptions.end())
        throw TUsageError { "Unbekannter Befehl \"" + args.Command + "\"" };
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
            args.Positional.push_back(a);
            continue;
        }
        const std::string name = a.substr(2);
        const auto& allowed = known->second;
        if (name != "json" && std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw TUsageError { "Unbekannte Option \"" + a + "\" für " + args.Command };
        if (std::find(Flags.begin(), Flags.end(), name) != Flags.end()) {
            args.Options[name] = "";
        } else {
            if (++i == argc)
                throw TUsageError { "Der Option \"" + a + "\" fehlt ihr Wert" };
            args.Options[name] = argv[i];
        }
    }
    if (args.Positional.size() != (args.Command == "generate" ? 0u : 1u))
        throw TUsageError { "Falsche Zahl von Argumenten für " + args.Command };
    return args;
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

uint32_t SeedOption(const TArguments& Args)
{
    if (!Args.Has("seed"))
        return MillisecondTicks();
    return uint32_t(ParseInteger("seed", Args.Options.at("seed"), 0, UINT32_MAX));
}

int32_t SizeOption(const TArguments& Args)
{
    if (!Args.Has("size"))
        return 4;
    const auto N = int32_t(ParseInteger("size", Args.Options.at("size"), INT32_MIN, INT32_MAX));
    if (!Creatable(N))
        throw TUsageError { "Die Größe " + Args.Options.at("size")
            + " wird nicht unterstützt; erlaubt sind 2, 4 und 6" };
    return N;
}

template <typename Table>
auto LookUp(const Table& Names, const std::string& Option, const std::string& Word, auto Key)
{
    for (const auto& row : Names)
        if (Word == Key(row))
            return row.Value;
    throw TUsageError { "Ungültiger Wert \"" + Word + "\" für --" + Option };
}

TSymmetryMode ModeOption(const TArguments& Args, const std::string& Axis)
{
    if (!Args.Has(Axis))
        return symNone;
    return LookUp(SymmetryModeNames, Axis, Args.Options.at(Axis),
        [](const TSymmetryModeName& row) { return std::string(row.Word); });
}

TDifficulty DifficultyOption(const TArguments& Args)
{
    if (!Args.Has("difficulty"))
        return dNormal;
    return LookUp(DifficultyNames, "difficulty", Args.Options.at("difficulty"),
        [](const TDifficultyName& row) { return std::string(row.Label); });
}

std::unique_ptr<TKavelo> LoadPuzzle(const std::string& FileName)
{
    auto puzzle = TKavelo::Create(4);
    if (FileName == "-")
        puzzle->LoadFromBytes(
            std::string(std::istreambuf_iterator<char>(std::cin), {}), "Standardeingabe");
    else
        puzzle->LoadFromFile(FileName);
    return puzzle;
}

// Rows are listed top to bottom, each left to right, as the grid reads.
json PuzzleJson(const TKavelo& P)
{
    static constexpr char Chars[] = { ' ', '0', '1' };
    json cells = json::array(), methods = json::array(), steps = json::array();
    for (int32_t Y = 0; Y < P.Side(); ++Y) {
        std::string row;
        json rowMethods = json::array(), rowSteps = json::array();
        for (int32_t X = 0; X < P.Side(); ++X) {
            row += Chars[P.GetCell(X, Y)];
            rowMethods.push_back(int(P.GetMethod(X, Y)));
            rowSteps.push_back(P.GetStep(X, Y));
        }
        cells.push_back(row);
        methods.push_back(rowMethods);
        steps.push_back(rowSteps);
    }
    return { { "blockSize", P.FBlockSize }, { "stepCounter", P.FStepCounter },
        { "status", SolveStatusNames[P.CheckStatus()].Word }, { "cells", cells },
        { "methods", methods }, { "steps", steps } };
}

// Writes the puzzle as text or JSON.
void PrintPuzzle(const TKavelo& P, bool Json)
{
    if (Json)
        std::cout << PuzzleJson(P).dump() << "\n";
    else
        std::cout << P.ToText();
}

void Solve(const TArguments& Args, bool Json)
{
    auto puzzle = LoadPuzzle(Args.Positional[0]);
    if (!Args.Has("all")) {
        const TSolveResult result = puzzle->Solve(false, false);
        std::cerr << SolveStatusNames[puzzle->CheckStatus()].Message << "\n";
        if (Json) {
            json out = PuzzleJson(*puzzle);
            out["solved"] = result.Solved;
            out["solutionCount"] = result.SolutionCount;
            std::cout << out.dump() << "\n";
        } else {
            std::cout << puzzle->ToText();
        }
        return;
    }
    const TSolveResult result = puzzle->Solve(true, true);
    if (Json) {
        json solutions = json::array();
        for (const auto& s : *result.Solutions)
            solutions.push_back(PuzzleJson(*s));
        std::cout << json {
            { "solved", result.Solved }, { "solutionCount", result.SolutionCount },
            { "puzzle", PuzzleJson(*puzzle) }, { "solutions", solutions }
        }.dump() << "\n";
        return;
    }
    std::cout << result.SolutionCount << "\n";
    for (const auto& s : *result.Solutions)
        std::cout << s->ToText();
}

void Run(const TArguments& Args)
{
    const bool Json = Args.Has("json");
    const std::string& command = Args.Command;
    if (command == "solve")
        return Solve(Args, Json);
    if (command == "count") {
        const int32_t n = LoadPuzzle(Args.Positional[0])->CountSolutions(true, 0, nullptr);
        if (Json)
            std::cout << json { { "solutionCount", n } }.dump() << "\n";
        else
            std::cout << n << "\n";
        return;
    }
    if (command == "reveal") {
        const std::string text = LoadPuzzle(Args.Positional[0])->RevealText();
        if (Json)
            std::cout << json { { "text", text } }.dump() << "\n";
        else
            std::cout << text << "\n";
        return;
    }

    std::unique_ptr<TKavelo> puzzle;
    if (command == "logic") {
        puzzle = LoadPuzzle(Args.Positional[0]);
        puzzle->SolveLogically();
    } else if (command == "minimize") {
        const uint32_t seed = SeedOption(Args);
        puzzle = LoadPuzzle(Args.Positional[0]);
        RandomSeed(seed);
        puzzle->Minimize();
    } else if (command == "hide") {
        puzzle = TKavelo::Create(SizeOption(Args));
        puzzle->HideText(Utf8ToWindows1252(Args.Positional[0]));
    } else {
        TGenerateSettings settings;
        settings.SnapshotPath = Args.Has("snapshot")
            ? Args.Options.at("snapshot")
            : DefaultSnapshotPath(
                std::getenv("KAVELO_SNAPSHOT"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
        if (Args.Has("seed"))
            settings.Seed = SeedOption(Args);
        const TDifficulty difficulty = DifficultyOption(Args);
        puzzle = TKavelo::Create(SizeOption(Args));
        const TPositionsArray groups = puzzle->BuildSymmetryGroups(ModeOption(Args, "horizontal"),
            ModeOption(Args, "subhorizontal"), ModeOption(Args, "vertical"),
            ModeOption(Args, "subvertical"));
        puzzle->Generate(difficulty, groups, settings);
    }
    PrintPuzzle(*puzzle, Json);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << Usage;
        return 0;
    }
    if (first == "--version") {
        std::cout << "kavelo-cli " << KAVELO_VERSION << "\n";
        return 0;
    }
    try {
        const TArguments args = Parse(argc, argv);
        // Everything is built in memory first, so that an error prints nothing on stdout.
        std::ostringstream out;
        std::streambuf* const saved = std::cout.rdbuf(out.rdbuf());
        try {
            Run(args);
        } catch (...) {
            std::cout.rdbuf(saved);
            throw;
        }
        std::cout.rdbuf(saved);
        std::cout << out.str();
        return 0;
    } catch (const TUsageError& e) {
        std::cerr << "kavelo-cli: " << e.Message << "\n\n" << Usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kavelo-cli: " << e.what() << "\n";
        return 1;
    }
}
