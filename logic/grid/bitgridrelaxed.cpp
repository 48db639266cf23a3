// The bit grid's complete existence search: the linear relaxation at every node.
#include "logic/grid/bitgrid.h"

#include <algorithm>
#include <bit>

// The search with the linear relaxation at every node: a node whose relaxation fails has no
// completion, and one whose relaxation comes out whole is a solution. Otherwise a short
// plain search led by the rounded relaxation tries to finish, and when it cannot, the cell
// that the relaxation leaves most undecided is branched on.
bool TBitGrid::SearchRelaxed()
{
    PollCancel(FProgress); // a node here solves a linear program: never many between polls
    if (!Propagate())
        return false;
    if (FFilled == FSide * FSide)
        return true;
    int32_t x = 0, y = 0, v = 0;
    switch (Relax(x, y, v)) {
    case TRelaxed::NoCompletion:
        return false;
    case TRelaxed::Completed:
        return true;
    case TRelaxed::Fractional: {
        const size_t trail = FTrail.size();
        if (Search(DiveBudget))
            return true;
        Undo(trail);
        if (!FAborted)
            return false;
        break;
    }
    case TRelaxed::Unsettled:
        ChooseCell(x, y);
        v = PreferredValue(x, y);
        break;
    }
    const size_t trail = FTrail.size();
    for (const int32_t value : { v, 1 - v }) {
        Place(x, y, value);
        if (SearchRelaxed())
            return true;
        Undo(trail);
    }
    return false;
}

bool TBitGrid::Completable()
{
    const size_t trail = TrailLength();
    const bool found = FindCompletion();
    Undo(trail);
    return found;
}

// Propagation with the known proofs settles most grids without a completion at once, a short
// plain search most of the others, and the relaxed search the rest.
bool TBitGrid::FindCompletion(const std::vector<uint64_t>& Near)
{
    FNear = Near;
    struct TForget {
        std::vector<uint64_t>& Near;
        ~TForget() { Near.clear(); } // also when the search is cancelled
    } forget { FNear };
    if (!Propagate())
        return false;
    if (Full())
        return true;
    const size_t trail = TrailLength();
    if (Search(VetBudget))
        return true;
    if (!Aborted())
        return false;
    Undo(trail);
    return SearchRelaxed();
}

// The relaxation of the grid as it is: its empty cells as variables, and the ones each unit
// with empty cells still lacks. A full unit has nothing to say, and each row of the linear
// program costs every step of its simplex; a third or more of the units are full by the time
// the relaxation is asked.
void TBitGrid::BuildRelaxation()
{
    FRowOfUnit.assign(size_t(3 * FSide), -1);
    FNeed.clear();
    for (int32_t u = 0; u < 3 * FSide; ++u)
        if (EmptyCells(u) != 0) {
            FRowOfUnit[u] = int32_t(FNeed.size());
            FNeed.push_back(FHalf - FCount[1][u]);
        }
    FVariableRows.clear();
    FVariableCells.clear();
    FVariableStart.clear();
    for (int32_t x = 0; x < FSide; ++x)
        for (uint64_t empty = EmptyCells(Col(x)); empty != 0; empty &= empty - 1) {
            const int32_t y = std::countr_zero(empty);
            FVariableRows.push_back(
                { FRowOfUnit[Row(y)], FRowOfUnit[Col(x)], FRowOfUnit[Block(x, y)] });
            FVariableCells.push_back(x * FSide + y);
            FVariableStart.push_back(StartValue(x, y));
        }
}

// Where the relaxation starts at (X, Y): the value of FindCompletion's Near, else the guide's.
uint8_t TBitGrid::StartValue(int32_t X, int32_t Y) const
{
    if (!FNear.empty())
        return uint8_t(FNear[size_t(X)] >> Y & 1);
    return FGuide.empty() ? 0 : FGuide[X * FSide + Y];
}

// The relaxation's multipliers by unit; a full unit's is zero, as nothing of it is left to
// prove anything.
std::vector<double> TBitGrid::UnitMultipliers(const std::vector<double>& Rows) const
{
    std::vector<double> units(size_t(3 * FSide), 0.0);
    for (int32_t u = 0; u < 3 * FSide; ++u)
        if (FRowOfUnit[u] >= 0)
            units[u] = Rows[size_t(FRowOfUnit[u])];
    return units;
}

// Solves the relaxation of this node and takes its rounded values as the guide. On
// Fractional, (X, Y) is the cell nearest one half and V its rounded value.
TBitGrid::TRelaxed TBitGrid::Relax(int32_t& X, int32_t& Y, int32_t& V)
{
    BuildRelaxation();
    switch (FRelaxation.Solve(FVariableRows, FNeed, FVariableStart, FValues, FProgress)) {
    case TLinearRelaxation::Infeasible:
        FProofs.Add(UnitMultipliers(FRelaxation.Certificate()), FTrail);
        return TRelaxed::NoCompletion;
    case TLinearRelaxation::Unknown:
        return TRelaxed::Unsettled;
    case TLinearRelaxation::Feasible:
        break;
    }
    return FollowRelaxation(X, Y, V);
}

// The relaxation's Values of the empty Cells, rounded, become the guide. A whole relaxation is
// placed and checked as a solution; otherwise (X, Y) is the cell nearest one half.
TBitGrid::TRelaxed TBitGrid::FollowRelaxation(int32_t& X, int32_t& Y, int32_t& V)
{
    const std::vector<int32_t>& Cells = FVariableCells;
    const std::vector<double>& Values = FValues;
    FGuide.resize(size_t(FSide) * size_t(FSide));
    int32_t fractional = -1;
    double farthest = 1e-6; // distance from the nearest whole number
    for (size_t j = 0; j < Cells.size(); ++j) {
        FGuide[Cells[j]] = Values[j] > 0.5;
        if (const double d = std::min(Values[j], 1 - Values[j]); d > farthest) {
            farthest = d;
            fractional = int32_t(j);
        }
    }
    if (fractional < 0) {
        // Whole: each unit's Values sum to its need, so this is a solution; the checks of
        // the placed Values confirm it against rounding.
        const size_t trail = FTrail.size();
        for (const int32_t cell : Cells)
            Place(cell / FSide, cell % FSide, FGuide[cell]);
        if (Propagate() && FFilled == FSide * FSide)
            return TRelaxed::Completed;
        Undo(trail);
        return TRelaxed::Unsettled;
    }
    X = Cells[fractional] / FSide;
    Y = Cells[fractional] % FSide;
    V = FGuide[Cells[fractional]];
    return TRelaxed::Fractional;
}
