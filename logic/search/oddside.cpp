// An odd side leaves every unit one place short of holding as many zeros as ones: a unit counts
// as complete with FHalf of each value and one empty cell, and the trivial rule, once it fires on
// a unit, fills in FHalf + 1 of one value. So the search finds a solution only in a grid that the
// counting rules leave complete, as a grid with one empty cell in every unit is. From a grid they
// leave open, every branch ends in an overfilled unit (compared with the full search on some
// 300 000 open grids of block size 3, near-complete ones included), and the search, which takes
// minutes on such a grid of block size 7, is not started. Block size 1, whose single empty cell
// is a complete grid, takes the ordinary way.
#include "logic/logic.h"

bool TKavelo::NoSolutionAtOddSide()
{
    if (FBlockSize < 3 || FBlockSize % 2 == 0)
        return false;
    // The search's first node does the same; doing it again there changes nothing.
    SolveLogically();
    return CountedStatus() == ssPartly;
}
