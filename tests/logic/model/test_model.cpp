/*
 * Checks the grid object's bookkeeping by reading its fields directly after changes made through
 * SetCell, Clone and CopyCellFrom. SetCell is the centre: it keeps the row, column and block
 * counts, the step counter and the change flag in agreement, and CheckStatus and DifficultyScore
 * judge the state it leaves. Grids come from TKavelo::Create or from the Grid fixture, whose
 * strings are rows, so character X of string Y is the cell (X, Y).
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <random>

TEST(Model, CreateSetsUpEmptyCounts)
{
    for (const int32_t N : { 2, 4, 6 }) {
        SCOPED_TRACE(N);
        const auto p = TKavelo::Create(N);
        // A count triple holds empty cells, zeros and ones in that order; for N = 4 an untouched
        // unit reads 16, 0, 0.
        const TCountTriple empty { N * N, 0, 0 };
        EXPECT_EQ(p->FHalf, N * N / 2);
        EXPECT_EQ(p->FStepCounter, 0);
        EXPECT_FALSE(p->FChanged);
        EXPECT_EQ(p->FRowCounts, std::vector<TCountTriple>(N * N, empty));
        EXPECT_EQ(p->FColCounts, std::vector<TCountTriple>(N * N, empty));
        EXPECT_EQ(p->FBlockCounts, std::vector<TCountTriple>(N * N, empty));
        EXPECT_EQ(p->CheckStatus(), ssPartly);
    }
}

TEST(Model, SetCellKeepsCountsStepsAndChangeFlag)
{
    auto p = TKavelo::Create(2);
    p->SetCell(3, 2, tri0, smUser);
    EXPECT_TRUE(p->FChanged);
    EXPECT_EQ(p->FColCounts[3], (TCountTriple { 3, 1, 0 }));
    EXPECT_EQ(p->FRowCounts[2], (TCountTriple { 3, 1, 0 }));
    // Blocks are numbered column of blocks times N plus row of blocks: cell (3, 2) lies in 3 / 2 =
    // 1 and 2 / 2 = 1, so its index is 3.
    EXPECT_EQ(p->FBlockCounts[1 * 2 + 1], (TCountTriple { 3, 1, 0 }));

    // The same value again: method and step are recorded, counts and flag stay.
    p->FChanged = false;
    p->SetCell(3, 2, tri0, smLogicTrivial);
    EXPECT_FALSE(p->FChanged);
    EXPECT_EQ(p->GetMethod(3, 2), smLogicTrivial);
    EXPECT_EQ(p->GetStep(3, 2), 2);
    EXPECT_EQ(p->FStepCounter, 2);
    EXPECT_EQ(p->FColCounts[3], (TCountTriple { 3, 1, 0 }));

    p->SetCell(3, 2, tri1, smUser);
    EXPECT_TRUE(p->FChanged);
    EXPECT_EQ(p->FRowCounts[2], (TCountTriple { 3, 0, 1 }));
    p->FChanged = false;
    p->SetCell(3, 2, triUnset, smUser);
    EXPECT_TRUE(p->FChanged);
    EXPECT_EQ(p->FBlockCounts[3], (TCountTriple { 4, 0, 0 }));
    EXPECT_EQ(p->GetStep(3, 2), 4);
}

TEST(Model, CountsFollowRandomChangesAtEveryBlockSize)
{
    std::mt19937 random(7);
    for (const int32_t N : { 1, 2, 3, 4, 5, 6 }) {
        SCOPED_TRACE(N);
        auto p = TKavelo::Create(N);
        // The draws include clearing, repeating and overwriting, so the incrementally kept counts
        // meet many kinds of transition. With N = 1 all 2000 calls hit the same cell.
        for (int i = 0; i < 2000; ++i)
            p->SetCell(int32_t(random() % p->Side()), int32_t(random() % p->Side()),
                trilean(random() % 3), smUser);
        EXPECT_EQ(KeptCounts(*p), Recount(*p));
        EXPECT_EQ(p->FStepCounter, 2000);
    }
}

TEST(Model, CloneIsIndependent)
{
    auto p = Grid(2, { "10..", "..1." });
    // Set on the original so that the clone's false flag below shows that the flag is not carried
    // over, unlike the step counter of 3 from the three filled cells.
    p->FChanged = true;
    const std::string text = p->ToText();
    const auto clone = p->Clone();
    EXPECT_FALSE(clone->FChanged);
    EXPECT_EQ(clone->FStepCounter, 3);
    EXPECT_EQ(clone->FSteps, p->FSteps);
    EXPECT_EQ(KeptCounts(*clone), KeptCounts(*p));

    clone->SetCell(0, 0, tri0, smLogicCombined);
    clone->SetCell(3, 3, tri1, smLogicCombined);
    EXPECT_EQ(p->ToText(), text);
    EXPECT_EQ(p->GetMethod(0, 0), smFixed);
    EXPECT_EQ(p->GetStep(3, 3), 0);
    EXPECT_EQ(p->FStepCounter, 3);
    EXPECT_EQ(KeptCounts(*p), Recount(*p));
}

TEST(Model, CopyCellFromTakesValueMethodAndStep)
{
    auto source = TKavelo::Create(2);
    // Nine calls on one cell raise its step to 9. The copy keeps that 9 although the target's own
    // counter only moves to 1, so a copied step can exceed the counter.
    for (int i = 0; i < 9; ++i)
        source->SetCell(1, 2, tri1, smBacktracking1);
    auto target = TKavelo::Create(2);
    target->CopyCellFrom(1, 2, *source);
    EXPECT_EQ(target->GetCell(1, 2), tri1);
    EXPECT_EQ(target->GetMethod(1, 2), smBacktracking1);
    EXPECT_EQ(target->GetStep(1, 2), 9);
    EXPECT_EQ(target->FStepCounter, 1);
}

TEST(Model, CheckStatusJudgesOpenFullAndOverfullGrids)
{
    struct TCase {
        const char* Name;
        int32_t N;
        std::vector<std::string> Rows;
        TSolveStatus Expected;
    };
    const TCase cases[] = {
        { "empty", 2, {}, ssPartly },
        { "full and valid", 2, { "0011", "1100", "1010", "0101" }, ssSolved },
        { "column overfull while open", 2, { "0...", "0...", "0..." }, ssWrong },
        { "block overfull", 2, { "00..", "0..." }, ssWrong },
        { "row overfull", 2, { "000." }, ssWrong },
        { "last block overfull", 2, { "....", "....", "..00", "..0." }, ssWrong },
        { "open but unsolvable", 2, { "01..", "01..", "...." }, ssPartly },
        { "full grid of odd block size", 3,
            { "010101010", "101010101", "010101010", "101010101", "010101010", "101010101",
                "010101010", "101010101", "010101010" },
            ssWrong },
        { "full 16 x 16", 4, FullGrid16, ssSolved },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Grid(c.N, c.Rows)->CheckStatus(), c.Expected);
    }
}

TEST(Model, DifficultyScoreWeighsMethods)
{
    struct TCase {
        TSolutionMethod Method;
        int32_t Weight;
    };
    const TCase cases[] = { { smFixed, 0 }, { smBacktracking1, 50 }, { smBacktracking2, 0 },
        { smLogicTrivial, 1 }, { smLogicCombined, 5 } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Method));
        auto p = Grid(2, { "0011", "1100", "1010", "0101" });
        // Both calls repeat the value already there, so only methods change and the grid stays
        // full. The other cells count 0 as givens; for smBacktracking1 the sum is 50 + 1 = 51.
        p->SetCell(2, 3, tri0, c.Method);
        p->SetCell(1, 1, tri1, smLogicTrivial);
        EXPECT_EQ(p->DifficultyScore(), c.Weight + 1);
    }
    for (const TSolutionMethod bad : { smUser, smUnknown }) {
        auto p = Grid(2, { "0011", "1100", "1010", "0101" });
        p->SetCell(3, 3, tri1, bad);
        try {
            p->DifficultyScore();
            ADD_FAILURE() << "no error for method " << int(bad);
        } catch (const EKaveloError& e) {
            EXPECT_STREQ(e.what(), "Fehler");
        }
    }
}
