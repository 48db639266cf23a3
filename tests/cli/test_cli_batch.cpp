// generate --count: the same puzzles as single runs for any number of workers, JSON Lines,
// one file per puzzle, a snapshot per worker, and an interrupt that leaves whole puzzles.
#include "run_cli.h"
#include "tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The leading space lets the option be appended straight to a command. The path lies in the
// temporary folder, so snapshots go away with it.
std::string Snapshot(const std::string& Name)
{
    return " --snapshot '" + (TempFolder() / Name).string() + "'";
}

// What five single runs print, each after its seed line.
std::string SingleRuns(const std::string& Settings, uint32_t First, int Count)
{
    std::string out;
    for (uint32_t seed = First; seed < First + uint32_t(Count); ++seed) {
        const TCliRun run = RunCli(
            "generate " + Settings + " --seed " + std::to_string(seed) + Snapshot("single.txt"));
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        // With a given seed a single run prints only the puzzle on standard output, while a batch
        // puts a seed line before each one; adding it here makes the two comparable byte for byte.
        out += "Seed: " + std::to_string(seed) + "\n" + run.Out;
    }
    return out;
}

} // namespace

// Compares three ways to make the puzzles of seeds 40 to 44: one worker, four workers and five
// separate runs. Equal text also proves that four workers print in seed order, whichever finishes
// first.
TEST(CliBatch, EveryWorkerCountMakesTheSinglePuzzles)
{
    const std::string settings = "--size 4 --difficulty normal --horizontal invertiert";
    const std::string batch = "generate " + settings + " --count 5 --seed 40";
    const TCliRun one = RunCli(batch + " --jobs 1" + Snapshot("one.txt"));
    const TCliRun four = RunCli(batch + " --jobs 4" + Snapshot("four.txt"));
    ASSERT_EQ(one.ExitCode, 0) << one.Err;
    ASSERT_EQ(four.ExitCode, 0) << four.Err;
    EXPECT_EQ(one.Out, four.Out);
    EXPECT_EQ(one.Out, SingleRuns(settings, 40, 5));
    EXPECT_EQ(one.Err, ""); // a given seed is not echoed; no progress off a terminal
    // Each worker that made a puzzle wrote its own snapshot; which of the four did depends on
    // how the puzzles fell to them.
    std::vector<std::string> snapshots;
    // The folder is shared by all tests of the program, so the prefix picks out this run's files.
    for (const auto& entry : fs::directory_iterator(TempFolder()))
        if (const std::string name = entry.path().filename().string(); name.rfind("four", 0) == 0)
            snapshots.push_back(name);
    EXPECT_FALSE(snapshots.empty());
    // A worker's snapshot is the given name plus a dot and the worker's number, such as
    // "four.txt.3": nine characters and one digit from 1 to 4.
    for (const std::string& name : snapshots)
        EXPECT_TRUE(name.size() == 10 && name.compare(0, 9, "four.txt.") == 0 && name[9] >= '1'
            && name[9] <= '4')
            << name;
}

TEST(CliBatch, JsonLinesCarrySeedAndSettings)
{
    const TCliRun run
        = RunCli("generate --json --size 2 --difficulty leicht --count 3 --seed 7 --jobs 2"
            + Snapshot("json.txt"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    std::istringstream lines(run.Out);
    // Counts along with the lines: 7, 8 and 9 are expected, so it stands at 10 after exactly three
    // lines, which the last check relies on.
    uint32_t seed = 7;
    for (std::string line; std::getline(lines, line); ++seed) {
        json puzzle = json::parse(line);
        EXPECT_EQ(puzzle["seed"], seed);
        EXPECT_EQ(puzzle["settings"],
            json({ { "size", 2 }, { "difficulty", "leicht" }, { "horizontal", "keine" },
                { "subhorizontal", "keine" }, { "vertical", "keine" },
                { "subvertical", "keine" } }));
        // A single run's JSON has neither of these two fields, so they are taken out before the
        // rest is compared.
        puzzle.erase("seed");
        puzzle.erase("settings");
        const TCliRun single = RunCli("generate --json --size 2 --difficulty leicht --seed "
            + std::to_string(seed) + Snapshot("json-single.txt"));
        EXPECT_EQ(puzzle, json::parse(single.Out));
    }
    EXPECT_EQ(seed, 10u);
}

TEST(CliBatch, OutWritesOneLoadableFilePerPuzzle)
{
    const fs::path folder = TempFolder() / "batch-out";
    const TCliRun run = RunCli("generate --size 2 --count 3 --seed 11 --out '" + folder.string()
        + "'" + Snapshot("out.txt"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    // The folder must hold the three puzzles and nothing else, so a leftover temporary file would
    // fail here.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    for (uint32_t seed = 11; seed < 14; ++seed) {
        const std::string file = (folder / ("kavelo-" + std::to_string(seed) + ".txt")).string();
        const TCliRun single
            = RunCli("generate --size 2 --seed " + std::to_string(seed) + Snapshot("o.txt"));
        // Reading the file back through another command shows that it loads; the next check shows
        // that it equals a single run's output.
        EXPECT_EQ(RunCli("logic '" + file + "'").ExitCode, 0);
        EXPECT_EQ(FileContent(file), single.Out) << seed;
    }
}

// The parent of the wanted folder is a regular file, so creating it must fail. The end of the
// expected message is the system's own error text in German, so the test needs that language in
// its environment.
TEST(CliBatch, AnOutFolderThatCannotBeMadeIsAnError)
{
    const std::string file = WriteTempFile("not-a-folder.txt", "");
    const TCliRun run = RunCli(
        "generate --size 2 --count 2 --seed 1 --out '" + file + "/sub'" + Snapshot("nofolder.txt"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
        "kavelo-cli: Der Ordner \"" + file
            + "/sub\" kann nicht angelegt werden: Ist kein Verzeichnis\n");
}

TEST(CliBatch, AnInterruptLeavesOnlyWholePuzzles)
{
    const std::string args
        = "generate --size 4 --count 100000 --seed 1 --jobs 2" + Snapshot("int.txt");
    // Up to seed 9 a puzzle takes 8 bytes of seed line and 483 of grid, 491 in all. Four make 1964
    // bytes, so at 2000 the fifth has at least begun when the signal goes out.
    const TCliRun run = RunCliInterrupted(args, { 2000 });
    EXPECT_EQ(run.ExitCode, 130) << run.Err; // not 0: it stopped before the 100000th puzzle
    // 16 rows and 5 separators of 23 bytes each: 21 * 23 = 483.
    const size_t unit = 483; // the block-size-4 grid text
    const std::string separator = "|----|----|----|----|\r\n";
    size_t at = 0;
    uint32_t seed = 1;
    while (at < run.Out.size()) {
        const std::string head = "Seed: " + std::to_string(seed++) + "\n";
        // Expecting consecutive seeds also catches a puzzle left out or printed out of order by
        // the two workers. The loop has to stop on a mismatch, since later offsets would mean
        // nothing.
        ASSERT_EQ(run.Out.compare(at, head.size(), head), 0) << at;
        at += head.size();
        // A puzzle cut short by the interrupt fails here, before the comparisons reach past the
        // end.
        ASSERT_LE(at + unit, run.Out.size());
        EXPECT_EQ(run.Out.compare(at, separator.size(), separator), 0);
        EXPECT_EQ(run.Out.compare(at + unit - separator.size(), separator.size(), separator), 0);
        at += unit;
    }
    // The seed has moved on once per puzzle from 1, so 3 means at least two whole puzzles.
    EXPECT_GE(seed, 3u);
}

TEST(CliBatch, ASeedFromTheClockIsPrintedSoThatTheRunRepeats)
{
    const TCliRun run = RunCli("generate --size 2 --count 2" + Snapshot("clock.txt"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ASSERT_EQ(run.Err.rfind("Seed: ", 0), 0u) << run.Err;
    // "Seed: " is six characters long and the number runs to the next space: in "Seed: 123 ..."
    // that space is at 9, which leaves 9 - 6 = 3 digits.
    const std::string seed = run.Err.substr(6, run.Err.find(' ', 6) - 6);
    EXPECT_EQ(run.Out.rfind("Seed: " + seed + "\n", 0), 0u);
    // Repeating the run with the printed seed must give the same bytes, seed lines included.
    EXPECT_EQ(
        RunCli("generate --size 2 --count 2 --seed " + seed + Snapshot("clock.txt")).Out, run.Out);
}
