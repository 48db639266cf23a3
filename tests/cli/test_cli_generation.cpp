/*
 * Runs the command line as a separate process to test making, minimizing, hiding and revealing
 * puzzles. Results are fed back into other commands: count confirms that a generated or minimized
 * puzzle has one solution, and reveal and info read back what hide wrote. Fixed seeds make runs
 * repeatable, so two calls with the same arguments can be compared byte for byte. Most generate
 * calls name a snapshot file in the temporary folder; the environment test instead sets variables
 * that the child process inherits, and clears them again at its end.
 */
#include "run_cli.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A completely filled grid of 16 digits. Its 7 lines of 7 characters plus "\r\n" make 63 bytes,
// the size that other tests expect of a block-size-2 text.
const std::string Full2 = "|--|--|\r\n"
                          "|00|11|\r\n"
                          "|11|00|\r\n"
                          "|--|--|\r\n"
                          "|01|01|\r\n"
                          "|10|10|\r\n"
                          "|--|--|\r\n";

// Creates the file empty, so a later size of 63 shows that the run really wrote it.
std::string SnapshotPath(const std::string& Name) { return WriteTempFile(Name, ""); }

// The number of solutions of a puzzle text, by the command line itself.
int CountSolutions(const std::string& PuzzleText)
{
    const TCliRun run = RunCli("count -", PuzzleText);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // atoi gives 0 for text that is not a number, which fails the callers' comparison with 1.
    return std::atoi(run.Out.c_str());
}

int CountGivens(const json& Puzzle)
{
    int n = 0;
    for (const auto& row : Puzzle["cells"])
        for (const char c : row.get<std::string>())
            n += c != ' ';
    return n;
}

} // namespace

TEST(CliGeneration, GenerateMakesAUniquelySolvablePuzzleOfTheAskedSize)
{
    const std::string snapshot = SnapshotPath("gen-snapshot.txt");
    for (const std::string difficulty : { "leicht", "normal", "schwer" }) {
        SCOPED_TRACE(difficulty);
        const TCliRun run = RunCli("generate --size 2 --seed 9 --difficulty " + difficulty
            + " --snapshot '" + snapshot + "'");
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out.size(), 63u); // the block-size-2 grid text
        EXPECT_EQ(CountSolutions(run.Out), 1);
        EXPECT_EQ(std::filesystem::file_size(snapshot), 63u);
    }
}

TEST(CliGeneration, GenerateWithSymmetryAndJsonIsReproducible)
{
    // No --size is given, so the block size 4 checked below is the default.
    const std::string args = "generate --json --seed 21 --difficulty normal --horizontal invertiert"
                             " --subvertical einfach --snapshot '"
        + SnapshotPath("sym-snapshot.txt") + "'";
    const TCliRun first = RunCli(args);
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    const json puzzle = json::parse(first.Out);
    EXPECT_EQ(puzzle["blockSize"], 4);
    EXPECT_EQ(puzzle["status"], "ssPartly");
    EXPECT_GT(CountGivens(puzzle), 0);
    for (const auto& row : puzzle["methods"])
        for (const int method : row)
            EXPECT_TRUE(method == 2 || method == 0) << method; // smFixed or smUnknown
    // The seed is part of the arguments, so a second run must repeat the output exactly.
    EXPECT_EQ(RunCli(args).Out, first.Out);
}

TEST(CliGeneration, GenerateWritesTheSnapshotNamedByTheEnvironment)
{
    // The test does not create this folder; the program has to make it and its kavelo subfolder.
    const std::filesystem::path folder = TempFolder() / "envcache";
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    ::unsetenv("KAVELO_SNAPSHOT");
    const TCliRun viaCache = RunCli("generate --size 2 --seed 1");
    // EXPECT rather than ASSERT, so that a failure does not leave the test before the variables
    // are cleared.
    EXPECT_EQ(viaCache.ExitCode, 0) << viaCache.Err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "kavelo" / "snapshot.txt"));

    // XDG_CACHE_HOME is still set at this point, so the file appearing here shows that
    // KAVELO_SNAPSHOT is honoured beside it.
    const std::string explicitFile = (folder / "explicit.txt").string();
    ::setenv("KAVELO_SNAPSHOT", explicitFile.c_str(), 1);
    EXPECT_EQ(RunCli("generate --size 2 --seed 1").ExitCode, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(explicitFile));
    ::unsetenv("KAVELO_SNAPSHOT");
    ::unsetenv("XDG_CACHE_HOME");
}

TEST(CliGeneration, GenerateStopsWhenTheSnapshotCannotBeWritten)
{
    // A folder given as the snapshot file cannot be opened for writing, whatever the user's
    // rights.
    const std::string folder = TempFolder().string();
    const TCliRun run = RunCli("generate --size 2 --seed 1 --snapshot '" + folder + "'");
    EXPECT_EQ(run.ExitCode, 1);
    // No puzzle may appear on the output when its snapshot failed.
    EXPECT_TRUE(run.Out.empty());
    EXPECT_FALSE(run.Err.empty());
}

TEST(CliGeneration, UnsupportedSettingsAreUsageErrors)
{
    for (const std::string args : { "generate --size 3", "generate --size 8",
             "generate --difficulty mittel", "generate --vertical schief", "generate --seed -1",
             "hide --size 5 abc", "hide", "reveal", "minimize" }) {
        SCOPED_TRACE(args);
        const TCliRun run = RunCli(args);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_FALSE(run.Err.empty());
    }
    EXPECT_NE(RunCli("generate --size 3").Err.find("3"), std::string::npos);
}

TEST(CliGeneration, MinimizeKeepsTheSolutionUniqueAndFollowsTheSeed)
{
    const std::string file = WriteTempFile("full2.txt", Full2);
    const TCliRun run = RunCli("minimize --seed 4 " + file);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Removed digits become blanks, so the text keeps its length.
    EXPECT_EQ(run.Out.size(), Full2.size());
    EXPECT_LT(
        std::count_if(run.Out.begin(), run.Out.end(), [](char c) { return c == '0' || c == '1'; }),
        16);
    EXPECT_EQ(CountSolutions(run.Out), 1);
    EXPECT_EQ(RunCli("minimize --seed 4 " + file).Out, run.Out);

    const TCliRun json = RunCli("minimize --json --seed 4 -", Full2);
    ASSERT_EQ(json.ExitCode, 0) << json.Err;
    // Before "::" the lookup skips variables, so json still means the library's type although a
    // local result has the same name.
    EXPECT_EQ(json::parse(json.Out)["blockSize"], 2);
}

TEST(CliGeneration, HiddenTextsReadBack)
{
    struct TCase {
        std::string Size, Text, Expected;
        std::string Carried; // what info names as the puzzle's text
    };
    // Letters come back in lower case, and reveal shows padding that info leaves out: "Hallo,
    // Welt!" returns with two extra blanks from reveal and without them from info. In "Ende  " the
    // two typed blanks stay in both, so reveal shows four.
    const TCase cases[] = {
        { "", "Hallo, Welt!", "hallo, welt!  ", "hallo, welt!" },
        // UTF-8; one space per character outside the table
        { "", "Grüße ☃-€?", "gr  e  - ?  ", "gr  e  - ?" },
        { "--size 6 ", "Sechs.", "sechs.  ", "sechs." },
        { "", "Ende  ", "ende    ", "ende  " }, // its own blanks are part of it
        { "--size 2 ", "", "", "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The text stands in single quotes for the shell, so a case must not contain one itself.
        const TCliRun hidden = RunCli("hide " + c.Size + "'" + c.Text + "'");
        ASSERT_EQ(hidden.ExitCode, 0) << hidden.Err;
        const std::string file = WriteTempFile("hidden.txt", hidden.Out);

        const TCliRun plain = RunCli("reveal " + file);
        ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
        EXPECT_EQ(plain.Out.substr(0, c.Expected.size()), c.Expected);
        // After the expected text nothing but blanks may follow up to the final newline, whose
        // position is size() - 1.
        EXPECT_EQ(plain.Out.find_first_not_of(' ', c.Expected.size()), plain.Out.size() - 1);
        EXPECT_EQ(plain.Out.back(), '\n');

        const TCliRun asJson = RunCli("reveal --json -", hidden.Out);
        ASSERT_EQ(asJson.ExitCode, 0) << asJson.Err;
        // The JSON text keeps the padding and lacks just the newline of the plain form.
        EXPECT_EQ(json::parse(asJson.Out)["text"], plain.Out.substr(0, plain.Out.size() - 1));

        const TCliRun info = RunCli("info " + file);
        ASSERT_EQ(info.ExitCode, 0) << info.Err;
        EXPECT_NE(info.Out.find("\nVersteckter Text: \"" + c.Carried + "\"\n"), std::string::npos)
            << info.Out;
        const TCliRun infoJson = RunCli("info --json " + file);
        EXPECT_EQ(json::parse(infoJson.Out)["hiddenText"], c.Carried);
    }
}

TEST(CliGeneration, RevealOfAMissingFileFails)
{
    const TCliRun run = RunCli("reveal /nonexistent/kavelo.txt");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_NE(run.Err.find("/nonexistent/kavelo.txt"), std::string::npos) << run.Err;
}
