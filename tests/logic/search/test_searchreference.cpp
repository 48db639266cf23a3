// The search as it runs, with its pruning, copies kept for reuse and one copy-back, against the
// plain search written step by step: every result must be the same, entry by entry.
#include "files/files.h"
#include "fixtures.h"
#include "plainsearch.h"
#include "tempfolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A checkerboard obeys the rule at every even block size; Keep in 0 ... 100 thins it out in a
// fixed pseudo-random pattern, and the given number Flip (if any) takes the other value.
std::unique_ptr<TKavelo> Thinned(int32_t N, uint32_t Keep, int32_t Flip = -1)
{
    auto p = TKavelo::Create(N);
    uint32_t state = 12345;
    int32_t given = 0;
    for (int32_t X = 0; X < p->Side(); ++X)
        for (int32_t Y = 0; Y < p->Side(); ++Y) {
            state = state * 1103515245 + 12345;
            if ((state >> 16) % 100 < Keep) {
                const bool one = ((X + Y) % 2 == 1) != (given++ == Flip);
                p->SetCell(X, Y, one ? tri1 : tri0, smFixed);
            }
        }
    return p;
}

struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TKavelo>()> Make;
};

// Sizes 2, 4 and 6 with no, one, a few and more than SolutionListLimit solutions; grids whose
// cells carry other methods than givens, and a grid the rule solver completes.
const TCase Cases[] = {
    { "N2_empty_56", [] { return TKavelo::Create(2); } },
    { "N2_contradiction", [] { return Grid(2, { "000." }); } },
    { "N2_one_after_a_dead_value",
        [] {
            return Grid(2, { "...0", "..1.", "0...", ".1.." });
        } },
    { "N2_few_typed",
        [] {
            return Grid(2, { "0...", "...1" }, smUser);
        } },
    { "N2_rules_complete_it",
        [] {
            return Grid(2, { "0011", "1100", "1010", "...." });
        } },
    { "N4_none", [] { return Thinned(4, 90, 3); } },
    { "N4_one", [] { return Thinned(4, 90); } },
    { "N4_few", [] { return Thinned(4, 75); } },
    { "N4_thousands", [] { return Thinned(4, 70, 3); } },
    // Below the limit, with branches whose second value has no solution under others
    { "N4_hundred_marked", [] { return Thinned(4, 72, 7); } },
    { "N4_thousands_marked", [] { return Thinned(4, 68, 3); } },
    { "N4_empty_over_limit", [] { return TKavelo::Create(4); } },
    { "N6_none", [] { return Thinned(6, 90, 3); } },
    { "N6_one", [] { return Thinned(6, 95); } },
    { "N6_few", [] { return Thinned(6, 90); } },
    { "N6_over_limit", [] { return Thinned(6, 80); } },
};

void ExpectSamePuzzle(const TKavelo& Expected, const TKavelo& Actual)
{
    EXPECT_EQ(Actual.FCells, Expected.FCells);
    EXPECT_EQ(Actual.FMethods, Expected.FMethods);
    EXPECT_EQ(Actual.FSteps, Expected.FSteps);
    EXPECT_EQ(Actual.FStepCounter, Expected.FStepCounter);
    EXPECT_EQ(KeptCounts(Actual), KeptCounts(Expected));
}

class SearchAgainstReference : public testing::TestWithParam<TCase> { };

void ExpectSameList(const TSolutionList& Expected, const TSolutionList& Actual)
{
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t k = 0; k < Expected.size(); ++k) {
        SCOPED_TRACE("entry " + std::to_string(k));
        ExpectSamePuzzle(*Expected[k], *Actual[k]);
        if (testing::Test::HasFailure())
            return;
    }
}

TEST_P(SearchAgainstReference, ListsTheSameSolutions)
{
    auto expected = GetParam().Make();
    auto actual = GetParam().Make();
    const TSolveResult want = plain::Solve(*expected, true, true);
    const TSolveResult got = actual->Solve(true, true);
    EXPECT_EQ(got.Solved, want.Solved);
    EXPECT_EQ(got.SolutionCount, want.SolutionCount);
    ExpectSameList(*want.Solutions, *got.Solutions);
    ExpectSamePuzzle(*expected, *actual);
}

// Handed over one by one. Waiting for its count at the first entry, the listing below its
// limit vets every second value ahead; waiting later, the held entries take the marks of
// branches done and of the branches on the way; without the count, it holds all to the end.
TEST_P(SearchAgainstReference, HandsOverTheSameSolutions)
{
    auto expected = GetParam().Make();
    const TSolveResult want = plain::Solve(*expected, true, true);
    for (const TListingCount count : { TListingCount { true, 0, 1 }, TListingCount { true, 0, 100 },
             TListingCount { true, 0, 5000 }, TListingCount { false } }) {
        SCOPED_TRACE(count.Run ? "waiting for the count at entry " + std::to_string(count.WaitAt)
                               : "without a count");
        auto actual = GetParam().Make();
        TSolutionList got;
        const TSolveResult result = actual->ListSolutions(
            [&](std::unique_ptr<TKavelo> Solution) { got.push_back(std::move(Solution)); }, nullptr,
            count);
        EXPECT_EQ(result.Solved, want.Solved);
        EXPECT_EQ(result.SolutionCount, want.SolutionCount);
        EXPECT_FALSE(result.Solutions);
        ExpectSameList(*want.Solutions, got);
        ExpectSamePuzzle(*expected, *actual);
    }
}

// The values alone, each handed over as it is found: the same grids in the same order.
TEST_P(SearchAgainstReference, HandsOverTheSameValues)
{
    auto expected = GetParam().Make();
    const TSolveResult want = plain::Solve(*expected, true, true);
    auto actual = GetParam().Make();
    std::vector<std::vector<trilean>> got;
    const TSolveResult result = actual->ListSolutionValues(
        [&](const uint64_t* Ones) { got.push_back(actual->WithValues(Ones)->FCells); });
    EXPECT_EQ(result.Solved, want.Solved);
    EXPECT_EQ(result.SolutionCount, want.SolutionCount);
    EXPECT_FALSE(result.Solutions);
    ASSERT_EQ(got.size(), want.Solutions->size());
    for (size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k], (*want.Solutions)[k]->FCells) << "entry " << k;
    ExpectSamePuzzle(*expected, *actual);
}

TEST_P(SearchAgainstReference, FindsTheSameSingleSolution)
{
    auto expected = GetParam().Make();
    auto actual = GetParam().Make();
    const TSolveResult want = plain::Solve(*expected, false, false);
    const TSolveResult got = actual->Solve(false, false);
    EXPECT_EQ(got.Solved, want.Solved);
    EXPECT_EQ(got.SolutionCount, want.SolutionCount);
    ExpectSamePuzzle(*expected, *actual);
    EXPECT_EQ(actual->FChanged, expected->FChanged);
    EXPECT_EQ(GetParam().Make()->HasSolution(), want.Solved);
}

// Counting without a list: the number alone, and the puzzle after its own rule pass.
TEST_P(SearchAgainstReference, CountsTheSameNumber)
{
    const uint64_t limit = 3 * uint64_t(SolutionListLimit);
    auto expected = GetParam().Make();
    TSolutionList listed;
    const int32_t listedCount = plain::CountSolutions(*expected, true, 0, &listed);
    const auto puzzle = GetParam().Make();
    const uint64_t count = puzzle->CountAllSolutions(limit);
    if (listedCount < SolutionListLimit) {
        EXPECT_EQ(count, uint64_t(listedCount));
        auto actual = GetParam().Make();
        EXPECT_EQ(actual->CountSolutions(true, 0, nullptr), listedCount);
        ExpectSamePuzzle(*expected, *actual);
    } else {
        EXPECT_EQ(count, limit);
    }
    EXPECT_EQ(puzzle->CountAllSolutions(5), std::min<uint64_t>(count, 5));
}

INSTANTIATE_TEST_SUITE_P(Table, SearchAgainstReference, testing::ValuesIn(Cases),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

// The solutions found so far, as the listing reports them.
struct TFoundSoFar final : TProgress {
    int64_t Found = 0;
    bool Cancelled() override { return false; }
    void Report(int64_t Done, int64_t, const std::string&) override { Found = Done; }
};

// Below its limit, once the count is in, a listing hands each solution over the moment it
// finds it; a listing that reaches its limit hands them all over at its end.
TEST(ListSolutions, HandsOverAsItFindsOnlyBelowTheLimit)
{
    for (const bool below : { true, false }) {
        SCOPED_TRACE(below ? "below the limit" : "over it");
        auto puzzle = below ? Thinned(4, 72, 7) : TKavelo::Create(4);
        TFoundSoFar progress;
        std::vector<int64_t> foundAtHandOver;
        const TSolveResult result = puzzle->ListSolutions(
            [&](std::unique_ptr<TKavelo>) { foundAtHandOver.push_back(progress.Found); }, &progress,
            { true, 0, 1 });
        ASSERT_EQ(foundAtHandOver.size(), size_t(result.SolutionCount));
        for (size_t k = 0; k < foundAtHandOver.size(); ++k)
            ASSERT_EQ(foundAtHandOver[k], below ? int64_t(k + 1) : progress.Found) << k;
    }
}

} // namespace

// A hard grid makes a plain count meet contradictions for ever; past a thousand of them the
// count vets each value with the existence search. The number must stay exact: the generated
// grid has one solution, and with one or three of its givens taken away more than the listing
// limit (as a listing shows), so a count up to a bound reaches the bound.
TEST(CountAllSolutions, HardGridsAreCountedExactly)
{
    const TTempFolder folder;
    auto hard = TKavelo::Create(6);
    hard->Generate(dHard, {}, { SnapshotWriter({ (folder / "snapshot.txt").string() }), 31 });
    EXPECT_EQ(hard->CountAllSolutions(0), 1u);
    for (const int32_t emptied : { 1, 3 }) {
        SCOPED_TRACE(emptied);
        auto loose = hard->Clone();
        for (int32_t i = 0, n = 0; n < emptied; ++i)
            if (loose->FCells[i] != triUnset) {
                loose->SetCell(i / loose->Side(), i % loose->Side(), triUnset, smUnknown);
                ++n;
            }
        EXPECT_EQ(loose->CountAllSolutions(2), 2u);
        EXPECT_EQ(loose->CountAllSolutions(25), 25u);
    }
}
