// Existence of a solution, for callers that ask about many closely related grids.
#pragma once

#include "logic/logic.h"

#include <cstdint>
#include <vector>

// Gives the same answer as a search on a clone of the puzzle. It remembers the last solutions it
// found and answers from them when one agrees with every filled cell, so that the minimizer and
// the text hiding, which ask again after changing one cell, seldom search at all; the one that
// agrees best leads the search otherwise.
//
// A search that has met RelaxAfter contradictions starts again with the linear relaxation at
// every node, which refutes at once most grids that the counting rules leave to an exponential
// search: questions settled straight away never pay for it.
class TSolutionSearch {
public:
    explicit TSolutionSearch(int64_t RelaxAfter = 50)
        : FRelaxAfter(RelaxAfter)
    {
    }
    bool HasSolution(const TKavelo& Puzzle);

private:
    static constexpr size_t RememberedSolutions = 32;
    const int64_t FRelaxAfter;
    int32_t FSide = -1; // side of the remembered solutions
    std::vector<std::vector<uint64_t>> FSolutions; // per solution: per column X, bit Y set for tri1
    size_t FNext = 0; // slot the next solution replaces once all are taken
};
