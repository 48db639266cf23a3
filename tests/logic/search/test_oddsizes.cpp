// Odd block sizes: results pinned from the plain search, which needs minutes for an open grid
// of block size 7. A unit of odd length counts as complete with as many zeros as ones and one
// empty cell, so a grid with one empty cell in every unit is "solved".
#include "fixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Everything an operation could change, folded into one number (FNV-1a).
uint64_t Digest(const TKavelo& P)
{
    uint64_t h = 14695981039346656037u;
    const auto add = [&h](int64_t Value) {
        for (int k = 0; k < 8; ++k) {
            h ^= uint8_t(Value >> (8 * k));
            h *= 1099511628211u;
        }
    };
    add(P.FStepCounter);
    for (size_t i = 0; i < P.FCells.size(); ++i) {
        add(P.FCells[i]);
        add(P.FMethods[i]);
        add(P.FSteps[i]);
    }
    return h;
}

// A sudoku's digits: 0 stays empty, the lower half of the others becomes 1, the upper half 0.
// Every row, column and block holds FHalf of each value and one empty cell.
std::vector<std::string> OneEmptyPerUnit(int32_t N)
{
    const int32_t side = N * N;
    std::vector<std::string> rows;
    for (int32_t r = 0; r < side; ++r) {
        std::string row;
        for (int32_t c = 0; c < side; ++c) {
            const int32_t digit = (r * N + r / N + c) % side;
            row += digit == 0 ? '.' : digit <= side / 2 ? '1' : '0';
        }
        rows.push_back(row);
    }
    return rows;
}

// Seeded random givens, user-typed as in the window.
std::unique_ptr<TKavelo> Scattered(int32_t N, int32_t Count, uint32_t Seed)
{
    RandomSeed(Seed);
    auto p = TKavelo::Create(N);
    for (int32_t k = 0; k < Count; ++k) {
        const int32_t X = int32_t(Random(N * N)), Y = int32_t(Random(N * N));
        p->SetUserCell(X, Y, trilean(Random(2) + 1));
    }
    return p;
}

struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TKavelo>()> Make;
    // Pinned results of the plain search and the rule solver.
    int32_t Solutions; // Solve, both counts and the collecting search agree
    TSolveStatus Logic; // CheckStatus after SolveLogically
    uint64_t AfterSolve, AfterLogic, AfterMinimize, FirstSolution; // FirstSolution 0: none
};

TEST(OddSizes, SameResultsAsThePlainSearch)
{
    const auto unitWithoutEmpty = [] {
        auto p = Grid(3, OneEmptyPerUnit(3));
        p->SetCell(0, 0, tri0, smFixed);
        return p;
    };
    const TCase cases[] = {
        { "1 empty", [] { return TKavelo::Create(1); }, 1, ssSolved, 0xc8210784d8af5a5,
            0xc8210784d8af5a5, 0xc8210784d8af5a5, 0xc8210784d8af5a5 },
        { "3 empty", [] { return TKavelo::Create(3); }, 0, ssPartly, 0x5d6cceb6a9fbcba5,
            0x5d6cceb6a9fbcba5, 0x5d6cceb6a9fbcba5, 0 },
        { "3 scattered", [] { return Scattered(3, 12, 7); }, 0, ssPartly, 0xd0b1f926a3d91546,
            0x74e9fc4a2bf58ba6, 0x67782c99b1e42c69, 0 },
        { "3 dense", [] { return Scattered(3, 50, 7); }, 0, ssWrong, 0x201ea5da88c5b92e,
            0x9b148cf128c311ae, 0x7dd89d2950aee099, 0 },
        { "3 one empty per unit", [] { return Grid(3, OneEmptyPerUnit(3)); }, 1, ssSolved,
            0x54430020a4855c25, 0x54430020a4855c25, 0x2d7f705db966342d, 0x54430020a4855c25 },
        { "3 full unit", unitWithoutEmpty, 0, ssWrong, 0x96dc35cdb61349ee, 0x96dc35cdb61349ee,
            0xaaeaf97bb5884155, 0 },
        { "5 empty", [] { return TKavelo::Create(5); }, 0, ssPartly, 0xe8110ca11da47a5,
            0xe8110ca11da47a5, 0xe8110ca11da47a5, 0 },
        { "5 scattered", [] { return Scattered(5, 60, 3); }, 0, ssPartly, 0x47db1d961a2e7b4f,
            0x98c1c0779a49056c, 0x697d53977f16baf5, 0 },
        { "5 one empty per unit", [] { return Grid(5, OneEmptyPerUnit(5)); }, 1, ssSolved,
            0x6a815cb1c1757dfd, 0x6a815cb1c1757dfd, 0x21c42b25f45647a7, 0x6a815cb1c1757dfd },
        { "7 empty", [] { return TKavelo::Create(7); }, 0, ssPartly, 0x16ecef9912c009a5,
            0x16ecef9912c009a5, 0x16ecef9912c009a5, 0 },
        { "7 one empty per unit", [] { return Grid(7, OneEmptyPerUnit(7)); }, 1, ssSolved,
            0x2162f3322cd5be21, 0x2162f3322cd5be21, 0x5d899ac2e159f8ce, 0x2162f3322cd5be21 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto solved = c.Make();
        const TSolveResult one = solved->Solve(false, false);
        EXPECT_EQ(one.Solved, c.Solutions > 0);
        EXPECT_EQ(one.SolutionCount, c.Solutions);
        EXPECT_EQ(Digest(*solved), c.AfterSolve) << std::hex << Digest(*solved);

        auto listed = c.Make();
        const TSolveResult all = listed->Solve(true, true);
        EXPECT_EQ(all.SolutionCount, c.Solutions);
        ASSERT_EQ(all.Solutions->size(), size_t(c.Solutions));
        EXPECT_EQ(all.Solutions->empty() ? 0 : Digest(*all.Solutions->front()), c.FirstSolution)
            << std::hex << (all.Solutions->empty() ? 0 : Digest(*all.Solutions->front()));
        EXPECT_EQ(Digest(*listed), c.AfterSolve);

        EXPECT_EQ(c.Make()->HasSolution(), c.Solutions > 0);
        EXPECT_EQ(c.Make()->CountSolutions(false, 0, nullptr), c.Solutions);
        EXPECT_EQ(c.Make()->CountAllSolutions(0), uint64_t(c.Solutions));

        auto logic = c.Make();
        logic->SolveLogically();
        EXPECT_EQ(logic->CheckStatus(), c.Logic);
        EXPECT_EQ(Digest(*logic), c.AfterLogic) << std::hex << Digest(*logic);

        auto minimized = c.Make();
        RandomSeed(11);
        minimized->Minimize();
        EXPECT_EQ(Digest(*minimized), c.AfterMinimize) << std::hex << Digest(*minimized);

        EXPECT_EQ(c.Make()->RevealText(), "");
    }
}

} // namespace
