// Counting, rating and listing: count --max, info against count and logic, the listing's limit,
// JSON against text, and an interrupted count.
#include "cli_fixtures.h"
#include "run_cli.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

// Joins the rows of a JSON grid into one string, top to bottom, the form in which GridText is
// given the cells.
std::string CellsText(const json& Cells)
{
    std::string text;
    for (const json& row : Cells)
        text += row.get<std::string>();
    return text;
}

} // namespace

// The empty grid of block size 2 has 56 solutions. A limit of 56 is still reported as
// "mindestens", because counting stops on reaching it and cannot tell whether more would follow;
// only 57 lets the count finish and give the exact number.
TEST(CliCounting, CountMaxStopsAtTheLimit)
{
    EXPECT_EQ(RunCli("count --max 10 -", EmptyGrid2).Out, "mindestens 10\n");
    EXPECT_EQ(RunCli("count --max 56 -", EmptyGrid2).Out, "mindestens 56\n");
    EXPECT_EQ(RunCli("count --max 57 -", EmptyGrid2).Out, "56\n");
    EXPECT_EQ(json::parse(RunCli("count --json --max 3 -", EmptyGrid2).Out),
        json({ { "solutionCount", 3 }, { "limitReached", true } }));
    // Compared as raw text, to show that limitReached is left out altogether when the limit was
    // not reached.
    EXPECT_EQ(RunCli("count --json --max 100 -", EmptyGrid2).Out, "{\"solutionCount\":56}\n");
}

TEST(CliCounting, InfoAgreesWithCountAndLogic)
{
    const TCliRun generated = RunCli("generate --size 4 --seed 3 --difficulty schwer --snapshot '"
        + (TempFolder() / "info-snapshot.txt").string() + "'");
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
    // Solved2 with two cells emptied: the rules fill them.
    const std::string byRules = "|--|--|\r\n"
                                "| 0|11|\r\n"
                                "|11|00|\r\n"
                                "|--|--|\r\n"
                                "|10|10|\r\n"
                                "|01| 1|\r\n"
                                "|--|--|\r\n";
    struct TCase {
        const char* Name;
        std::string Puzzle;
        std::string Solutions;
        bool RulesSolve;
    };
    // The cases cover no, one and several solutions, and for one solution both a puzzle the rules
    // finish and one they do not.
    const TCase cases[] = {
        { "unsolvable", Wrong2, "none", false },
        { "complete", Solved2, "unique", true },
        { "logic only", byRules, "unique", true },
        { "several", EmptyGrid2, "several", false },
        { "generated", generated.Out, "unique", false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun run = RunCli("info --json -", c.Puzzle);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const json info = json::parse(run.Out);
        EXPECT_EQ(info["solutions"], c.Solutions);
        EXPECT_EQ(info["rulesSolve"], c.RulesSolve);

        const uint64_t count = std::stoull(RunCli("count -", c.Puzzle).Out);
        // Derives the expected word from the separate count command, so that info is checked
        // against another command as well as against the table.
        EXPECT_EQ(info["solutions"], count == 0 ? "none" : count == 1 ? "unique" : "several");
        const json logic = json::parse(RunCli("logic --json -", c.Puzzle).Out);
        EXPECT_EQ(info["rulesSolve"], logic["status"] == "ssSolved");
        // Each 0 or 1 in the text counts as a given, which works because the grid text has no
        // other digits; a seed line in front would spoil it.
        const auto givens = std::count_if(
            c.Puzzle.begin(), c.Puzzle.end(), [](char C) { return C == '0' || C == '1'; });
        EXPECT_EQ(info["givens"], givens);
        // Block size 4 means 16 x 16 = 256 cells, block size 2 means 4 x 4 = 16.
        EXPECT_EQ(info["givens"].get<int>() + info["emptyCells"].get<int>(),
            info["blockSize"] == 4 ? 256 : 16);
        // Only an unsolvable puzzle has no difficulty; one with several solutions still gets a
        // value.
        EXPECT_EQ(info["difficulty"].is_null(), count == 0);
        // None of them was made by hiding a text, though their free cells spell letters.
        EXPECT_TRUE(info["hiddenText"].is_null()) << info["hiddenText"];

        const TCliRun text = RunCli("info -", c.Puzzle);
        EXPECT_NE(text.Out.find("Vorgaben: " + std::to_string(info["givens"].get<int>()) + "\n"),
            std::string::npos)
            << text.Out;
        EXPECT_NE(text.Out.find("\nVersteckter Text: keiner\n"), std::string::npos) << text.Out;
    }
}

TEST(CliCounting, SolveAllSaysWhenTheLimitIsReached)
{
    const std::string empty16 = EmptyGrid(4);
    const TCliRun text = RunCli("solve --all -", empty16);
    ASSERT_EQ(text.ExitCode, 0);
    EXPECT_EQ(text.Err, "Grenze von 10000 Lösungen erreicht; es kann weitere geben\n");
    // The listing begins with the number of solutions on a line of its own, and stoul stops at the
    // line's end. The number may lie above 10000, so the checks below use what was printed.
    const size_t listed = std::stoul(text.Out);
    EXPECT_GE(listed, 10000u);
    // The number, its newline and then equally long grids, with nothing between them: for 10000
    // solutions the first line takes 5 + 1 bytes.
    EXPECT_EQ(text.Out.size(), std::to_string(listed).size() + 1 + listed * empty16.size());

    // JSON Lines say the same, solution for solution.
    const TCliRun asJson = RunCli("solve --all --json -", empty16);
    ASSERT_EQ(asJson.ExitCode, 0);
    const std::vector<json> lines = JsonLines(asJson.Out);
    // One line per solution and a last one with the totals.
    ASSERT_EQ(lines.size(), listed + 1);
    EXPECT_EQ(lines.back()["limitReached"], true);
    EXPECT_EQ(lines.back()["solutionCount"], listed);
    // Skips the number line. Comparing every 997th solution keeps the test short; for 10000 that
    // is i = 0, 997, ... 9970, eleven samples, and the text offset moves by as many grids as i
    // does.
    size_t at = std::to_string(listed).size() + 1;
    for (size_t i = 0; i < listed; i += 997, at += 997 * empty16.size())
        EXPECT_EQ(GridText(4, CellsText(lines[i]["cells"])), text.Out.substr(at, empty16.size()))
            << i;
}

TEST(CliCounting, JsonMatchesTheText)
{
    const std::string twoGivens
        = "|--|--|\r\n|0 |  |\r\n|  | 1|\r\n|--|--|\r\n|  |  |\r\n|  |  |\r\n|--|--|\r\n";
    const TCliRun text = RunCli("solve --all -", twoGivens);
    const std::vector<json> lines = JsonLines(RunCli("solve --all --json -", twoGivens).Out);
    // At least one solution besides the line of totals, so that the comparison is not empty.
    ASSERT_GE(lines.size(), 2u);
    // Rebuilds the whole text listing from the JSON lines, the total first. The loop leaves out
    // the last line, which holds no grid.
    std::string fromJson = std::to_string(lines.back()["solutionCount"].get<int>()) + "\n";
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        fromJson += GridText(2, CellsText(lines[i]["cells"]));
    EXPECT_EQ(fromJson, text.Out);

    const json one = json::parse(RunCli("solve --json -", twoGivens).Out);
    EXPECT_EQ(GridText(2, CellsText(one["cells"])), RunCli("solve -", twoGivens).Out);
    EXPECT_EQ(json::parse(RunCli("count --json -", twoGivens).Out)["solutionCount"],
        std::stoi(RunCli("count -", twoGivens).Out));
}

TEST(CliCounting, AnInterruptedCountSaysHowFarItGot)
{
    // The grid goes through a file because RunCliInterrupted gives the program an empty standard
    // input.
    const std::string file = WriteTempFile("empty16.txt", EmptyGrid(4));
    // The empty 16 x 16 grid is never counted to its end: the count ends by the interrupt.
    const TCliRun run = RunCliInterrupted("count '" + file + "'");
    EXPECT_EQ(run.ExitCode, 130) << run.Err;
    // The count reached depends on the machine, so only the text around the number is checked.
    ASSERT_EQ(run.Out.rfind("mindestens ", 0), 0u) << run.Out;
    EXPECT_EQ(run.Out.substr(run.Out.size() - 15), " (abgebrochen)\n");
    EXPECT_EQ(run.Err, ""); // no progress line off a terminal

    // On a terminal a progress line counts up, and is wiped before the end.
    const TCliRun shown
        = RunCliInterrupted("count '" + file + "'", { 0, "Lösungen gezählt: " }, true);
    EXPECT_EQ(shown.ExitCode, 130);
    EXPECT_NE(shown.Err.find("Lösungen gezählt: "), std::string::npos) << shown.Err;
    // A carriage return and the terminal sequence that erases to the end of the line, four bytes
    // in all, must be the last thing written.
    EXPECT_EQ(shown.Err.substr(shown.Err.size() - 4), "\r\033[K") << shown.Err;
}
