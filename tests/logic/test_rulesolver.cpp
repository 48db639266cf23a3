/*
 * Checks which cells the rule solver fills, with what value, and in what order. The tests build
 * small grids, run SolveLogically and compare cells, steps and methods with results worked out by
 * hand or a known full grid. Givens take the first step numbers, so a step above theirs marks a
 * deduction.
 */
#include "fixtures.h"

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
    // The scan runs column by column, so this sort restores solving order. It is not stable, so
    // the result is well defined only while no two cells share a step.
    std::sort(
        fills.begin(), fills.end(), [](const TFill& a, const TFill& b) { return a.Step < b.Step; });
    return fills;
}

} // namespace

TEST(RuleSolver, TrivialRuleFillsColumnsRowsBlocksOnesFirst)
{
    auto p = Grid(2, { "00.." });
    // Row 0 and block (0, 0) both hold the same two zeros: the row's rest becomes ones (steps 3,
    // 4), then the block's (5, 6). Row 1 now has two ones and takes zeros (7, 8).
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
    auto p = Grid(2, { ".1..", "....", "0...", "...." });
    // Column 0 can place only one of its two ones below block (0, 0), so the block has another in
    // that column; with the given at (1, 0) it is full of ones and (1, 1) is 0. The block's other
    // zero then lies in column 0, which completes that column's zeros, so (0, 3) is 1.
    p->SolveLogically();
    const std::vector<TFill> expected = {
        { 1, 1, tri0, smLogicCombined, 3 },
        { 0, 3, tri1, smLogicCombined, 4 },
    };
    EXPECT_EQ(FillsAfter(*p, 2), expected);
    EXPECT_EQ(p->FStepCounter, 4);
    EXPECT_FALSE(p->FChanged);
}

TEST(RuleSolver, LeavesEmptyFullAndOverfullUnitsAlone)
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
        // Set beforehand, so that the false below shows the solver clearing it even when nothing
        // is filled.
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
    // One step per newly filled cell; the next check keeps the test from passing with nothing
    // deduced.
    EXPECT_EQ(p->FStepCounter, steps + filled);
    EXPECT_GT(filled, 0);
}
