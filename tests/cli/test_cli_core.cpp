/*
 * Runs kavelo-cli on small block-size-2 grids and checks the exit status, standard output and
 * standard error of solve, logic, count, help and version. Results belong on standard output,
 * while status texts and errors go to standard error, so the two are compared apart. The tests
 * expect 0 for success, 1 for input that cannot be used, 2 for wrong usage and 3 when solve meets
 * an unsolvable puzzle. They pass nothing to one another; the one environment variable set here is
 * cleared again right after its run.
 */
#include "cli_fixtures.h"
#include "run_cli.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(CliCore, SolvePrintsTheSolutionAndItsStatus)
{
    const TCliRun run = RunCli("solve " + WriteTempFile("empty2.txt", EmptyGrid2));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, Solved2);
    EXPECT_EQ(run.Err, "Das Rätsel wurde komplett gelöst\n");

    // A puzzle without solution has its own message and exit status.
    const TCliRun wrong = RunCli("solve -", Wrong2);
    EXPECT_EQ(wrong.ExitCode, 3);
    EXPECT_EQ(wrong.Err, "Das Rätsel ist unlösbar\n");
    // Even an unsolvable puzzle is printed as a full grid; its length is checked, its cells are
    // left open.
    EXPECT_EQ(wrong.Out.size(), Wrong2.size());
    const TCliRun wrongAll = RunCli("solve --all -", Wrong2);
    EXPECT_EQ(wrongAll.ExitCode, 3);
    EXPECT_EQ(wrongAll.Out, "0\n");
    EXPECT_EQ(wrongAll.Err, "Das Rätsel ist unlösbar\n");
}

TEST(CliCore, SolveJsonDescribesThePuzzle)
{
    const TCliRun run = RunCli("solve --json -", EmptyGrid2);
    ASSERT_EQ(run.ExitCode, 0);
    const json out = json::parse(run.Out);
    EXPECT_EQ(out["blockSize"], 2);
    EXPECT_EQ(out["stepCounter"], 32); // 16 loaded cells, then 16 copied back
    EXPECT_EQ(out["status"], "ssSolved");
    EXPECT_EQ(out["solved"], true);
    EXPECT_EQ(out["solutionCount"], 1);
    EXPECT_EQ(out["cells"], json({ "0011", "1100", "1010", "0101" }));
    EXPECT_EQ(out["methods"][0], json({ 4, 4, 5, 5 }));
    // The first 16 steps went to loading, so step 17 is the first cell copied back. Neighbours in
    // the row lie four steps apart, which fits a walk column by column.
    EXPECT_EQ(out["steps"][0], json({ 17, 21, 25, 29 }));
}

TEST(CliCore, SolveAllListsEverySolution)
{
    const TCliRun run = RunCli("solve --all -", EmptyGrid2);
    ASSERT_EQ(run.ExitCode, 0);
    // 56 is the number of 4x4 grids with two 1s in every row, column and 2x2 block: 90 have
    // balanced rows and columns, and 34 of those have unbalanced blocks.
    EXPECT_EQ(run.Out.substr(0, 3), "56\n");
    EXPECT_EQ(run.Out.size(), 3 + 56 * EmptyGrid2.size());
    EXPECT_EQ(run.Out.substr(3, Solved2.size()), Solved2);

    // JSON Lines: one line per solution, then the summary.
    const std::vector<json> lines = JsonLines(RunCli("solve --all --json -", EmptyGrid2).Out);
    ASSERT_EQ(lines.size(), 57u);
    EXPECT_EQ(lines[0]["cells"], json({ "0011", "1100", "1010", "0101" }));
    // The last solution is the first one with 0 and 1 swapped.
    EXPECT_EQ(lines[55]["cells"], json({ "1100", "0011", "0101", "1010" }));
    EXPECT_EQ(lines[55]["status"], "ssSolved");
    const json& summary = lines.back();
    EXPECT_EQ(summary["solutionCount"], 56);
    EXPECT_EQ(summary["limitReached"], false);
    EXPECT_EQ(summary["solved"], true);
    EXPECT_EQ(summary["puzzle"]["status"], "ssPartly");
}

TEST(CliCore, LogicAndCount)
{
    // The text may stop early: the rows that are absent count as empty.
    const std::string twoZeros = "|--|--|\r\n|00|  |\r\n";
    const TCliRun logic = RunCli("logic -", twoZeros);
    EXPECT_EQ(logic.ExitCode, 0);
    // Four lines of 9 bytes make 36. The two 0s force 11 beside them in the row and 11 below them
    // in the block, and the second row then ends in 00. The lower half stays open, hence the
    // status ssPartly.
    EXPECT_EQ(logic.Out.substr(0, 36), "|--|--|\r\n|00|11|\r\n|11|00|\r\n|--|--|\r\n");
    EXPECT_EQ(json::parse(RunCli("logic --json -", twoZeros).Out)["status"], "ssPartly");

    EXPECT_EQ(RunCli("count -", EmptyGrid2).Out, "56\n");
    EXPECT_EQ(RunCli("count --json -", Wrong2).Out, "{\"solutionCount\":0}\n");
}

TEST(CliCore, ErrorsAndUsage)
{
    struct TCase {
        const char* Name;
        std::string Args;
        std::string Input;
        int ExitCode;
        std::string ErrPart;
    };
    // Solved2 is 63 bytes long, so the extra cell after it stands at position 64, counted from 1.
    const TCase cases[] = {
        { "missing file", "solve /nonexistent/kavelo.txt", "", 1,
            "\"/nonexistent/kavelo.txt\" kann nicht geöffnet werden" },
        { "empty input", "count -", "", 1, "\"Standardeingabe\" ist leer" },
        { "surplus cells", "logic --json -", Solved2 + "1\n", 1, "an Position 64" },
        { "no command", "", "", 2, "Kein Befehl" },
        { "unknown command", "play x", "", 2, "Unbekannter Befehl" },
        { "unknown option", "count --all x", "", 2, "Unbekannte Option" },
        { "missing file argument", "solve", "", 2, "Falsche Zahl" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun run = RunCli(c.Args, c.Input);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        // A failing command must leave standard output empty, so that a reader of the pipe gets no
        // partial result.
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << run.Err;
    }
}

TEST(CliCore, DebugChannelOnlyWhenAsked)
{
    EXPECT_EQ(RunCli("solve -", EmptyGrid2).Err, "Das Rätsel wurde komplett gelöst\n");
    ::setenv("KAVELO_DEBUG", "1", 1);
    // The child process inherits the variable from the test process. It is cleared before the
    // checks, so that later runs stay quiet.
    const TCliRun run = RunCli("solve -", EmptyGrid2);
    ::unsetenv("KAVELO_DEBUG");
    EXPECT_EQ(run.Err.rfind("kavelo debug: Solve ", 0), 0u) << run.Err;
    // The measured time varies, so the start of the debug line and its end in " ms" are checked,
    // with the usual message following on the next line.
    EXPECT_NE(run.Err.find(" ms\nDas Rätsel wurde komplett gelöst\n"), std::string::npos);
    EXPECT_EQ(run.Out, Solved2);
}

TEST(CliCore, HelpAndVersion)
{
    const TCliRun help = RunCli("--help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("kavelo-cli BEFEHL"), std::string::npos);
    const TCliRun version = RunCli("--version");
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("kavelo-cli ", 0), 0u);
}
