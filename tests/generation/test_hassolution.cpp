#include "fixtures.h"
#include "logic/solutionsearch.h"

#include <gtest/gtest.h>

namespace {

bool ReferenceHasSolution(const TKavelo& P)
{
    return P.Clone()->CountSolutions(false, 0, nullptr) > 0;
}

// A complete block-size-4 grid: FullGrid16 with shuffled rows within block rows, shuffled
// block rows, the same for the columns, and maybe the values swapped; all keep the rule.
std::unique_ptr<TKavelo> ShuffledFullGrid()
{
    const auto order = [] {
        std::vector<int32_t> inBlock[4], blocks = { 0, 1, 2, 3 }, result;
        for (auto& b : inBlock) {
            b = { 0, 1, 2, 3 };
            for (int32_t i = 3; i > 0; --i)
                std::swap(b[i], b[Random(uint32_t(i + 1))]);
        }
        for (int32_t i = 3; i > 0; --i)
            std::swap(blocks[i], blocks[Random(uint32_t(i + 1))]);
        for (int32_t b = 0; b < 4; ++b)
            for (const int32_t k : inBlock[b])
                result.push_back(4 * blocks[b] + k);
        return result;
    };
    const std::vector<int32_t> rows = order(), cols = order();
    const bool swapValues = Random(2) == 1;
    auto p = TKavelo::Create(4);
    for (int32_t X = 0; X < 16; ++X)
        for (int32_t Y = 0; Y < 16; ++Y)
            p->SetCell(
                X, Y, (FullGrid16[rows[Y]][cols[X]] == '1') != swapValues ? tri1 : tri0, smFixed);
    return p;
}

// Probing from the first node on, and only once a search thrashes (the default).
constexpr int64_t ProbeModes[] = { 0, 400 };

} // namespace

// Block size 2: grids that fill up cell by cell with random values pass from many solutions
// through few to none. One search object answers them all, as the minimizer and the text hiding
// use it, and a fresh one answers each again.
TEST(HasSolution, AgreesWithTheReferenceSearchWhileAGridFillsUp)
{
    for (const int64_t probeAfter : ProbeModes)
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("probe after " + std::to_string(probeAfter) + ", seed "
                + std::to_string(seed));
            RandomSeed(seed);
            auto p = TKavelo::Create(2);
            TSolutionSearch remembering(probeAfter);
            for (int32_t step = 0; step < 16; ++step) {
                const int32_t i = int32_t(Random(16));
                p->SetCell(i / 4, i % 4, trilean(Random(2) + 1), smFixed);
                const bool expected = ReferenceHasSolution(*p);
                ASSERT_EQ(remembering.HasSolution(*p), expected) << "step " << step;
                ASSERT_EQ(TSolutionSearch(probeAfter).HasSolution(*p), expected)
                    << "step " << step;
                ASSERT_EQ(p->HasSolution(), expected) << "step " << step;
            }
        }
}

// Block size 4, the minimizer's question: part of a full grid with one given flipped.
TEST(HasSolution, AgreesWithTheReferenceSearchOnFlippedGivens)
{
    for (const int64_t probeAfter : ProbeModes) {
        SCOPED_TRACE("probe after " + std::to_string(probeAfter));
        RandomSeed(7);
        TSolutionSearch remembering(probeAfter);
        int32_t solvable = 0;
        for (int32_t round = 0; round < 120; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            auto p = ShuffledFullGrid();
            const uint32_t keepPercent = 20 + Random(70);
            for (int32_t i = 0; i < 256; ++i)
                if (Random(100) >= keepPercent)
                    p->SetCell(i / 16, i % 16, triUnset, smUnknown);
            ASSERT_TRUE(remembering.HasSolution(*p));
            const int32_t i = int32_t(Random(256));
            p->SetCell(i / 16, i % 16, OppositeValue[p->FCells[i]], smFixed);
            const bool expected = ReferenceHasSolution(*p);
            solvable += expected;
            ASSERT_EQ(remembering.HasSolution(*p), expected);
            ASSERT_EQ(TSolutionSearch(probeAfter).HasSolution(*p), expected);
            ASSERT_EQ(p->HasSolution(), expected);
        }
        // Both answers must have been met often.
        EXPECT_GT(solvable, 20);
        EXPECT_LT(solvable, 100);
    }
}

TEST(HasSolution, LeavesThePuzzleUnchanged)
{
    auto p = Grid(2, { "0...", "..1.", "....", "...." }, smUser);
    const int32_t steps = p->FStepCounter;
    EXPECT_TRUE(p->HasSolution());
    EXPECT_EQ(Rows(*p), (std::vector<std::string> { "0...", "..1.", "....", "...." }));
    EXPECT_EQ(p->GetMethod(0, 0), smUser);
    EXPECT_EQ(p->FStepCounter, steps);
}

TEST(HasSolution, OverfullGridsHaveNone)
{
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        { { "000.", "....", "....", "...." }, false }, // row 0 holds three zeros
        { { "1...", "1...", "1...", "...." }, false }, // column 0 holds three ones
        { { "11..", "11..", "....", "...." }, false }, // block (0, 0) holds four ones
        { { "0...", "0...", "....", "...." }, true },
    };
    for (const auto& [rows, expected] : cases) {
        SCOPED_TRACE(rows[0] + "/" + rows[1]);
        EXPECT_EQ(Grid(2, rows)->HasSolution(), expected);
    }
}
