// The command table: help, usage errors, the end of options, several files, input and output.
#include "cli_fixtures.h"
#include "run_cli.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

const char* const Commands[]
    = { "solve", "logic", "count", "info", "minimize", "generate", "hide", "reveal", "export" };

// Case counts, and a part may sit inside a longer word.
bool Contains(const std::string& Text, const std::string& Part)
{
    return Text.find(Part) != std::string::npos;
}

// Words CLI11 would print if a text of its own slipped through.
void ExpectNoEnglish(const std::string& Text)
{
    // "Options" with its s does not match the German "Option" or "Optionen", so the real messages
    // pass.
    for (const char* word : { "Usage", "Options", "OPTIONS", "Print this", "required", "expected",
             "REQUIRED", "Subcommands", "Positionals" })
        EXPECT_FALSE(Contains(Text, word)) << word << " in:\n" << Text;
}

} // namespace

TEST(CliTable, EveryCommandHasGermanHelp)
{
    const TCliRun top = RunCli("--help");
    ASSERT_EQ(top.ExitCode, 0);
    ExpectNoEnglish(top.Out);
    for (const char* part : { "Aufruf: kavelo-cli BEFEHL", "Befehle:", "Rückgabewert", "130" })
        EXPECT_TRUE(Contains(top.Out, part)) << part;
    for (const char* command : Commands) {
        SCOPED_TRACE(command);
        // The two blanks before and the one after tie the match to an entry of the command list,
        // not to a mention in running text.
        EXPECT_TRUE(Contains(top.Out, std::string("  ") + command + " "));
        const TCliRun help = RunCli(std::string(command) + " --help");
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_TRUE(Contains(help.Out, std::string("Aufruf: kavelo-cli ") + command));
        EXPECT_TRUE(Contains(help.Out, "--json"));
        ExpectNoEnglish(help.Out);
    }
    const TCliRun generate = RunCli("generate -h");
    for (const char* part : { "--count", "--jobs", "--out", "leicht|normal|schwer", "2|4|6" })
        EXPECT_TRUE(Contains(generate.Out, part)) << part;
}

TEST(CliTable, WrongCallsGiveGermanMessagesAndExitTwo)
{
    struct TCase {
        std::string Args, ErrPart;
    };
    // Covers unknown options before and after a command, missing and invalid values, options that
    // depend on each other, and wrong argument counts. Seed 4294967295 is the largest 32-bit
    // value, so --count 3 would need two seeds beyond it.
    const TCase cases[] = {
        { "solve --bogus x", "Unbekannte Option \"--bogus\" für solve" },
        { "solve -x", "Unbekannte Option \"-x\" für solve" },
        { "--bogus", "Unbekannte Option \"--bogus\"" },
        { "--json", "Unbekannte Option \"--json\"" },
        { "generate --seed", "Der Option \"--seed\" fehlt ihr Wert" },
        { "generate --seed x", "Ungültiger Wert \"x\" für --seed" },
        { "generate --jobs 2", "--jobs gilt nur mit --count" },
        { "generate --count 0", "Ungültiger Wert \"0\" für --count" },
        { "generate --count 3 --seed 4294967295", "reichen für --count 3 nicht" },
        { "count --max 0 -", "Ungültiger Wert \"0\" für --max" },
        { "hide a b", "Falsche Zahl von Argumenten für hide" },
        { "reveal", "Falsche Zahl von Argumenten für reveal" },
        { "generate x", "Falsche Zahl von Argumenten für generate" },
        { "export --per-page 3 -", "Ungültiger Wert \"3\" für --per-page" },
        { "export --format gif -", "Ungültiger Wert \"gif\" für --format" },
        { "export -o", "Der Option \"--output\" fehlt ihr Wert" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args);
        // A valid puzzle waits on standard input, so the calls ending in "-" can fail only because
        // of their options.
        const TCliRun run = RunCli(c.Args, EmptyGrid2);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(Contains(run.Err, c.ErrPart)) << run.Err;
        ExpectNoEnglish(run.Err);
    }
}

// After "--" a word that starts with a dash is a file name for solve and the text itself for hide.
TEST(CliTable, DoubleDashEndsTheOptions)
{
    const std::filesystem::path before = std::filesystem::current_path();
    WriteTempFile("-x", EmptyGrid2);
    // The file must be named as plain "-x", since a full path would not start with a dash; the
    // child process inherits this folder.
    std::filesystem::current_path(TempFolder());
    const TCliRun run = RunCli("solve -- -x");
    const TCliRun text = RunCli("hide --size 2 -- --json");
    // Restored before the checks, so the other tests run in the folder they expect.
    std::filesystem::current_path(before);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, Solved2);
    EXPECT_EQ(text.ExitCode, 0) << text.Err;
    // A grid text has a fixed length; had --json been read as an option, the output would be JSON
    // or a usage error.
    EXPECT_EQ(text.Out.size(), EmptyGrid2.size()); // the text, not the option
}

TEST(CliTable, SeveralFilesRunOnPastABrokenOne)
{
    const std::string good = WriteTempFile("good.txt", EmptyGrid2);
    const std::string solved = WriteTempFile("solved.txt", Solved2);
    const std::string missing = (TempFolder() / "missing.txt").string();

    // The missing file stands in the middle, so the last heading proves that the run went on after
    // the error.
    const TCliRun text = RunCli("solve " + good + " " + missing + " " + solved);
    EXPECT_EQ(text.ExitCode, 1);
    // The missing file gets no heading here; its message goes to the error output.
    EXPECT_EQ(text.Out, "==> " + good + " <==\n" + Solved2 + "==> " + solved + " <==\n" + Solved2);
    EXPECT_TRUE(Contains(text.Err, "kavelo-cli: " + missing + ": Die Datei")) << text.Err;
    EXPECT_TRUE(Contains(text.Err, good + ": Das Rätsel wurde komplett gelöst")) << text.Err;

    const std::vector<json> lines
        = JsonLines(RunCli("count --json " + good + " " + missing + " " + solved).Out);
    // Two lines for three files: the missing one leaves no JSON line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], json({ { "file", good }, { "solutionCount", 56 } }));
    EXPECT_EQ(lines[1], json({ { "file", solved }, { "solutionCount", 1 } }));

    // Every solution line and the summary carry their file.
    const std::vector<json> all
        = JsonLines(RunCli("solve --all --json " + solved + " " + good).Out);
    // The solved file gives 1 solution line and a summary, the empty grid 56 solution lines and a
    // summary: 2 + 57.
    ASSERT_EQ(all.size(), 2u + 57u);
    // Index 1 is the summary of the first file, right after its one solution.
    EXPECT_EQ(all[1]["file"], solved);
    EXPECT_EQ(all[1]["solutionCount"], 1);
    for (size_t i = 2; i < all.size(); ++i)
        EXPECT_EQ(all[i]["file"], good);

    // A file name that is not UTF-8 still gives JSON that parses.
    const std::string oddName = WriteTempFile("odd\xff.txt", EmptyGrid2);
    // The byte 0xff never occurs in UTF-8, so JSON cannot carry the name as it is; the bytes ef bf
    // bd checked below are U+FFFD, the replacement character.
    const std::vector<json> odd = JsonLines(RunCli("count --json '" + oddName + "' " + good).Out);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_NE(odd[0]["file"].get<std::string>().find("odd\xef\xbf\xbd.txt"), std::string::npos);

    // An unsolvable file and a broken one: the error decides the status.
    const std::string wrong = WriteTempFile("wrong.txt", Wrong2);
    // A solvable file after the unsolvable one does not reset status 3.
    EXPECT_EQ(RunCli("solve " + wrong + " " + good).ExitCode, 3);
    // Status 1 of the missing file wins over 3, although 3 is the larger number.
    EXPECT_EQ(RunCli("logic " + wrong + " " + missing).ExitCode, 1);
}

TEST(CliTable, StandardInputIsBoundedAndChecked)
{
    // An ordinary file in the temporary folder that takes the output, not the null device.
    const std::string devNull = (TempFolder() / "out.txt").string();
    // Reading stops at the cap: an endless input ends in the error, not in a read that runs on.
    const TCliRun endless = RunCliRedirected("count -", "/dev/zero", devNull);
    EXPECT_EQ(endless.ExitCode, 1);
    EXPECT_EQ(endless.Err,
        "kavelo-cli: Die Datei \"Standardeingabe\" ist zu groß für ein Kavelo-Rätsel\n");

    // A folder can be opened for reading, and the failure comes with the first read, so this
    // reaches a different error path from a missing file.
    const TCliRun folder = RunCliRedirected("solve -", TempFolder().string(), devNull);
    EXPECT_EQ(folder.ExitCode, 1);
    EXPECT_EQ(folder.Err,
        "kavelo-cli: Die Datei \"Standardeingabe\" kann nicht gelesen werden: Ist ein "
        "Verzeichnis\n");
}

TEST(CliTable, AFailedWriteIsAnError)
{
    const std::string input = WriteTempFile("full-input.txt", EmptyGrid2);
    const std::string snapshot
        = " --snapshot '" + (TempFolder() / "full-snapshot.txt").string() + "'";
    // The calls write in different ways: one grid, a listing of JSON lines, the help text, and
    // several generated puzzles.
    const std::string calls[] = { "solve -", "solve --all --json -", "--help",
        "generate --size 2 --count 3 --seed 1" + snapshot };
    for (const std::string& args : calls) {
        SCOPED_TRACE(args);
        // On /dev/full every write fails as on a full disk, though opening it succeeds.
        const TCliRun run = RunCliRedirected(args, input, "/dev/full");
        EXPECT_EQ(run.ExitCode, 1);
        // Other notes may come before the message, so the comparison starts at the program's name
        // and runs to the end. If the name is missing, find gives npos and substr throws, which
        // also fails the test.
        EXPECT_EQ(run.Err.substr(run.Err.find("kavelo-cli:")),
            "kavelo-cli: Die Ausgabe kann nicht geschrieben werden\n");
    }
}
