#include "fixtures.h"
#include "logic/grid/linearrelaxation.h"
#include "logic/grid/proofmemory.h"
#include "logic/search/solutionsearch.h"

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

// Led by the nearest remembered solution or not; the relaxed search from the first node on, or
// only once a search thrashes (the default).
struct TMode {
    bool FollowNearest;
    int64_t RelaxAfter;
    TSolutionSearch Search() const { return TSolutionSearch(FollowNearest, RelaxAfter); }
    std::string Name() const
    {
        return std::string(FollowNearest ? "led" : "unled") + ", relax after "
            + std::to_string(RelaxAfter);
    }
};
constexpr TMode Modes[] = { { false, 0 }, { false, 50 }, { true, 0 }, { true, 50 } };

} // namespace

// Block size 2: grids that fill up cell by cell with random values pass from many solutions
// through few to none. One search object answers them all, as the minimizer and the text hiding
// use it, and a fresh one answers each again.
TEST(HasSolution, AgreesWithTheReferenceSearchWhileAGridFillsUp)
{
    for (const TMode& mode : Modes)
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(mode.Name() + ", seed " + std::to_string(seed));
            RandomSeed(seed);
            auto p = TKavelo::Create(2);
            TSolutionSearch remembering = mode.Search();
            for (int32_t step = 0; step < 16; ++step) {
                const int32_t i = int32_t(Random(16));
                p->SetCell(i / 4, i % 4, trilean(Random(2) + 1), smFixed);
                const bool expected = ReferenceHasSolution(*p);
                ASSERT_EQ(remembering.HasSolution(*p), expected) << "step " << step;
                ASSERT_EQ(mode.Search().HasSolution(*p), expected) << "step " << step;
                ASSERT_EQ(p->HasSolution(), expected) << "step " << step;
            }
        }
}

// Block size 4, the minimizer's question: part of a full grid with one given flipped.
TEST(HasSolution, AgreesWithTheReferenceSearchOnFlippedGivens)
{
    for (const TMode& mode : Modes) {
        SCOPED_TRACE(mode.Name());
        RandomSeed(7);
        TSolutionSearch remembering = mode.Search();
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
            ASSERT_EQ(mode.Search().HasSolution(*p), expected);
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

// Part of a minimized block-size-6 puzzle with one given flipped. Every row, column and block can
// still be completed on its own, and the counting rules refute it only after a long search; the
// linear relaxation refutes it at once. (An independent integer programming solver agrees that
// it has no solution.)
TEST(HasSolution, RefutesWhatOnlyTheRelaxationSees)
{
    const auto p = Grid(6,
        {
            "001.00..00.1.0110011..00110.11.011.0",
            "11001.00110.1.001.001.0011..1.00.100",
            "11.01100.10.1.0.11000011..1.001.00.1",
            "0.11.01.00...01.00..00110.1100110011",
            ".011.01.00.1.01100.1...011.011.0.1.0",
            "110.1.11..0..0.1.1..1.0.00.0111..100",
            ".1001.00110...00110.1.001.00..00..00",
            "11.0...0.1..110.11....110011.01..01.",
            "001100.10011.0..00.1.0110.11.0..001.",
            "001100.100..00..00..110.110011001.00",
            ".1.01.00110.110.11..110011.011..1...",
            ".10000.0.11111000.001111.0.011110.11",
            "1..0.1..11001..0.1..110011..11..1100",
            ".100110011.01..0110000.1001100.100.1",
            ".0110011..1100110...001100110.11..11",
            "00..001...1100110...11....0011..11.0",
            "1..011.0110.1.0.110.110.11.0.1.011..",
            "11000000.11..1000000111.00.011..0011",
            "110.1.001.00.100...01.....00...0110.",
            "..00..00.1001.001.0000..001.0011..11",
            "..11.0..0.1.00.10.110.11..11.0110011",
            "001.001.001.00..001..100...0.1..1..0",
            "11..11.0.1..11..110011..11..11..1100",
            "110.0.001...1.00000011110000.111.011",
            "11.0.110.1..110.....1..0...0110.1...",
            "1..0..00..00..00110000..001100110011",
            ".01100.100...01.001.001.00..001100.1",
            ".01.00110.1100..001..100..001..0..00",
            "11.01100.10.1.0.11..00.0.1.100..11..",
            "0.1100110.1.1.0.00..00..001.001.00.1",
            "..1..01100.10.110..1.01...11.0.100.1",
            ".01.1.00.10.0011.1..00..1111.000..00",
            "..1111.10....011110.0011.011.011..11",
            "..1.10110.000.11111.00..1.110.11001.",
            "..1.001.0..100110.1..01..11.000000..",
            ".01....10.1...1100...01.0111...0.1.0",
        });
    for (const TMode& mode : Modes)
        EXPECT_FALSE(mode.Search().HasSolution(*p)) << mode.Name();
}

// Systems of the relaxation's shape: every variable in three units.
TEST(LinearRelaxation, AnswersSmallSystems)
{
    using TUnits = std::vector<std::array<int32_t, 3>>;
    struct TCase {
        const char* Name;
        TUnits Units;
        std::vector<int32_t> Need;
        TLinearRelaxation::TOutcome Expected;
    };
    // Units 0, 1, 2 pair the first three variables in a triangle: each pair sums to one, which
    // only halves meet; units 3, 4, 5 each join one of them to the fourth variable.
    const TUnits triangle = { { 0, 1, 3 }, { 1, 2, 4 }, { 0, 2, 5 }, { 3, 4, 5 } };
    const std::vector<TCase> cases = {
        { "one of two", { { 0, 1, 2 }, { 0, 1, 2 } }, { 1, 1, 1 }, TLinearRelaxation::Feasible },
        { "one alone", { { 0, 1, 2 } }, { 1, 1, 1 }, TLinearRelaxation::Feasible },
        { "halves", triangle, { 1, 1, 1, 1, 1, 1 }, TLinearRelaxation::Feasible },
        { "triangle too full", triangle, { 1, 1, 2, 1, 1, 1 }, TLinearRelaxation::Infeasible },
        { "same cells, other sums", { { 0, 1, 2 }, { 0, 1, 2 } }, { 1, 2, 1 },
            TLinearRelaxation::Infeasible },
        { "more than the cells", { { 0, 1, 2 } }, { 1, 1, 2 }, TLinearRelaxation::Infeasible },
        { "negative need", { { 0, 1, 2 } }, { 0, -1, 0 }, TLinearRelaxation::Infeasible },
    };
    for (const TCase& c : cases)
        for (const uint8_t start : { 0, 1 }) {
            SCOPED_TRACE(std::string(c.Name) + ", start " + std::to_string(start));
            TLinearRelaxation relaxation;
            std::vector<double> x;
            const std::vector<uint8_t> starts(c.Units.size(), start);
            ASSERT_EQ(relaxation.Solve(c.Units, c.Need, starts, x), c.Expected);
            if (c.Expected != TLinearRelaxation::Feasible)
                continue;
            std::vector<double> sums(c.Need.size(), 0.0);
            for (size_t j = 0; j < x.size(); ++j) {
                EXPECT_GE(x[j], 0.0);
                EXPECT_LE(x[j], 1.0);
                for (const int32_t u : c.Units[j])
                    sums[u] += x[j];
            }
            for (size_t u = 0; u < sums.size(); ++u)
                EXPECT_NEAR(sums[u], c.Need[u], 1e-9) << "unit " << u;
        }
}

namespace {

// Cells X*4 + Y of a 4 x 4 grid with their row, column and block, numbered as the bit grid does.
TProofMemory Memory4()
{
    std::vector<std::array<int32_t, 3>> units;
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            units.push_back({ y, 4 + x, 8 + (x / 2) * 2 + y / 2 });
    return TProofMemory(units, 12, 2);
}

// Row 0 alone: it still needs its ones minus its empty cells, and more means no completion.
std::vector<double> RowZeroProof()
{
    std::vector<double> y(12, 0.0);
    y[0] = 0.5; // any positive multiple proves the same
    return y;
}

} // namespace

// Row 0 holds 1 0 0 0: one 1 short with no empty cell left, so the proof refutes; each cell
// set or emptied afterwards moves it exactly.
TEST(ProofMemory, FollowsTheGridCellByCell)
{
    TProofMemory memory = Memory4();
    const std::vector<int32_t> trail = { 0 * 2 + 1, 4 * 2 + 0, 8 * 2 + 0, 12 * 2 + 0 };
    for (const int32_t entry : trail)
        memory.Set(entry / 2, entry % 2);
    memory.Add(RowZeroProof(), trail);
    EXPECT_TRUE(memory.Refutes());
    memory.Unset(12, 0); // one empty cell for the missing 1
    EXPECT_FALSE(memory.Refutes());
    memory.Set(12, 1);
    EXPECT_FALSE(memory.Refutes());
    memory.Unset(12, 1);
    memory.Set(12, 0);
    EXPECT_TRUE(memory.Refutes());
    memory.Set(5, 1); // a cell outside the proof's units changes nothing
    EXPECT_TRUE(memory.Refutes());
}

// A proof that does not refute the grid it comes with is not kept: later grids where it would
// hold are not refuted by it.
TEST(ProofMemory, KeepsOnlyProofsThatHold)
{
    TProofMemory memory = Memory4();
    memory.Add(RowZeroProof(), {}); // the empty grid has completions
    for (const int32_t entry : { 0 * 2 + 1, 4 * 2 + 0, 8 * 2 + 0, 12 * 2 + 0 })
        memory.Set(entry / 2, entry % 2);
    EXPECT_FALSE(memory.Refutes());
}
