/*
 * Runs Generate over block sizes, difficulties, symmetries and seeds and judges the puzzles it
 * makes: one solution, givens only, symmetric, and the same again for the same seed. Each run gets
 * a seed and a writer for a snapshot file, which the tests load to see the givens as they stood
 * after the fill phase. The file name is shared by default, so a snapshot has to be loaded before
 * the next Generate writes to it.
 */
#include "files/files.h"
#include "fixtures.h"
#include "tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One folder for the snapshots of the whole test program, removed when it ends.
const fs::path& TempFolder()
{
    // Being static, the folder is made at the first call, and the returned reference stays valid
    // until the program ends.
    static const TTempFolder folder;
    return folder.Path();
}

std::string SnapshotFile(const std::string& Snapshot = "snapshot.txt")
{
    return (TempFolder() / Snapshot).string();
}

TGenerateSettings Settings(uint32_t Seed, const std::string& Snapshot = "snapshot.txt")
{
    return { SnapshotWriter({ SnapshotFile(Snapshot) }), Seed };
}

int32_t EmptyCells(const TKavelo& P) { return P.Side() * P.Side() - FilledCells(P); }

// Filled members of one group agree with its flags.
bool GivensRespect(const TKavelo& P, const TPositionsArray& Groups)
{
    for (const TPositionGroup& g : Groups)
        for (const TCellPosition& a : g)
            for (const TCellPosition& b : g) {
                const trilean va = P.GetCell(a.X, a.Y), vb = P.GetCell(b.X, b.Y);
                // Two filled members must differ exactly when their Inverted flags differ. A 1 and
                // a 0 with different flags agree; two ones with different flags do not. Pairs with
                // an empty cell are skipped, and an empty list of groups passes.
                if (va != triUnset && vb != triUnset && (va != vb) != (a.Inverted != b.Inverted))
                    return false;
            }
    return true;
}

struct TGenerateCase {
    int32_t N;
    TDifficulty Difficulty;
    TSymmetryMode Horizontal, SubHorizontal, Vertical, SubVertical;
};

// Serves as the gtest name of a case, so it has to be unique among the cases and keep to letters,
// digits and underscores, the label included. The four symmetry modes appear as their numbers.
std::string Describe(const TGenerateCase& C)
{
    return "N" + std::to_string(C.N) + "_" + DifficultyNames[C.Difficulty].Label + "_"
        + std::to_string(C.Horizontal) + std::to_string(C.SubHorizontal)
        + std::to_string(C.Vertical) + std::to_string(C.SubVertical);
}

// Adds nothing to its base but gives TEST_P and INSTANTIATE_TEST_SUITE_P a suite name and a
// parameter type.
class GenerateCase : public testing::TestWithParam<TGenerateCase> { };

} // namespace

// The result has one solution, givens only, and honours the symmetry asked for.
TEST_P(GenerateCase, MakesAUniquelySolvableSymmetricPuzzle)
{
    const TGenerateCase& c = GetParam();
    for (const uint32_t seed : { 1u, 2u, 3u }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto p = TKavelo::Create(c.N);
        const TPositionsArray groups
            = p->BuildSymmetryGroups(c.Horizontal, c.SubHorizontal, c.Vertical, c.SubVertical);
        p->Generate(c.Difficulty, groups, Settings(seed));
        EXPECT_EQ(p->FBlockSize, c.N);
        for (size_t i = 0; i < p->FCells.size(); ++i) {
            const bool empty = p->FCells[i] == triUnset;
            // A filled cell has to be smFixed, which rules out values left over from solving; an
            // empty one may carry either method.
            EXPECT_TRUE(p->FMethods[i] == smFixed || (empty && p->FMethods[i] == smUnknown))
                << "cell " << i;
        }
        auto snapshot = TKavelo::Create(c.N);
        snapshot->LoadFromFile(SnapshotFile());
        EXPECT_TRUE(GivensRespect(*snapshot, groups)); // the fill phase sets whole groups
        EXPECT_TRUE(GivensRespect(*p, groups));
        // Counting runs on a clone, so the checks below see the puzzle as Generate left it.
        EXPECT_EQ(p->Clone()->CountSolutions(true, 0, nullptr), 1);
        // Extra givens until 100 cells are empty; a symmetric fill may leave fewer already.
        if (c.Difficulty == dEasy && c.N == 4) {
            EXPECT_LE(EmptyCells(*p), 100);
            // Without groups exactly 100 of the 256 cells are empty, which means 156 givens.
            EXPECT_TRUE(!groups.empty() || EmptyCells(*p) == 100);
        }
    }
}

// Makes eleven cases, each run with three seeds. The four modes stand in the order of the fields:
// horizontal, its sub-symmetry, vertical, its sub-symmetry.
INSTANTIATE_TEST_SUITE_P(Generator, GenerateCase,
    testing::Values(TGenerateCase { 2, dEasy, symNone, symNone, symNone, symNone },
        TGenerateCase { 2, dNormal, symNone, symNone, symNone, symNone },
        TGenerateCase { 2, dHard, symNone, symNone, symNone, symNone },
        TGenerateCase { 4, dEasy, symNone, symNone, symNone, symNone },
        TGenerateCase { 4, dNormal, symNone, symNone, symNone, symNone },
        TGenerateCase { 4, dHard, symNone, symNone, symNone, symNone },
        TGenerateCase { 4, dNormal, symInverted, symNone, symNone, symNone },
        TGenerateCase { 4, dEasy, symInverted, symNone, symInverted, symNone },
        TGenerateCase { 4, dNormal, symNone, symNone, symInverted, symNone },
        TGenerateCase { 4, dHard, symNone, symInverted, symNone, symInverted },
        TGenerateCase { 4, dNormal, symInverted, symMirrored, symInverted, symMirrored }),
    [](const testing::TestParamInfo<TGenerateCase>& info) { return Describe(info.param); });

// At block size 6 far more than 100 cells are empty after the guessed cells, so "leicht" fills
// up to exactly 100 empty cells, with or without symmetry.
TEST(Generator, EasyAtBlockSize6LeavesExactly100EmptyCells)
{
    for (const TSymmetryMode mode : { symNone, symInverted }) {
        SCOPED_TRACE(SymmetryModeNames[mode].Word);
        auto p = TKavelo::Create(6);
        p->Generate(dEasy, p->BuildSymmetryGroups(mode, symNone, mode, symNone), Settings(6));
        // The grid has 36 * 36 = 1296 cells, so 1196 of them must be filled.
        EXPECT_EQ(EmptyCells(*p), 100);
        for (size_t i = 0; i < p->FCells.size(); ++i)
            EXPECT_TRUE(p->FCells[i] == triUnset || p->FMethods[i] == smFixed) << "cell " << i;
        EXPECT_EQ(p->Clone()->CountSolutions(true, 0, nullptr), 1);
    }
}

TEST(Generator, TheSameSeedGivesTheSamePuzzle)
{
    for (const TDifficulty d : { dEasy, dNormal, dHard }) {
        SCOPED_TRACE(DifficultyNames[d].Label);
        auto a = TKavelo::Create(4), b = TKavelo::Create(4), other = TKavelo::Create(4);
        a->Generate(d, {}, Settings(77));
        b->Generate(d, {}, Settings(77));
        other->Generate(d, {}, Settings(78));
        EXPECT_EQ(a->ToText(), b->ToText());
        // Without a differing seed, a generator that ignored its seed would pass the comparison
        // above.
        EXPECT_NE(a->ToText(), other->ToText());
    }
}

// Pinned to a seed, so that a change in the order of random draws shows.
TEST(Generator, GoldenPuzzleForSeed2024)
{
    auto p = TKavelo::Create(2);
    p->Generate(dNormal, {}, Settings(2024));
    EXPECT_EQ(Rows(*p), (std::vector<std::string> { ".00.", "...0", "....", "001." }));
}

// Symmetry groups take the fill phase through whole groups at once.
TEST(Generator, GoldenSymmetricPuzzleForSeed7)
{
    auto p = TKavelo::Create(4);
    p->Generate(
        dNormal, p->BuildSymmetryGroups(symInverted, symNone, symNone, symMirrored), Settings(7));
    // Both symmetries can be read off the rows: backwards, each row has 0 and 1 exchanged, as in
    // .11.11110000.00., and rows 0 to 7 read the same from bottom to top, as do rows 8 to 15.
    EXPECT_EQ(Rows(*p),
        (std::vector<std::string> {
            ".11.11110000.00.",
            "0.11.1.01.0.00.1",
            "1.01.010101.01.0",
            "..01..1100..01..",
            "..01..1100..01..",
            "1.01.010101.01.0",
            "0.11.1.01.0.00.1",
            ".11.11110000.00.",
            "1110.101010.1000",
            "111.101..010.000",
            ".00..000111..11.",
            "11.0010011011.00",
            "11.0010011011.00",
            ".00..000111..11.",
            "111.101..010.000",
            "1110.101010.1000",
        }));
}

// The snapshot holds the fill phase's givens: the puzzle keeps them all (nothing removes givens
// for "normal"), and a run whose snapshot cannot be written stops with exactly those.
TEST(Generator, SnapshotIsWrittenBeforeTheSolutionsAreEnumerated)
{
    auto p = TKavelo::Create(4);
    p->Generate(dNormal, {}, Settings(5));
    // Created at another block size on purpose: loading has to take the size from the file.
    auto snapshot = TKavelo::Create(2);
    snapshot->LoadFromFile(SnapshotFile());
    // Has to stop the test on a mismatch, because the loop below uses indices of p in the
    // snapshot's cells.
    ASSERT_EQ(snapshot->FBlockSize, 4);
    int32_t kept = 0;
    for (size_t i = 0; i < p->FCells.size(); ++i)
        if (snapshot->FCells[i] != triUnset) {
            EXPECT_EQ(p->FCells[i], snapshot->FCells[i]) << "cell " << i;
            ++kept;
        }
    // An empty snapshot would get through the loop without a single comparison.
    EXPECT_GT(kept, 0);

    auto blocked = TKavelo::Create(4);
    // A folder cannot be opened as a file for writing, so the snapshot fails. The seed is again 5,
    // which makes the fill phase place the same givens as in the run above.
    const TGenerateSettings intoAFolder { SnapshotWriter({ TempFolder().string() }), 5 }; // no file
    EXPECT_THROW(blocked->Generate(dNormal, {}, intoAFolder), std::exception);
    // Equal texts show that the fill phase was complete and that nothing was added after the
    // failed write.
    EXPECT_EQ(blocked->ToText(), snapshot->ToText());
}

TEST(Generator, MissingSnapshotFoldersAreCreatedForTheOwnerOnly)
{
    // Neither of the two levels exists yet, so the writer has to create both.
    const fs::path folder = TempFolder() / "cache" / "kavelo";
    auto p = TKavelo::Create(2);
    p->Generate(dEasy, {}, { SnapshotWriter({ (folder / "snapshot.txt").string() }), 1 });
    EXPECT_TRUE(fs::is_regular_file(folder / "snapshot.txt"));
    // The mask leaves only the read, write and execute bits, so that a set-group-ID bit inherited
    // from the parent folder does not disturb the comparison with 0700.
    for (const fs::path& made : { folder, folder.parent_path() })
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
}
