// Existence of a solution, for callers that ask about many closely related grids.
#pragma once

#include "logic/logic.h"

#include <cstdint>
#include <vector>

// Gives the same answer as a search on a clone of the puzzle. It remembers the last solutions it
// found and answers from them when one agrees with every filled cell, so that the minimizer and
// the text hiding, which ask again after changing one cell, seldom search at all.
//
// Once a search has met ProbeAfter contradictions it puts every node to two stronger tests, a
// transport check of the missing ones and failed-literal probing: searches that find a solution
// straight away never pay for them, refutations on large grids need them.
class TSolutionSearch {
public:
    explicit TSolutionSearch(int64_t ProbeAfter = 400)
        : FProbeAfter(ProbeAfter)
    {
    }
    bool HasSolution(const TKavelo& Puzzle);

private:
    static constexpr size_t RememberedSolutions = 32;
    const int64_t FProbeAfter;
    int32_t FSide = -1; // side of the remembered solutions
    std::vector<std::vector<uint64_t>> FSolutions; // per solution: per column X, bit Y set for tri1
    size_t FNext = 0; // slot the next solution replaces once all are taken
};
