// "export": a booklet from puzzle files or from "generate --json", made without a display; a
// bad input names itself, ends with status 1 and leaves no file behind.
#include "cli_fixtures.h"
#include "run_cli.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder of its own inside the test's temporary folder.
fs::path Folder(const std::string& Name)
{
    // Emptied first, because FilesIn compares complete listings and leftovers from an earlier run
    // or case would show up in them.
    const fs::path folder = TempFolder() / Name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> FilesIn(const fs::path& Folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, and the callers compare the names as ordered lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Head(const fs::path& File, size_t Bytes)
{
    std::ifstream in(File, std::ios::binary);
    std::string head(Bytes, '\0');
    in.read(head.data(), std::streamsize(Bytes));
    // gcount cuts the result to what was really read, so a short file gives a shorter string and a
    // missing one an empty string, not zero bytes as padding.
    return head.substr(0, size_t(in.gcount()));
}

} // namespace

TEST(CliExport, GeneratedPuzzlesBecomeABookletWithoutADisplay)
{
    const fs::path folder = Folder("booklet");
    const std::string pdf = (folder / "heft.pdf").string();
    // 12 puzzles at 4 per page fill 3 pages, and --solutions doubles that to the 6 expected below.
    const TCliRun generated = RunCli("generate --size 2 --count 12 --seed 5 --json --snapshot '"
        + (folder / "snap").string() + "'");
    ASSERT_EQ(generated.ExitCode, 0) << generated.Err;
    // The window system is never asked: the command chooses the offscreen platform itself.
    const TCliRun run = RunCli("export --per-page 4 --solutions -o '" + pdf + "' -", generated.Out);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Compares the whole error output, so a single extra line from the graphics library would fail
    // the test.
    EXPECT_EQ(run.Err, "kavelo-cli: " + pdf + " geschrieben\n"); // nothing of Qt's own
    EXPECT_EQ(Head(pdf, 5), "%PDF-");
    std::ifstream in(pdf, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    // Counts page objects in the raw PDF bytes. The newline in the search text matters: without it
    // "/Type /Pages", the node of the page tree, would be counted too.
    size_t pages = 0;
    for (size_t at = content.find("/Type /Page\n"); at != std::string::npos;
         at = content.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 6u); // three pages of puzzles, three of solutions
}

TEST(CliExport, ImagePagesAreNumberedFiles)
{
    const fs::path folder = Folder("images");
    const std::string a = WriteTempFile("a.txt", EmptyGrid2), b = WriteTempFile("b.txt", Solved2);
    // Without --per-page the two puzzles take a page each, so the name p.png becomes p-1.png and
    // p-2.png.
    const TCliRun png = RunCli(
        "export --format png -o '" + (folder / "p.png").string() + "' '" + a + "' '" + b + "'");
    ASSERT_EQ(png.ExitCode, 0) << png.Err;
    const std::string svgFile = (folder / "s.svg").string();
    // Two puzzles on one page make a single file, which keeps the given name without a number.
    const TCliRun svg = RunCli(
        "export --json --format svg --per-page 2 -o '" + svgFile + "' '" + a + "' '" + b + "'");
    ASSERT_EQ(svg.ExitCode, 0) << svg.Err;
    // The path is pasted in unescaped, so this holds as long as the temporary folder's name needs
    // no JSON escapes.
    EXPECT_EQ(svg.Out, "{\"files\":[\"" + svgFile + "\"],\"pages\":1}\n");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string> { "p-1.png", "p-2.png", "s.svg" }));
    EXPECT_EQ(Head(folder / "p-1.png", 4), "\x89PNG");
    EXPECT_EQ(Head(folder / "s.svg", 5), "<?xml");

    // The paths take a text page each here, after the page of both puzzles.
    const TCliRun paths = RunCli("export --json --format svg --per-page 2 --paths -o '" + svgFile
        + "' '" + a + "' '" + b + "'");
    // One page for both puzzles and one path page for each of the two give 3.
    ASSERT_EQ(paths.ExitCode, 0) << paths.Err;
    EXPECT_NE(paths.Out.find("\"pages\":3}"), std::string::npos) << paths.Out;
}

TEST(CliExport, BadInputNamesItselfAndWritesNothing)
{
    struct TCase {
        const char* Name;
        std::string Content; // empty: the file does not exist
        std::string ErrPart;
    };
    // The cases fail at different stages: a file that cannot be opened, a grid text with too many
    // digits, JSON that breaks off, and JSON that parses but whose rows are too short.
    const TCase cases[] = {
        { "fehlt.txt", "", "kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden" },
        { "zuviel.txt", "|--|--|\r\n|0000000000000000000|\r\n", "mehr Zellen" },
        { "kaputt.jsonl", "{\"blockSize\":2,\n", "in Zeile 1 kein Rätsel" },
        { "kurz.jsonl", R"({"blockSize":2,"cells":["1","","",""]})", "in Zeile 1 kein Rätsel" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = Folder("bad");
        // The good file comes first on the command line, so the export already has a usable puzzle
        // when it meets the bad one.
        const std::string good = (folder / "gut.txt").string();
        std::ofstream(good, std::ios::binary) << Solved2;
        const std::string bad = (folder / c.Name).string();
        if (!c.Content.empty())
            std::ofstream(bad, std::ios::binary) << c.Content;
        // Taken after the inputs are written and before the run; an equal listing afterwards shows
        // that neither heft.pdf nor a temporary file was left.
        const std::vector<std::string> before = FilesIn(folder);
        const TCliRun run = RunCli(
            "export -o '" + (folder / "heft.pdf").string() + "' '" + good + "' '" + bad + "'");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("\"" + bad + "\""), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << run.Err;
        EXPECT_EQ(FilesIn(folder), before);
    }
}
