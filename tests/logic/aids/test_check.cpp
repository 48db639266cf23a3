/*
 * Tests how entries are judged against the givens: which cells contradict a unique solution, and
 * whether the grid can still be completed. Each test builds a grid from rows of text, types
 * entries on top and reads the flags of the returned check. A last test makes sure a cancelled
 * check throws.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

namespace {

// Generated at block size 2; its one solution is 0101 / 0110 / 1001 / 1010.
const std::vector<std::string> UniqueGivens = { ".1..", "0.10", "1..1", "...0" };

// A dot leaves the cell alone, so rows may be short, empty or missing at the end.
void Type(TKavelo& P, const std::vector<std::string>& Rows)
{
    for (int32_t Y = 0; Y < int32_t(Rows.size()); ++Y)
        for (int32_t X = 0; X < int32_t(Rows[Y].size()); ++X)
            if (Rows[Y][X] != '.')
                P.SetUserCell(X, Y, Rows[Y][X] == '1' ? tri1 : tri0);
}

} // namespace

TEST(CheckEntries, UniqueGivensNameExactlyTheWrongEntries)
{
    auto p = Grid(2, UniqueGivens);
    // Right at (0, 0), wrong at (2, 0) and (1, 3); a cell the solver set counts as well.
    Type(*p, { "0.1.", "....", "....", ".1.." });
    p->SetCell(1, 1, tri0, smLogicTrivial);
    // Cloned after the entries, so the comparisons below show that the check itself changes
    // neither cells nor step counter.
    const auto before = p->Clone();
    const TEntryCheck check = p->CheckEntries();
    EXPECT_TRUE(check.UniqueSolution);
    // Ordered by X, then Y: (1, 3) comes before (2, 0).
    EXPECT_EQ(check.Wrong, (std::vector<TGridCell> { { 1, 1 }, { 1, 3 }, { 2, 0 } }));
    EXPECT_FALSE(check.Completable);
    EXPECT_EQ(Rows(*p), Rows(*before));
    EXPECT_EQ(p->FStepCounter, before->FStepCounter);

    auto right = Grid(2, UniqueGivens);
    Type(*right, { "0...", "....", "...." });
    const TEntryCheck none = right->CheckEntries();
    EXPECT_TRUE(none.UniqueSolution);
    EXPECT_TRUE(none.Wrong.empty());
    EXPECT_TRUE(none.Completable);
}

TEST(CheckEntries, WithoutAUniqueSolutionTellsWhetherTheEntriesCanBeCompleted)
{
    // Wrong stays empty in each case, as several solutions or none leave nothing to compare with.
    // In the second case three zeros share a block that may hold two.
    struct TCase {
        const char* Name;
        int32_t N;
        std::vector<std::string> Givens, Typed;
        bool Completable;
    };
    const TCase cases[] = {
        { "no givens, entries fit", 4, {}, { "0011", "1100" }, true },
        { "no givens, a block cannot balance", 2, {}, { "00..", "0..." }, false },
        { "givens with several solutions", 2, { "0..." }, { "", "1..." }, true },
        { "givens without a solution", 2, { "000." }, {}, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = Grid(c.N, c.Givens);
        Type(*p, c.Typed);
        const TEntryCheck check = p->CheckEntries();
        EXPECT_FALSE(check.UniqueSolution);
        EXPECT_TRUE(check.Wrong.empty());
        EXPECT_EQ(check.Completable, c.Completable);
    }
}

TEST(CheckEntries, SparseLargeGridIsJudgedWithoutListingItsSolutions)
{
    auto p = TKavelo::Create(6);
    // Two entries in 36 x 36 cells leave far too many solutions to enumerate.
    Type(*p, { "01" });
    const TEntryCheck check = p->CheckEntries();
    EXPECT_FALSE(check.UniqueSolution);
    EXPECT_TRUE(check.Completable);
}

TEST(CheckEntries, StopsWhenCancelled)
{
    struct TCancelAtOnce : TProgress {
        bool Cancelled() override { return true; }
        void Report(int64_t, int64_t, const std::string&) override { }
    } cancel;
    auto p = Grid(2, UniqueGivens);
    EXPECT_THROW(p->CheckEntries(&cancel), ECancelled);
}
