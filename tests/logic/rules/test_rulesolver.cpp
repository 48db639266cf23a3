/*
 * Checks the rule solver in three ways: small grids with the expected fills written out,
 * comparison with ReferenceSolveLogically, and agreement between the solver's entry points.
 * SolveLogically is the measure for FirstDeduction, which must name its first fill without
 * changing the grid, and for SolveLogicallyAfter, which starts from one newly set cell. FillsAfter
 * recovers the order of the fills from the step numbers, so it needs the step counter from before
 * the solve. MixedGrids supplies the grids for these comparisons.
 */
#include "fixtures.h"
#include "rulesolver_reference.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A filled cell as the solver recorded it.
struct TFill {
    int32_t X, Y;
    trilean Value;
    TSolutionMethod Method;
    int32_t Step;
    bool operator==(const TFill&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TFill& f)
{
    return out << "(" << f.X << "," << f.Y << ")=" << int(f.Value) << " m" << int(f.Method) << " s"
               << f.Step;
}

// The cells whose step is above After, in step order.
std::vector<TFill> FillsAfter(const TKavelo& P, int32_t After)
{
    std::vector<TFill> fills;
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            if (P.GetStep(X, Y) > After)
                fills.push_back({ X, Y, P.GetCell(X, Y), P.GetMethod(X, Y), P.GetStep(X, Y) });
    // The scan goes column by column, which is not the order of filling; the solver gives its
    // fills distinct steps, so sorting by them yields one definite order.
    std::sort(
        fills.begin(), fills.end(), [](const TFill& a, const TFill& b) { return a.Step < b.Step; });
    return fills;
}

} // namespace

TEST(RuleSolver, TrivialRuleFillsColumnsRowsBlocksOnesFirst)
{
    // The two givens take steps 1 and 2. Row 0 then has its two zeros, which gives ones at (2, 0)
    // and (3, 0); block (0, 0) gives ones at (0, 1) and (1, 1). Now row 1 holds two ones, and the
    // pass for ones fills its rest with zeros.
    auto p = Grid(2, { "00.." });
    p->SolveLogically();
    const std::vector<TFill> expected = {
        { 2, 0, tri1, smLogicTrivial, 3 },
        { 3, 0, tri1, smLogicTrivial, 4 },
        { 0, 1, tri1, smLogicTrivial, 5 },
        { 1, 1, tri1, smLogicTrivial, 6 },
        { 2, 1, tri0, smLogicTrivial, 7 },
        { 3, 1, tri0, smLogicTrivial, 8 },
    };
    EXPECT_EQ(FillsAfter(*p, 2), expected);
    EXPECT_EQ(Rows(*p), (std::vector<std::string> { "0011", "1100", "....", "...." }));
    EXPECT_FALSE(p->FChanged);
}

TEST(RuleSolver, CombinedRuleFromColumnsIntoBlocksZerosFirst)
{
    // Column 0 lacks just one zero, so one of (0, 0) and (0, 1) becomes a one. With the one at (1,
    // 0), block (0, 0) then has both ones, and (1, 1) must be zero. Column 1 now lacks just one 1,
    // so one of (1, 2) and (1, 3) becomes a zero; with the zero at (0, 2) that leaves a one for
    // (0, 3).
    auto p = Grid(2, { ".1..", "....", "0...", "...." });
    p->SolveLogically();
    const std::vector<TFill> expected = {
        { 1, 1, tri0, smLogicCombined, 3 },
        { 0, 3, tri1, smLogicCombined, 4 },
    };
    EXPECT_EQ(FillsAfter(*p, 2), expected);
    EXPECT_EQ(p->FStepCounter, 4);
    EXPECT_FALSE(p->FChanged);
}

TEST(RuleSolver, LeavesEmptyAndFullGridsAsTheyAre)
{
    struct TCase {
        const char* Name;
        int32_t N;
        std::vector<std::string> Rows;
    };
    const TCase cases[] = {
        { "empty", 4, {} },
        { "full", 4, FullGrid16 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = Grid(c.N, c.Rows);
        const int32_t steps = p->FStepCounter;
        // Set beforehand, so that the check below shows the solver clears the flag even when it
        // fills nothing.
        p->FChanged = true;
        p->SolveLogically();
        EXPECT_EQ(Rows(*p), Rows(*Grid(c.N, c.Rows)));
        EXPECT_EQ(p->FStepCounter, steps);
        EXPECT_FALSE(p->FChanged);
    }
}

TEST(RuleSolver, OverfullUnitIsNotCompleted)
{
    // The trivial rule asks for exactly H zeros; the block rule still fires for block (0, 0).
    auto p = Grid(2, { "000." });
    p->SolveLogically();
    EXPECT_EQ(p->GetCell(3, 0), triUnset);
    EXPECT_EQ(Rows(*p)[1].substr(0, 2), "11");
}

TEST(RuleSolver, NeverChangesFilledCellsAndStaysSoundOnASolvableGrid)
{
    // Givens taken from a valid grid: every deduction must agree with it.
    auto full = Grid(4, FullGrid16);
    auto p = TKavelo::Create(4);
    for (int32_t X = 0; X < 16; ++X)
        for (int32_t Y = 0; Y < 16; ++Y)
            if ((X * 7 + Y * 3) % 5 < 3)
                p->SetCell(X, Y, full->GetCell(X, Y), smFixed);
    const int32_t steps = p->FStepCounter;
    p->SolveLogically();
    int32_t filled = 0;
    for (int32_t X = 0; X < 16; ++X)
        for (int32_t Y = 0; Y < 16; ++Y) {
            if (p->GetCell(X, Y) == triUnset)
                continue;
            EXPECT_EQ(p->GetCell(X, Y), full->GetCell(X, Y)) << X << "," << Y;
            filled += p->GetStep(X, Y) > steps;
        }
    EXPECT_EQ(p->FStepCounter, steps + filled);
    EXPECT_GT(filled, 0);
}

namespace {

TDeduction Deduced(int32_t X, int32_t Y, trilean Value, TLogicRule Rule, TUnit Unit, TUnit Source)
{
    return { X, Y, Value, Rule == lrTrivial ? smLogicTrivial : smLogicCombined, Rule, Unit,
        Source };
}

// What a hint would say must hold on the grid it was asked on.
void ExpectExplains(const TKavelo& P, const TDeduction& D)
{
    EXPECT_EQ(P.GetCell(D.X, D.Y), triUnset);
    EXPECT_TRUE(P.InUnit(D.Unit, D.X, D.Y));
    if (D.Rule == lrTrivial) {
        EXPECT_EQ(D.Source, D.Unit);
        EXPECT_EQ(P.UnitCounts(D.Unit)[OppositeValue[D.Value]], P.FHalf);
        return;
    }
    // The source forces cells outside itself, and exactly one of source and unit is a block, since
    // the combined rule works on a line crossing a block.
    EXPECT_FALSE(P.InUnit(D.Source, D.X, D.Y));
    const bool lineToBlock = D.Rule == lrLineToBlock;
    EXPECT_EQ(D.Unit.Kind == ukBlock, lineToBlock);
    EXPECT_EQ(D.Source.Kind == ukBlock, !lineToBlock);
}

// The cell SolveLogically fills first on a copy of P, if any.
std::optional<TFill> FirstFill(const TKavelo& P)
{
    // The clone keeps P's step counter, so the steps above it belong to this solve alone, and P
    // stays unsolved.
    auto solved = P.Clone();
    solved->SolveLogically();
    const std::vector<TFill> fills = FillsAfter(*solved, P.FStepCounter);
    if (fills.empty())
        return std::nullopt;
    return fills.front();
}

// Thinned valid grids of every size at many densities, random, often broken, small grids, and one
// where the block rule comes first.
std::vector<std::unique_ptr<TKavelo>> MixedGrids()
{
    std::vector<std::unique_ptr<TKavelo>> grids;
    grids.push_back(Grid(2, { "1...", "111.", "0...", "1..." }));
    uint32_t state = 7;
    // The comma operator first advances the state, with unsigned wrap-around, and then returns a
    // number from 0 to 99. The fixed start value keeps the sequence of numbers the same from run
    // to run.
    const auto next = [&state] { return state = state * 1103515245 + 12345, (state >> 16) % 100; };
    const auto full16 = Grid(4, FullGrid16);
    for (const int32_t N : { 2, 4, 6 })
        for (uint32_t keep = 5; keep < 100; keep += 5) {
            // keep runs from 5 to 95 percent. N = 4 thins FullGrid16; the other sizes use a
            // checkerboard, which has equally many zeros and ones in each unit because N is even.
            auto p = TKavelo::Create(N);
            for (int32_t X = 0; X < p->Side(); ++X)
                for (int32_t Y = 0; Y < p->Side(); ++Y)
                    if (next() < keep)
                        p->SetCell(X, Y,
                            N == 4            ? full16->GetCell(X, Y)
                                : (X + Y) % 2 ? tri1
                                              : tri0,
                            smFixed);
            grids.push_back(std::move(p));
        }
    for (const int32_t N : { 2, 4 })
        for (int32_t i = 0; i < 200; ++i) {
            auto p = TKavelo::Create(N);
            const uint32_t side = uint32_t(p->Side());
            for (uint32_t k = next() % (2 * side); k > 0; --k)
                p->SetCell(int32_t(next() % side), int32_t(next() % side), next() % 2 ? tri1 : tri0,
                    smFixed);
            grids.push_back(std::move(p));
        }
    return grids;
}

} // namespace

TEST(RuleSolver, FirstDeductionNamesCellRuleAndUnits)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Rows;
        std::optional<TDeduction> Expected;
    };
    // In the third grid block 1, the one below block 0, holds one zero and lacks another, so one
    // of (1, 2) and (1, 3) is a one. With the one at (1, 1), column 1 then has its two ones,
    // leaving zero for (1, 0).
    const TCase cases[] = {
        { "row holds both zeros", { "00.." },
            Deduced(2, 0, tri1, lrTrivial, { ukRow, 0 }, { ukRow, 0 }) },
        { "column into block", { ".1..", "....", "0...", "...." },
            Deduced(1, 1, tri0, lrLineToBlock, { ukBlock, 0 }, { ukColumn, 0 }) },
        // Only a grid that already breaks the rule reaches the block rule first.
        { "block into column", { "1...", "111.", "0...", "1..." },
            Deduced(1, 0, tri0, lrBlockToLine, { ukColumn, 1 }, { ukBlock, 1 }) },
        { "nothing to find", {}, std::nullopt },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto p = Grid(2, c.Rows);
        EXPECT_EQ(p->FirstDeduction(), c.Expected);
        EXPECT_EQ(Rows(*p), Rows(*Grid(2, c.Rows))); // asking changes nothing
    }
}

TEST(RuleSolver, MatchesThePlainReferenceCellForCell)
{
    for (const auto& grid : MixedGrids()) {
        SCOPED_TRACE(testing::PrintToString(Rows(*grid)));
        auto solved = grid->Clone();
        auto reference = grid->Clone();
        solved->SolveLogically();
        ReferenceSolveLogically(*reference);
        EXPECT_EQ(solved->FCells, reference->FCells);
        EXPECT_EQ(solved->FMethods, reference->FMethods);
        EXPECT_EQ(solved->FSteps, reference->FSteps);
        EXPECT_EQ(solved->FStepCounter, reference->FStepCounter);
        EXPECT_FALSE(solved->FChanged);
    }
}

TEST(RuleSolver, FirstDeductionIsTheFirstCellSolveLogicallyFills)
{
    const std::vector<std::unique_ptr<TKavelo>> grids = MixedGrids();
    // Indexed by the rule, to show that the grids reach all three.
    int32_t seen[3] = {};
    for (const auto& p : grids) {
        SCOPED_TRACE(testing::PrintToString(Rows(*p)));
        const std::optional<TDeduction> d = p->FirstDeduction();
        const std::optional<TFill> fill = FirstFill(*p);
        ASSERT_EQ(d.has_value(), fill.has_value());
        if (!d)
            continue;
        EXPECT_EQ(std::tie(d->X, d->Y, d->Value, d->Method),
            std::tie(fill->X, fill->Y, fill->Value, fill->Method));
        ExpectExplains(*p, *d);
        ++seen[d->Rule];
    }
    for (const int32_t n : seen)
        EXPECT_GT(n, 0); // every rule was asked for at least once
}

// The search sets one cell on a grid the rules have left and runs them again; the walk that looks
// only at the changed units must fill exactly what the full walk fills, or stop early on a grid
// that the full walk leaves broken.
TEST(RuleSolver, WalkAfterOneCellMatchesTheFullWalk)
{
    int32_t compared = 0;
    for (const auto& grid : MixedGrids()) {
        auto left = grid->Clone();
        // SolveLogicallyAfter looks only at what the new cell changed, so the grid must already be
        // solved as far as the rules go.
        left->SolveLogically();
        const int32_t side = left->Side();
        // Samples the cells to limit the work: all of them on side 4, every third on side 16,
        // every fifth on side 36.
        for (int32_t i = 0; i < side * side; i += 1 + side / 8) {
            const int32_t X = i / side, Y = i % side;
            if (left->GetCell(X, Y) != triUnset)
                continue;
            for (const trilean value : { tri0, tri1 }) {
                SCOPED_TRACE(testing::PrintToString(Rows(*left)) + " (" + std::to_string(X) + ","
                    + std::to_string(Y) + ")=" + std::to_string(value));
                auto full = left->Clone();
                full->SetCell(X, Y, value, smBacktracking2);
                // Copied after the cell is set and before full is solved, so both walks start from
                // the same state.
                auto dirty = full->Clone();
                full->SolveLogically();
                if (!dirty->SolveLogicallyAfter(X, Y)) {
                    // After an early stop the cells may differ from the full walk's, so only the
                    // broken status is compared.
                    EXPECT_EQ(dirty->CheckStatus(), ssWrong);
                    EXPECT_EQ(full->CheckStatus(), ssWrong);
                    continue;
                }
                EXPECT_EQ(dirty->FCells, full->FCells);
                EXPECT_EQ(dirty->FMethods, full->FMethods);
                EXPECT_EQ(dirty->FSteps, full->FSteps);
                EXPECT_EQ(dirty->FStepCounter, full->FStepCounter);
                ++compared;
            }
        }
    }
    // Guards against the test passing with nearly all cases skipped or stopped early.
    EXPECT_GT(compared, 1000);
}
