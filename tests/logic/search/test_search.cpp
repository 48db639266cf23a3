/*
 * Pins the search on block size 2 grids small enough to check by hand, then on an empty block size
 * 4 grid that reaches the list limit and on a grid with falsified counts. Solve writes into the
 * puzzle it is called on and hands collected solutions back as separate puzzles, so the tests look
 * at both. Many expected grids, methods and steps follow from the order in which cells and values
 * are tried: changing that order breaks them even if the solution counts stay right.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using TMethodMap = std::map<std::pair<int32_t, int32_t>, TSolutionMethod>;

// The cells whose method is not the trivial rule's.
TMethodMap SpecialMethods(const TKavelo& P)
{
    // Comparing this whole map also covers the cells left out: on the solved empty grid, five
    // entries mean that the other 11 cells came from the trivial rule.
    TMethodMap m;
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            if (P.GetMethod(X, Y) != smLogicTrivial)
                m[{ X, Y }] = P.GetMethod(X, Y);
    return m;
}

// Keys are (X, Y), in the order of branching. The zeros at (0, 0) and (1, 0) let the rules fill
// rows 0 and 1, so the next branch falls in row 2. All are smBacktracking2 because the first value
// tried led to a solution each time.
const TMethodMap EmptyGrid2Branches = {
    { { 0, 0 }, smBacktracking2 },
    { { 1, 0 }, smBacktracking2 },
    { { 3, 2 }, smBacktracking2 },
    { { 2, 3 }, smBacktracking2 },
    { { 0, 2 }, smBacktracking2 },
};

} // namespace

TEST(Search, EmptyBlockSize2GridHas56Solutions)
{
    EXPECT_EQ(TKavelo::Create(2)->CountSolutions(true, 0, nullptr), 56);

    auto p = TKavelo::Create(2);
    const TSolveResult result = p->Solve(true, true);
    EXPECT_TRUE(result.Solved);
    EXPECT_EQ(result.SolutionCount, 56);
    ASSERT_EQ(result.Solutions->size(), 56u);
    std::set<std::vector<std::string>> distinct;
    for (const auto& s : *result.Solutions) {
        EXPECT_EQ(s->CheckStatus(), ssSolved);
        distinct.insert(Rows(*s));
    }
    EXPECT_EQ(distinct.size(), 56u);
    // The puzzle itself holds only what the rules found at the root: nothing.
    EXPECT_EQ(Rows(*p), Rows(*TKavelo::Create(2)));
}

TEST(Search, SingleSolutionIsCopiedBackColumnByColumn)
{
    auto p = TKavelo::Create(2);
    const TSolveResult result = p->Solve(false, false);
    EXPECT_TRUE(result.Solved);
    EXPECT_EQ(result.SolutionCount, 1);
    EXPECT_EQ(result.Solutions, nullptr);
    EXPECT_EQ(Rows(*p), (std::vector<std::string> { "0011", "1100", "1010", "0101" }));
    EXPECT_EQ(SpecialMethods(*p), EmptyGrid2Branches);
    // Copying back sets the cells anew, X outside and Y inside, so steps number the copy and not
    // the deduction: (1, 2) gets 4 * 1 + 2 + 1 = 7.
    for (int32_t X = 0; X < 4; ++X)
        for (int32_t Y = 0; Y < 4; ++Y)
            EXPECT_EQ(p->GetStep(X, Y), 4 * X + Y + 1);
    EXPECT_EQ(p->FStepCounter, 16);
}

TEST(Search, CollectedSolutionsKeepTheOrderOfDeduction)
{
    auto p = TKavelo::Create(2);
    const TSolveResult result = p->Solve(true, true);
    const TKavelo& first = *result.Solutions->front();
    EXPECT_EQ(Rows(first), (std::vector<std::string> { "0011", "1100", "1010", "0101" }));
    EXPECT_EQ(SpecialMethods(first), EmptyGrid2Branches);
    // The branch cells hold steps 1, 2, 9, 11 and 13, with their consequences in between: the 0 at
    // (3, 2) is step 9, and column 3 then forces the 1 at (3, 3) as step 10.
    const int32_t steps[4][4] = { // [Y][X]
        { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 13, 15, 12, 9 }, { 14, 16, 11, 10 }
    };
    for (int32_t X = 0; X < 4; ++X)
        for (int32_t Y = 0; Y < 4; ++Y)
            EXPECT_EQ(first.GetStep(X, Y), steps[Y][X]) << X << "," << Y;
    // The last solution takes the second value at every branch, which makes it the first one with
    // 0 and 1 swapped.
    EXPECT_EQ(Rows(*result.Solutions->back()),
        (std::vector<std::string> { "1100", "0011", "0101", "1010" }));
}

// In a listed solution a branch cell says whether its other value had solutions too. The
// node it was chosen at is the solution's cells with smaller steps, so each mark can be checked
// against a fresh search from there.
TEST(Search, BranchMarksTellWhetherTheOtherValueHadSolutions)
{
    const std::vector<std::vector<std::string>> puzzles = {
        {},
        { "0...", "...1" },
        { "0.1.", "....", "...0" },
    };
    for (const auto& rows : puzzles) {
        SCOPED_TRACE(testing::PrintToString(rows));
        const TSolveResult result = Grid(2, rows)->Solve(true, true);
        int marks[2] = { 0, 0 };
        for (const auto& s : *result.Solutions)
            for (int32_t X = 0; X < 4; ++X)
                for (int32_t Y = 0; Y < 4; ++Y) {
                    const TSolutionMethod m = s->GetMethod(X, Y);
                    if (m != smBacktracking1 && m != smBacktracking2)
                        continue;
                    // Index 0 counts smBacktracking1 (other value dead), index 1 smBacktracking2.
                    ++marks[m == smBacktracking2];
                    auto node = Grid(2, rows);
                    for (int32_t X2 = 0; X2 < 4; ++X2)
                        for (int32_t Y2 = 0; Y2 < 4; ++Y2)
                            if (s->GetStep(X2, Y2) < s->GetStep(X, Y))
                                node->SetCell(X2, Y2, s->GetCell(X2, Y2), smFixed);
                    // The other value goes in after the earlier cells, so the search starts from
                    // the sibling branch that the mark describes.
                    node->SetCell(X, Y, OppositeValue[s->GetCell(X, Y)], smFixed);
                    EXPECT_EQ(node->HasSolution(), m == smBacktracking2) << X << "," << Y;
                }
        // Without a single mark the loops above would pass having checked nothing.
        EXPECT_GT(marks[0] + marks[1], 0);
    }
}

TEST(Search, FirstValueWithoutSolutionIsMarkedInTheSingleSolution)
{
    // 0 is tried first at (0, 0) and leads nowhere; 1 then gives the only solution.
    auto p = Grid(2, { "...0", "..1.", "0...", ".1.." });
    // With 0 at (0, 0), column 0 needs 1 at (0, 1) and (0, 3), row 3 then ends in two zeros,
    // column 3 needs 1 at (3, 1), and row 1 would hold three ones.
    p->Solve(false, false);
    EXPECT_EQ(Rows(*p), (std::vector<std::string> { "1010", "1010", "0101", "0101" }));
    EXPECT_EQ(p->GetMethod(0, 0), smBacktracking1);
}

TEST(Search, RuleSolvedPuzzleIsListedAsACopy)
{
    auto p = Grid(2, { "0011", "1100", "1010", "...." });
    const TSolveResult result = p->Solve(true, true);
    ASSERT_EQ(result.Solutions->size(), 1u);
    EXPECT_NE(result.Solutions->front().get(), p.get());
    EXPECT_EQ(Rows(*result.Solutions->front()), Rows(*p));
    // Equal steps show that the listed copy keeps the deduction order instead of being renumbered.
    EXPECT_EQ(result.Solutions->front()->FSteps, p->FSteps);
    EXPECT_EQ(p->CheckStatus(), ssSolved);
}

TEST(Search, ContradictionHasNoSolution)
{
    auto p = Grid(2, { "000." });
    const std::string before = p->ToText();
    EXPECT_FALSE(p->HasSolution());
    // HasSolution must leave the puzzle as it was; this is checked before the calls below, which
    // work on the puzzle itself.
    EXPECT_EQ(p->ToText(), before);
    EXPECT_EQ(p->CountSolutions(true, 0, nullptr), 0);
    const TSolveResult result = p->Solve(true, true);
    EXPECT_FALSE(result.Solved);
    EXPECT_TRUE(result.Solutions->empty());
}

TEST(Search, SolveMakesEveryFilledCellAGiven)
{
    auto p = Grid(2, { "0...", ".1.." }, smUser);
    // An empty cell can carry a method too; Solve must not let this one survive as a user entry.
    p->SetCell(3, 3, triUnset, smUser);
    p->Solve(false, false);
    EXPECT_EQ(p->GetMethod(0, 0), smFixed);
    EXPECT_EQ(p->GetMethod(1, 1), smFixed);
    EXPECT_NE(p->GetMethod(3, 3), smUser);
    EXPECT_NO_THROW(p->DifficultyScore());
}

TEST(Search, CollectingStopsBranchingAtTheListLimit)
{
    auto p = TKavelo::Create(4);
    const TSolveResult result = p->Solve(true, true);
    // The limit stops new branching, not the adding of a node the rules complete, so count and
    // list may both pass it but must stay equal.
    EXPECT_EQ(size_t(result.SolutionCount), result.Solutions->size());
    EXPECT_GE(result.SolutionCount, SolutionListLimit);
    // At most one more per level that still had its second value to try.
    EXPECT_LE(result.SolutionCount, SolutionListLimit + 256);
    for (const auto& s : *result.Solutions)
        ASSERT_EQ(s->CheckStatus(), ssSolved);
}

TEST(Search, MissingBranchRowIsAnAssertion)
{
    // Counts that disagree with the cells: every row looks full while cells are empty.
    auto p = TKavelo::Create(2);
    // Two zeros and two ones make 4, the full side, so no row qualifies for branching.
    for (TCountTriple& row : p->FRowCounts)
        row = { 0, 2, 2 };
    try {
        p->CountSolutions(false, 0, nullptr);
        ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
        // rfind from position 0 tests for a prefix, which leaves the line number in the message
        // free to change.
        EXPECT_EQ(std::string(e.what()).rfind("Keine Zeile vorhanden (search.cpp, Zeile ", 0), 0u)
            << e.what();
    }
}
