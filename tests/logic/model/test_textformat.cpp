/*
 * Checks the puzzle's text form in both directions: ToText, SaveToFile and TextsWithValues on the
 * writing side, LoadFromFile on the reading side. The TextFormat fixture writes exact bytes to
 * files in its own temporary folder, and loaded grids are compared by rows, methods, steps and
 * counts. Loading takes the block size from the first line and then reads cells in order, so
 * several tests vary only the text around the cells. A failed load must leave the puzzle as it
 * was, which State helps to compare.
 */
#include "fixtures.h"
#include "tempfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Seven lines of 7 characters plus CR LF make 63 bytes; a space is an empty cell. The surplus-cell
// case counts on this length.
const std::string Example = "|--|--|\r\n"
                            "|10|  |\r\n"
                            "|  |1 |\r\n"
                            "|--|--|\r\n"
                            "|0 | 1|\r\n"
                            "| 0|  |\r\n"
                            "|--|--|\r\n";

const std::vector<std::string> ExampleRows = { "10..", "..1.", "0..1", ".0.." };

class TextFormat : public testing::Test {
protected:
    // Numbers the files so that several in one test do not overwrite each other. The stream is a
    // temporary, closed at the end of its statement, so the bytes are written out before the path
    // is returned; binary mode keeps CR LF as given.
    std::string Write(const std::string& Content)
    {
        const fs::path p = folder / ("puzzle" + std::to_string(files++) + ".txt");
        std::ofstream(p, std::ios::binary) << Content;
        return p.string();
    }
    TTempFolder folder;
    int files = 0;
};

std::string Replace(std::string Text, char From, char To)
{
    std::replace(Text.begin(), Text.end(), From, To);
    return Text;
}

std::string Erase(std::string Text, const std::string& Part)
{
    // The search restarts at the beginning after a removal. Part must not be empty: find would
    // then succeed forever without the text getting shorter.
    for (size_t at; (at = Text.find(Part)) != std::string::npos;)
        Text.erase(at, Part.size());
    return Text;
}

// Everything a load could change, to show that a failed one changed nothing.
std::string State(const TKavelo& P)
{
    std::ostringstream s;
    s << P.ToText() << P.FStepCounter;
    for (size_t i = 0; i < P.FCells.size(); ++i)
        s << ',' << int(P.FMethods[i]) << ':' << P.FSteps[i];
    return s.str();
}

} // namespace

TEST_F(TextFormat, ToTextWritesTheGridByteForByte)
{
    EXPECT_EQ(Grid(2, ExampleRows)->ToText(), Example);
    // N = 4 gives 16 cell lines and 5 borders, each of 16 + 5 + 2 bytes: 21 * 23 = 483. N = 6
    // gives 43 * 45 = 1935.
    EXPECT_EQ(TKavelo::Create(4)->ToText().size(), 483u);
    EXPECT_EQ(TKavelo::Create(6)->ToText().size(), 1935u);
    EXPECT_EQ(TKavelo::Create(4)->ToText().substr(0, 23), "|----|----|----|----|\r\n");
}

// A listing's texts are written from a copy of the puzzle's own text; the full puzzle with the
// values in it is the reference. Any words will do as values: the texts do not check them.
TEST_F(TextFormat, TextsWithValuesAreTheTextsOfTheFilledPuzzles)
{
    for (const int32_t n : { 2, 4, 6 }) {
        SCOPED_TRACE("block size " + std::to_string(n));
        auto puzzle = TKavelo::Create(n);
        for (int32_t X = 0; X < puzzle->Side(); ++X)
            for (int32_t Y = 0; Y < puzzle->Side(); ++Y)
                if ((X + 3 * Y) % 7 == 0)
                    puzzle->SetCell(X, Y, (X + Y) % 2 ? tri1 : tri0, smFixed);
        const size_t words = puzzle->ValueWords();
        // Three sets of values lie end to end, set s starting at s * words. The product that fills
        // them may wrap, which is well defined for unsigned numbers.
        std::vector<uint64_t> values(3 * words);
        for (size_t w = 0; w < values.size(); ++w)
            values[w] = 0x9e3779b97f4a7c15u * (w + 1);
        std::string want;
        for (size_t s = 0; s < 3; ++s)
            want += puzzle->WithValues(&values[s * words])->ToText();
        EXPECT_EQ(puzzle->TextsWithValues(values.data(), 3), want);
        EXPECT_EQ(puzzle->TextsWithValues(values.data(), 0), "");
    }
}

TEST_F(TextFormat, SaveWritesExactlyTheText)
{
    const std::string path = Write("old content that is longer than the grid text ...........");
    Grid(2, ExampleRows)->SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Example);
}

TEST_F(TextFormat, LoadReadsCellsInReadingOrderAsGivens)
{
    auto p = TKavelo::Create(4);
    p->LoadFromFile(Write(Example));
    EXPECT_EQ(p->FBlockSize, 2);
    EXPECT_EQ(Rows(*p), ExampleRows);
    for (int32_t Y = 0; Y < 4; ++Y)
        for (int32_t X = 0; X < 4; ++X) {
            EXPECT_EQ(p->GetMethod(X, Y), smFixed);
            // Empty cells are set as givens too and use up a step: (2, 1) is the seventh cell
            // read, 4 * 1 + 2 + 1.
            EXPECT_EQ(p->GetStep(X, Y), 4 * Y + X + 1);
        }
    EXPECT_EQ(KeptCounts(*p), Recount(*p));
}

TEST_F(TextFormat, LoadAcceptsLetterCellsOtherLineEndsAndMissingBorders)
{
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<std::string> Rows;
    };
    // After the first line only the characters that stand for cells matter. Line breaks and bars
    // are passed over, so a row may be split or joined freely.
    const TCase cases[] = {
        { "O and X", Replace(Replace(Example, '0', 'O'), '1', 'X'), ExampleRows },
        { "LF line ends", Erase(Example, "\r"), ExampleRows },
        { "no final CR LF", Example.substr(0, Example.size() - 2), ExampleRows },
        { "borders missing inside", "|--|--|\r\n10  \r\n  1 0  1 0  \r\n", ExampleRows },
        // Lower-case letters are no cells, so the cells after them move up.
        { "lower-case o is skipped", "|--|--|\r\n|1o|01|\r\n", { "101.", "...." } },
        // The last byte is never read.
        { "last byte a cell", "|--|--|\r\n|1011", { "101.", "...." } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = TKavelo::Create(2);
        p->LoadFromFile(Write(c.Text));
        std::vector<std::string> expected = c.Rows;
        expected.resize(4, "....");
        for (std::string& row : expected)
            row = Replace(row, ' ', '.');
        EXPECT_EQ(Rows(*p), expected);
    }
}

TEST_F(TextFormat, FirstLineLengthGivesTheBlockSize)
{
    struct TCase {
        size_t Length;
        int32_t N;
    };
    // The expected sizes are the whole part of the square root of the length. A border has N * N +
    // N + 1 characters, fewer than (N + 1) squared, so its root rounds down to N: 21 gives 4, 43
    // gives 6.
    for (const TCase c : { TCase { 0, 0 }, { 1, 1 }, { 3, 1 }, { 4, 2 }, { 7, 2 }, { 13, 3 },
             { 21, 4 }, { 43, 6 }, { 80, 8 } }) {
        SCOPED_TRACE(c.Length);
        auto p = TKavelo::Create(4);
        p->LoadFromFile(Write(std::string(c.Length, '-') + "\r\n"));
        EXPECT_EQ(p->FBlockSize, c.N);
        EXPECT_EQ(p->FCells.size(), size_t(c.N) * c.N * c.N * c.N);
    }
}

TEST_F(TextFormat, ShortTextKeepsOrEmptiesTheRest)
{
    const std::string oneRow = "|--|--|\r\n|0110|\r\n";
    // Same block size: cells beyond the text keep their values.
    auto same = Grid(2, { "....", "1...", "...0" });
    same->LoadFromFile(Write(oneRow));
    EXPECT_EQ(Rows(*same), (std::vector<std::string> { "0110", "1...", "...0", "...." }));
    EXPECT_EQ(same->GetMethod(0, 1), smFixed);

    // Another block size: the grid starts empty; the step counter is not reset.
    auto other = Grid(4, FullGrid16);
    other->LoadFromFile(Write(oneRow));
    EXPECT_EQ(Rows(*other), (std::vector<std::string> { "0110", "....", "....", "...." }));
    EXPECT_EQ(other->GetMethod(0, 1), smUnknown);
    EXPECT_EQ(other->GetStep(0, 1), 0);
    // 256 steps come from filling the first grid, then 4 from the cells in the text.
    EXPECT_EQ(other->FStepCounter, 256 + 4);
    EXPECT_EQ(KeptCounts(*other), Recount(*other));
}

TEST_F(TextFormat, SavedPuzzleLoadsBackIntoAnotherSize)
{
    auto source = Grid(4, FullGrid16, smLogicCombined);
    source->SetCell(5, 7, triUnset, smUser);
    const std::string path = Write("");
    source->SaveToFile(path);
    auto p = TKavelo::Create(2);
    p->LoadFromFile(path);
    EXPECT_EQ(p->FBlockSize, 4);
    EXPECT_EQ(Rows(*p), Rows(*source));
    // The text does not carry smLogicCombined, so the cells come back as smFixed, also the one
    // that was emptied.
    EXPECT_EQ(p->FMethods, std::vector<TSolutionMethod>(256, smFixed));
    EXPECT_EQ(KeptCounts(*p), Recount(*p));
}

TEST_F(TextFormat, BrokenFilesFailWithTheirNameAndChangeNothing)
{
    struct TCase {
        const char* Name;
        std::string Path;
        std::string MessagePart;
    };
    // Example already has all 16 cells in 63 bytes, so the added 1 is a seventeenth cell at byte
    // 64, counted from 1. The line feed appended in the case keeps it from being the last byte,
    // which is never read.
    const std::string surplus = Example + "1";
    const TCase cases[] = {
        { "missing", (folder / "missing.txt").string(), "kann nicht geöffnet werden" },
        { "folder", folder.Path().string(), "kann nicht gelesen werden" },
        { "empty", Write(""), "ist leer" },
        { "one byte", Write("|"), "ist leer" },
        { "block size 9", Write(std::string(81, '-') + "\r\n"), "Blockgröße 9" },
        { "surplus cell", Write(surplus + "\n"), "an Position 64 mehr Zellen" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = Grid(4, FullGrid16);
        p->SetCell(2, 2, triUnset, smUser);
        const std::string before = State(*p);
        try {
            p->LoadFromFile(c.Path);
            ADD_FAILURE() << "loaded";
        } catch (const EKaveloError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.Path + "\""), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
        }
        EXPECT_EQ(State(*p), before);
    }
}

TEST_F(TextFormat, SaveToAFolderFails)
{
    EXPECT_THROW(Grid(2, ExampleRows)->SaveToFile(folder.Path().string()), EKaveloError);
}

TEST_F(TextFormat, LoadErrorsCarryTheSystemsReason)
{
    const std::pair<fs::path, std::string> cases[] = {
        { folder / "missing.txt",
            "kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden" },
        { folder.Path(), "kann nicht gelesen werden: Ist ein Verzeichnis" },
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            TKavelo::Create(2)->LoadFromFile(path.string());
            ADD_FAILURE() << "loaded";
        } catch (const EKaveloError& e) {
            // The right side is a std::string, so the characters are compared and not the
            // pointers; the whole message must match here.
            EXPECT_EQ(e.what(), "Die Datei \"" + path.string() + "\" " + message);
        }
    }
}
