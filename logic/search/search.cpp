// What every search shares: where it branches, and how a single solution returns to the puzzle
// the search was called on.
#include "logic/grid/branchchoice.h"
#include "logic/logic.h"

// The open row with the most filled cells. Ties go to the first such row, or to the last when
// PreferLast, so that alternating depths spread the branching over the grid.
int32_t TKavelo::BranchRow(bool PreferLast) const
{
    const auto fill = [this](int32_t Y) { return FRowCounts[Y][tri0] + FRowCounts[Y][tri1]; };
    return FullestOpen(
        Side(), PreferLast, [&](int32_t Y) { return fill(Y) < 2 * FHalf; }, fill);
}

// The empty cell of row Y whose column is fullest; ties as in BranchRow.
int32_t TKavelo::BranchColumn(int32_t Y, bool PreferLast) const
{
    return FullestOpen(
        Side(), PreferLast, [&](int32_t X) { return FCells[Index(X, Y)] == triUnset; },
        [this](int32_t X) { return FColCounts[X][tri0] + FColCounts[X][tri1]; });
}

// The three low bits of the depth vary row ties, column ties and the value tried first.
void TKavelo::BranchCell(int32_t Depth, int32_t& X, int32_t& Y) const
{
    Y = BranchRow(Depth & 1);
    if (Y < 0)
        throw EAssertionFailed("Keine Zeile vorhanden");
    X = BranchColumn(Y, Depth & 2);
    if (X < 0)
        throw EAssertionFailed("Keine Spalte vorhanden");
}

// Takes the solution's values into this node; cells without a method of their own take the
// solution's. Every cell gets a new step, column by column. Once at the search's root stands for
// the copy-back at every level of the branch that led to the solution: a level's own methods
// are its root's (after the root's rule pass) or came from the level below, the values and counts
// end as the solution's, and only the root's step numbers and counter outlive the search.
void TKavelo::CopyBack(const TKavelo& Solved)
{
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y) {
            const TSolutionMethod own = GetMethod(X, Y);
            SetCell(X, Y, Solved.GetCell(X, Y), own == smUnknown ? Solved.GetMethod(X, Y) : own);
        }
}
