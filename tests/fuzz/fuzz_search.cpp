// The searches on any small grid agree with each other, and every solution they list is solved
// and keeps the grid's givens. Work beyond the node limit is cancelled and proves nothing.
#include "fuzzgrid.h"

#include <cstdlib>

namespace {

constexpr int64_t NodeLimit = 2000;

bool KeepsGivens(const TKavelo& Solution, const TKavelo& Puzzle)
{
    for (size_t i = 0; i < Puzzle.FCells.size(); ++i)
        if (Puzzle.FCells[i] != triUnset && Solution.FCells[i] != Puzzle.FCells[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::unique_ptr<TKavelo> puzzle = FuzzGrid(Data, Size, Size > 0 && (Data[0] & 1) ? 4 : 2);
    try {
        TNodeLimit listLimit(NodeLimit), oneLimit(NodeLimit), existLimit(NodeLimit);
        const TSolveResult all = puzzle->Clone()->Solve(true, true, &listLimit);
        for (const auto& solution : *all.Solutions)
            if (solution->CheckStatus() != ssSolved || !KeepsGivens(*solution, *puzzle))
                std::abort();
        auto one = puzzle->Clone();
        const TSolveResult first = one->Solve(false, false, &oneLimit);
        if (first.Solved != (all.SolutionCount > 0)
            || (first.Solved && (one->CheckStatus() != ssSolved || !KeepsGivens(*one, *puzzle))))
            std::abort();
        if (puzzle->HasSolution(&existLimit) != first.Solved)
            std::abort();
    } catch (const ECancelled&) {
    }
    return 0;
}
