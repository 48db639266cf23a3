// generate --grade: the first seed from S on whose puzzle has one solution and the grade, the same
// for every number of workers, with --count in seed order, and a grade out of reach.
#include "cli_fixtures.h"
#include "run_cli.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

std::string Snapshot(const std::string& Name)
{
    return " --snapshot '" + (TempFolder() / Name).string() + "'";
}

// The seed of a "Seed: N" line, and the puzzle text after it.
std::pair<uint32_t, std::string> SeedAndPuzzle(const std::string& Out)
{
    const size_t end = Out.find('\n');
    EXPECT_EQ(Out.rfind("Seed: ", 0), 0u) << Out;
    return { uint32_t(std::stoul(Out.substr(6, end - 6))), Out.substr(end + 1) };
}

json Info(const std::string& Puzzle) { return json::parse(RunCli("info --json -", Puzzle).Out); }

} // namespace

TEST(CliGrade, TheFirstSeedOfTheGradeAndOneSolution)
{
    const struct {
        const char* Settings;
        int Grade;
    } cases[] = {
        { "--size 4", 1 },
        { "--size 4", 2 },
        { "--size 4 --difficulty schwer", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Settings << " --grade " << c.Grade);
        const std::string call = "generate " + std::string(c.Settings) + " --grade "
            + std::to_string(c.Grade) + " --seed 11";
        const TCliRun first = RunCli(call + " --jobs 1" + Snapshot("grade.txt"));
        ASSERT_EQ(first.ExitCode, 0) << first.Err;
        EXPECT_EQ(first.Err, "");
        EXPECT_EQ(RunCli(call + " --jobs 4" + Snapshot("grade.txt")).Out, first.Out);
        const auto [seed, puzzle] = SeedAndPuzzle(first.Out);
        const json info = Info(puzzle);
        EXPECT_EQ(info["solutions"], "unique");
        EXPECT_EQ(info["grade"], c.Grade);
        // The puzzle of that seed, made as without --grade; no earlier seed's puzzle would do.
        const std::string single = "generate " + std::string(c.Settings) + Snapshot("single.txt");
        EXPECT_EQ(RunCli(single + " --seed " + std::to_string(seed)).Out, puzzle);
        for (uint32_t earlier = 11; earlier < seed; ++earlier) {
            const json other = Info(RunCli(single + " --seed " + std::to_string(earlier)).Out);
            EXPECT_TRUE(other["grade"] != c.Grade || other["solutions"] != "unique") << earlier;
        }
    }
}

TEST(CliGrade, CountGivesThePuzzlesOfTheGradeInSeedOrder)
{
    const std::string call
        = "generate --size 4 --difficulty schwer --grade 4 --count 3 --seed 5 --json";
    const TCliRun one = RunCli(call + " --jobs 1" + Snapshot("count.txt"));
    ASSERT_EQ(one.ExitCode, 0) << one.Err;
    EXPECT_EQ(RunCli(call + " --jobs 3" + Snapshot("count.txt")).Out, one.Out);
    const std::vector<json> lines = JsonLines(one.Out);
    ASSERT_EQ(lines.size(), 3u);
    uint32_t last = 4;
    for (const json& line : lines) {
        EXPECT_GT(line["seed"].get<uint32_t>(), last);
        last = line["seed"];
        EXPECT_EQ(line["settings"]["grade"], 4);
        std::string cells;
        for (const json& row : line["cells"])
            cells += row.get<std::string>();
        const json info = Info(GridText(4, cells));
        EXPECT_EQ(info["grade"], 4);
        EXPECT_EQ(info["solutions"], "unique");
    }
}

TEST(CliGrade, AGradeOutOfReachEndsWithAMessage)
{
    // A 4 x 4 puzzle never needs a trial.
    const TCliRun run = RunCli("generate --size 2 --grade 4 --seed 1" + Snapshot("reach.txt"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
        "kavelo-cli: Kein Rätsel mit genau einer Lösung und Grad 4 in 10000 Seeds ab 1; andere "
        "Einstellungen (Größe, Schwierigkeit) erreichen den Grad eher\n");
    EXPECT_EQ(RunCli("generate --grade 5").ExitCode, 2);
    EXPECT_EQ(RunCli("generate --grade 0").ExitCode, 2);
}
