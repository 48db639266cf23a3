#include "fixtures.h"

#include <gtest/gtest.h>
#include <set>

namespace {

const std::vector<std::string> FullGrid4 = { "0011", "1100", "0101", "1010" };

std::set<std::vector<std::string>> SolutionSet(const TKavelo& P)
{
    std::set<std::vector<std::string>> set;
    const TSolveResult result = P.Clone()->Solve(true, true);
    for (const auto& s : *result.Solutions)
        set.insert(Rows(*s));
    return set;
}

// Every filled cell is a given, every empty one smUnknown.
void ExpectGivensAndBlanks(const TKavelo& P)
{
    for (size_t i = 0; i < P.FCells.size(); ++i)
        EXPECT_EQ(P.FMethods[i], P.FCells[i] != triUnset ? smFixed : smUnknown) << "cell " << i;
}

} // namespace

// Started on a full grid, the result has that grid as its only solution and no given to spare.
TEST(Minimize, FullGridKeepsItsSolutionAndOnlyNeededGivens)
{
    struct TCase {
        int32_t N;
        std::vector<std::string> Rows;
    };
    for (const TCase& c : { TCase { 2, FullGrid4 }, TCase { 4, FullGrid16 } })
        for (const uint32_t seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE("N=" + std::to_string(c.N) + " seed " + std::to_string(seed));
            auto p = Grid(c.N, c.Rows, smUser);
            const int32_t steps = p->FStepCounter;
            const int32_t cells = p->Side() * p->Side();
            RandomSeed(seed);
            p->Minimize();
            EXPECT_EQ(p->FStepCounter, steps + 2 * cells); // two SetCell per given visited
            ExpectGivensAndBlanks(*p);
            EXPECT_LT(FilledCells(*p), cells);
            EXPECT_EQ(SolutionSet(*p), (std::set<std::vector<std::string>> { c.Rows }));
            for (int32_t i = 0; i < cells; ++i) {
                if (p->FCells[i] == triUnset)
                    continue;
                // Emptying it admits a second solution exactly when its opposite has one.
                auto flipped = p->Clone();
                flipped->SetCell(
                    i / p->Side(), i % p->Side(), OppositeValue[p->FCells[i]], smFixed);
                EXPECT_EQ(flipped->CountSolutions(false, 0, nullptr), 1)
                    << "given " << i << " spare";
            }
        }
}

TEST(Minimize, KeepsTheSolutionSetOfAnyPuzzle)
{
    const std::vector<std::vector<std::string>> puzzles = {
        { "0...", "....", "..1.", "...." }, // several solutions
        { "01..", "....", "....", "...1" },
        { "000.", "....", "....", "...." }, // none: a row with three zeros
        { "0...", "0...", "..0.", "1..." }, // none, without an overfull line
    };
    for (const auto& rows : puzzles) {
        SCOPED_TRACE(rows[0] + "/" + rows[1] + "/" + rows[2] + "/" + rows[3]);
        auto p = Grid(2, rows, smLogicCombined);
        const auto before = SolutionSet(*p);
        RandomSeed(5);
        p->Minimize();
        ExpectGivensAndBlanks(*p);
        EXPECT_EQ(SolutionSet(*p), before);
    }
}

TEST(Minimize, PuzzleWithoutGivensIsUnchanged)
{
    auto p = TKavelo::Create(4);
    p->Minimize();
    EXPECT_EQ(p->FStepCounter, 0);
    EXPECT_EQ(FilledCells(*p), 0);
    for (const TSolutionMethod m : p->FMethods)
        EXPECT_EQ(m, smUnknown);
}

TEST(Minimize, TheSameSeedRemovesTheSameGivens)
{
    auto a = Grid(4, FullGrid16);
    auto b = Grid(4, FullGrid16);
    RandomSeed(11);
    a->Minimize();
    RandomSeed(11);
    b->Minimize();
    EXPECT_EQ(Rows(*a), Rows(*b));
}
