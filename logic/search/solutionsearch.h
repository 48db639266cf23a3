// Existence of a solution, for callers that ask about many closely related grids.
#pragma once

#include "logic/grid/bitgrid.h"
#include "logic/logic.h"

#include <cstdint>
#include <optional>
#include <vector>

// Gives the same answer as a search on a clone of the puzzle. It remembers the last solutions it
// found and answers from them when one agrees with every filled cell, so that the text hiding
// and the generator, which ask again after filling one more cell, seldom search at all.
//
// FollowNearest suits the minimizer, whose questions differ from a known solution in one
// flipped given: the remembered solution that agrees best then leads every search. Searches led
// that way find solutions close to the ones remembered, which would leave callers that extend a
// grid with a memory of near copies.
//
// A search that has met RelaxAfter contradictions starts again with the linear relaxation at
// every node, which refutes at once most grids that the counting rules leave to an exponential
// search: questions settled straight away never pay for it.
//
// It remembers up to Remembered solutions, the oldest making room for the newest. Every
// question compares the grid with each of them, so a long memory suits callers whose questions
// are costly, as the minimizer's are: following the nearest, the nearest of many is closer.
class TSolutionSearch {
public:
    explicit TSolutionSearch(
        bool FollowNearest = false, int64_t RelaxAfter = 50, size_t Remembered = 32)
        : FFollowNearest(FollowNearest)
        , FRelaxAfter(RelaxAfter)
        , FRemembered(Remembered)
    {
    }
    bool HasSolution(const TKavelo& Puzzle, TProgress* Progress = nullptr);

private:
    const bool FFollowNearest;
    const int64_t FRelaxAfter;
    const size_t FRemembered;
    int32_t FSide = -1; // side of the remembered solutions
    std::vector<std::vector<uint64_t>> FSolutions; // per solution: per column X, bit Y set for tri1
    size_t FNext = 0; // slot the next solution replaces once all are taken
    std::optional<TBitGrid> FGrid; // kept between questions, so that none allocates
    TProgress* FProgress = nullptr; // the one FGrid polls

    void Remember(std::vector<uint64_t> Solution);
};
