/*
 * Checks that TBitGrid::SwapInto turns a solution into another one that has the opposite value in
 * an asked empty cell, or returns false. Solutions travel as one 64-bit word per column: Ones
 * makes them from a puzzle, and FromOnes turns them back so that CheckStatus can judge them. The
 * puzzle loaded into the grid tells which cells are filled and must keep their value.
 */
#include "logic/grid/bitgrid.h"
#include "tests/logic/fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Per column X, bit Y set where the puzzle holds tri1.
std::vector<uint64_t> Ones(const TKavelo& P)
{
    std::vector<uint64_t> ones(P.Side(), 0);
    // Ones in rows 0 and 2 of a column give 1 + 4 = 5. The cast comes before the shift because
    // block size 6 has 36 rows, more than a 32-bit int can hold.
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            ones[X] |= uint64_t(P.GetCell(X, Y) == tri1) << Y;
    return ones;
}

// Reverses Ones for full grids only: a clear bit becomes tri0, so an empty cell would not come
// back empty.
std::unique_ptr<TKavelo> FromOnes(int32_t N, const std::vector<uint64_t>& Ones)
{
    auto p = TKavelo::Create(N);
    for (int32_t X = 0; X < p->Side(); ++X)
        for (int32_t Y = 0; Y < p->Side(); ++Y)
            p->SetCell(X, Y, Ones[X] >> Y & 1 ? tri1 : tri0, smFixed);
    return p;
}

// A swapped solution must still be one, keep every filled cell and take the asked value; on
// grids with many empty cells most asks find a rectangle, on a grid with one empty cell none.
TEST(BitGridSwap, TurnsASolutionToTheOtherValue)
{
    for (const int32_t N : { 2, 4, 6 }) {
        auto solved = TKavelo::Create(N);
        ASSERT_EQ(solved->Solve(false, false).SolutionCount, 1);
        const std::vector<uint64_t> solution = Ones(*solved);
        const int32_t side = solved->Side();
        // A fixed seed per block size keeps the emptied cells the same from run to run.
        std::mt19937 random { uint32_t(N) };
        int32_t swaps = 0, asks = 0;
        for (const double emptied : { 0.3, 0.7 }) {
            auto puzzle = solved->Clone();
            for (int32_t X = 0; X < side; ++X)
                for (int32_t Y = 0; Y < side; ++Y)
                    if (std::uniform_real_distribution<>(0, 1)(random) < emptied)
                        puzzle->SetCell(X, Y, triUnset, smUnknown);
            TBitGrid grid(N, nullptr);
            grid.Load(*puzzle);
            for (int32_t X = 0; X < side; ++X)
                for (int32_t Y = 0; Y < side; ++Y) {
                    if (puzzle->GetCell(X, Y) != triUnset)
                        continue;
                    // Asks for the value the solution does not have here: a 1 in the solution
                    // gives V = 0.
                    const int32_t V = 1 - int32_t(solution[X] >> Y & 1);
                    std::vector<uint64_t> swapped;
                    ++asks;
                    if (!grid.SwapInto(solution, X, Y, V, swapped))
                        continue;
                    ++swaps;
                    const auto result = FromOnes(N, swapped);
                    ASSERT_EQ(result->CheckStatus(), ssSolved) << N << " " << X << " " << Y;
                    ASSERT_EQ(int32_t(swapped[X] >> Y & 1), V);
                    for (int32_t x = 0; x < side; ++x)
                        for (int32_t y = 0; y < side; ++y) {
                            const trilean kept = puzzle->GetCell(x, y);
                            ASSERT_TRUE(kept == triUnset || result->GetCell(x, y) == kept);
                        }
                }
        }
        // A refused ask is no failure by itself, but over both shares of emptied cells more than a
        // quarter must succeed; 200 asks need at least 51 swaps.
        EXPECT_GT(swaps, asks / 4) << N;
    }

    auto solved = TKavelo::Create(4);
    ASSERT_EQ(solved->Solve(false, false).SolutionCount, 1);
    auto puzzle = solved->Clone();
    // With only this cell empty, no other cell may change to restore the balance of its row,
    // column and block, so the swap has to be refused.
    puzzle->SetCell(5, 7, triUnset, smUnknown);
    TBitGrid grid(4, nullptr);
    grid.Load(*puzzle);
    std::vector<uint64_t> swapped;
    const std::vector<uint64_t> solution = Ones(*solved);
    EXPECT_FALSE(grid.SwapInto(solution, 5, 7, 1 - int32_t(solution[5] >> 7 & 1), swapped));
}

} // namespace
