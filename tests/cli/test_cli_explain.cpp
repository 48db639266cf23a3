// The solution path on the command line: JSON steps that follow from the grid before them in
// their own numbers, the summary, the text form, the exit status, and the grade in info.
#include "cli_fixtures.h"
#include "run_cli.h"

#include "logic/logic.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// The cells of a JSON unit, as the lines name them: blocks left to right, then top to bottom.
bool InUnit(const json& Unit, int N, int X, int Y)
{
    const int index = Unit["index"];
    if (Unit["kind"] == "column")
        return X == index;
    if (Unit["kind"] == "row")
        return Y == index;
    // EXPECT records an unknown kind and goes on, so such a unit is then judged as if it were a
    // block.
    EXPECT_EQ(Unit["kind"], "block");
    // With N = 2, the cell X = 2, Y = 1 lies in block column 1 and block row 0, which is index 1:
    // 1 % 2 = 1 and 1 / 2 = 0.
    return X / N == index % N && Y / N == index / N;
}

// Walks the whole grid and lets InUnit pick the cells, so one loop serves rows, columns and
// blocks; a match adds 1 through the bool.
int Count(const TKavelo& G, const json& Unit, trilean Value)
{
    int count = 0;
    for (int X = 0; X < G.Side(); ++X)
        for (int Y = 0; Y < G.Side(); ++Y)
            count += InUnit(Unit, G.FBlockSize, X, Y) && G.GetCell(X, Y) == Value;
    return count;
}

trilean Value(const json& Digit) { return Digit == 1 ? tri1 : tri0; }

std::string Generated(int N, const char* Difficulty, int Seed)
{
    const TCliRun run = RunCli("generate --size " + std::to_string(N) + " --difficulty "
        + Difficulty + " --seed " + std::to_string(Seed) + " --snapshot '"
        + (TempFolder() / "explain-snapshot.txt").string() + "'");
    // ASSERT needs a void function, so a failed run is only recorded here and its output still
    // reaches the caller.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return run.Out;
}

std::unique_ptr<TKavelo> Loaded(const std::string& Text)
{
    auto p = TKavelo::Create(4);
    p->LoadFromBytes(Text, "test");
    return p;
}

} // namespace

// Replays the steps on a grid of its own: a step is checked against the digits placed so far, and
// its digit is set afterwards. The summary is then compared with what the replay counted and
// reached.
TEST(CliExplain, JsonStepsFollowFromTheGridBeforeThem)
{
    const struct {
        const char* Name;
        std::string Puzzle;
        const char* Solutions;
        int Exit;
    } cases[] = {
        { "size 2", Generated(2, "schwer", 3), "unique", 0 },
        { "size 4", Generated(4, "schwer", 5), "unique", 0 },
        { "size 6", Generated(6, "normal", 2), "unique", 0 },
        { "solved", Solved2, "unique", 0 },
        { "several", EmptyGrid2, "several", 0 },
        { "none", Wrong2, "none", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun run = RunCli("explain --json -", c.Puzzle);
        EXPECT_EQ(run.ExitCode, c.Exit) << run.Err;
        EXPECT_EQ(run.Err, c.Exit == 3 ? "Das Rätsel ist unlösbar\n" : "");
        const std::vector<json> lines = JsonLines(run.Out);
        ASSERT_FALSE(lines.empty());
        const auto grid = Loaded(c.Puzzle);
        // Read after the load, because puzzles of block size 2, 4 and 6 all pass through the same
        // Create(4) in Loaded.
        const int H = grid->FHalf, N = grid->FBlockSize;
        json rules = { { "trivial", 0 }, { "combined", 0 }, { "trial", 0 }, { "search", 0 } };
        // The last line is the summary, so the loop stops one short of it.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const json& step = lines[i];
            SCOPED_TRACE(step.dump());
            EXPECT_EQ(step["step"], i + 1);
            const int X = step["x"], Y = step["y"];
            const trilean v = Value(step["value"]), o = OppositeValue[v];
            // A step on a filled cell ends the test, since the later checks would rest on a wrong
            // grid.
            ASSERT_EQ(grid->GetCell(X, Y), triUnset);
            EXPECT_FALSE(step["text"].get<std::string>().empty());
            // The four names are set to 0 above; a rule outside them would be null here, and
            // get<int>() would throw.
            rules[step["rule"].get<std::string>()]
                = rules[step["rule"].get<std::string>()].get<int>() + 1;
            if (step["rule"] == "trivial") {
                EXPECT_TRUE(InUnit(step["unit"], N, X, Y));
                // H cells of the unit already hold the opposite digit, so the open cell can take
                // no more of it.
                EXPECT_EQ(Count(*grid, step["unit"], o), H);
            } else if (step["rule"] == "combined") {
                EXPECT_FALSE(step.contains("unit"));
                EXPECT_TRUE(InUnit(step["target"], N, X, Y));
                EXPECT_FALSE(InUnit(step["source"], N, X, Y));
                // More than H - N digits v leave the source unit room for fewer than N others.
                // With H = 8 and N = 4 that means at least 5, so four shared cells cannot all
                // become v.
                EXPECT_GT(Count(*grid, step["source"], v), H - N);
            } else {
                EXPECT_EQ(Value(step["assume"]), o);
                EXPECT_EQ(step.contains("depth"), step["rule"] == "trial");
                // The assumption goes into a copy, so the replay grid stays as it was; no solution
                // with the opposite digit proves that v is forced.
                auto assumed = grid->Clone();
                assumed->SetCell(X, Y, o, smFixed);
                EXPECT_EQ(assumed->CountAllSolutions(1), 0u);
            }
            // Must follow the checks above: set earlier, the digit would count as its own reason.
            grid->SetCell(X, Y, v, smFixed);
        }
        const json& summary = lines.back();
        EXPECT_EQ(summary["summary"], true);
        EXPECT_EQ(summary["solutions"], c.Solutions);
        EXPECT_EQ(summary["steps"], lines.size() - 1);
        EXPECT_EQ(summary["rules"], rules);
        EXPECT_EQ(summary["solved"], grid->CheckStatus() == ssSolved);
        if (summary["solutions"] == "unique") {
            // With a unique solution the replayed steps must end in the same grid that solve
            // prints.
            EXPECT_EQ(grid->ToText(), RunCli("solve -", c.Puzzle).Out);
        }
        const json info = json::parse(RunCli("info --json -", c.Puzzle).Out);
        EXPECT_EQ(info["grade"], summary["grade"]);
    }
}

TEST(CliExplain, TextNumbersTheStepsAndSumsThemUp)
{
    const std::string combined = GridText(2, " 1      0       ");
    EXPECT_EQ(RunCli("explain -", combined).Out.substr(0, 3), "1. ");
    const std::string text = RunCli("explain -", Solved2).Out;
    // A solved grid still gets a grade, the lowest, with 0 steps.
    EXPECT_EQ(text,
        "Das Rätsel ist gelöst.\n"
        "Grad: 1 (allein mit der einfachen Regel)\n"
        "Schritte: 0 (einfache Regel: 0, kombinierte Regel: 0, Annahme: 0, Probieren: 0)\n"
        "Lösungen: genau eine\n"
        "Gelöst: ja\n");
    const std::string several = RunCli("explain -", EmptyGrid2).Out;
    EXPECT_NE(several.find("\nLösungen: mehrere\nGelöst: nein\n"), std::string::npos) << several;
    EXPECT_NE(RunCli("info -", Solved2).Out.find("\nGrad: 1 (allein mit der einfachen Regel)\n"),
        std::string::npos);
}

TEST(CliExplain, SeveralFilesAreTaggedByName)
{
    const std::string a = WriteTempFile("explain-a.txt", Solved2);
    const std::string b = WriteTempFile("explain-b.txt", Wrong2);
    // This variable hides the alias json, which is why the loop below spells out nlohmann::json.
    const TCliRun json = RunCli("explain --json '" + a + "' '" + b + "'");
    // One unsolvable file among the two is enough for status 3.
    EXPECT_EQ(json.ExitCode, 3);
    for (const nlohmann::json& line : JsonLines(json.Out))
        EXPECT_TRUE(line["file"] == a || line["file"] == b) << line.dump();
    const TCliRun text = RunCli("explain '" + a + "' '" + b + "'");
    EXPECT_EQ(text.Out.find("==> " + a + " <==\n"), 0u);
    EXPECT_NE(text.Out.find("==> " + b + " <==\n"), std::string::npos);
    EXPECT_EQ(text.Err, b + ": Das Rätsel ist unlösbar\n");
}
