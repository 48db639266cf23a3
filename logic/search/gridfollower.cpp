/*
 * Moves one bit grid along a depth-first search: values are placed and propagated on the way down,
 * and undone by trail length on the way back. Vet reads the witness at Depth and leaves the one
 * for the value's node at Depth + 1, where the next level picks it up. PlayThrough runs a whole
 * search on Vet alone and returns the grid to its starting state.
 */
#include "logic/search/gridfollower.h"

#include "logic/grid/branchchoice.h"

bool TGridFollower::Start(const TKavelo& Root, int32_t Depth, TProgress* Progress)
{
    FProgress = Progress;
    FGrid.emplace(Root.FBlockSize, Progress);
    FGrid->Load(Root);
    if (!FGrid->Propagate())
        return false;
    FHasWitness.assign(size_t(Depth) + 1, 0);
    FWitness.resize(size_t(Depth) + 1);
    return true;
}

void TGridFollower::Grow(int32_t Depth)
{
    if (FHasWitness.size() < size_t(Depth) + 1) {
        FHasWitness.resize(size_t(Depth) + 1, 0);
        FWitness.resize(size_t(Depth) + 1);
    }
}

void TGridFollower::TakeRulePass(
    const TKavelo& Node, int32_t Cell, const std::vector<int32_t>& Filled, int32_t Depth)
{
    Grow(Depth);
    const int32_t side = Node.Side();
    FGrid->Take(Cell / side, Cell % side, ValueIndex(Node.FCells[size_t(Cell)]));
    for (const int32_t i : Filled)
        FGrid->Take(i / side, i % side, ValueIndex(Node.FCells[size_t(i)]));
    FHasWitness[size_t(Depth)] = 1;
    // Depth is the value's own node here, so at least 1; its parent's witness lies one slot below.
    FWitness[size_t(Depth)] = FWitness[size_t(Depth) - 1];
}

// On false from the propagation the value and part of what it forced may still be on the grid, so
// the caller takes the trail length beforehand and undoes to it.
bool TGridFollower::Vet(
    int32_t X, int32_t Y, int32_t V, int32_t Depth, bool Ask, TEntryOnesView Recent)
{
    Grow(Depth + 1);
    TBitGrid& grid = *FGrid;
    // The slot may still be flagged from a sibling value tried before.
    FHasWitness[size_t(Depth) + 1] = 0;
    const size_t before = grid.TrailLength();
    grid.Place(X, Y, V);
    if (!grid.Propagate())
        return false;
    if (!Ask)
        return true;
    // Nine values in ten fail in the propagation, so only those that pass look for a swap,
    // which needs the grid without them.
    grid.Undo(before);
    const bool swapped = SwapWitness(X, Y, V, Depth, Recent);
    grid.Place(X, Y, V);
    if (!grid.Propagate())
        throw EAssertionFailed("Wert beim zweiten Mal widerlegt");
    if (swapped) {
        FHasWitness[size_t(Depth) + 1] = 1;
        return true;
    }
    const size_t trail = grid.TrailLength();
    // The node's witness holds the other value here: the relaxation starts from it.
    const bool found = FHasWitness[size_t(Depth)] ? grid.FindCompletion(FWitness[size_t(Depth)])
                                                  : grid.FindCompletion();
    if (found) {
        FHasWitness[size_t(Depth) + 1] = 1;
        FWitness[size_t(Depth) + 1] = grid.SolutionOnes();
    }
    // Drops what the existence search placed, but keeps the value and its forced cells.
    grid.Undo(trail);
    return found;
}

// Whether a known solution of the node at Depth, its witness or one of the last entries of
// Recent, turns to value index V at (X, Y) by a swap of empty cells: that is a solution of the
// value's node, and becomes its witness.
bool TGridFollower::SwapWitness(
    int32_t X, int32_t Y, int32_t V, int32_t Depth, TEntryOnesView Recent)
{
    constexpr size_t Tried = 4;
    const std::vector<uint64_t>& witness = FWitness[size_t(Depth)];
    // Both references stay valid because Vet has already grown the vectors to Depth + 1.
    std::vector<uint64_t>& swapped = FWitness[size_t(Depth) + 1];
    if (FHasWitness[size_t(Depth)] && int32_t(witness[size_t(X)] >> Y & 1) != V
        && FGrid->SwapInto(witness, X, Y, V, swapped))
        return true;
    const int32_t side = FGrid->Side();
    // Recent packs its cells, unlike a witness with its word per column: with side 16, (5, 3) is
    // cell 83, so word 1, bit 19.
    const size_t cell = size_t(X * side + Y);
    // Newest first, at most four: a Count of 10 tries k = 10 down to 7.
    for (size_t k = Recent.Count; k > 0 && k + Tried > Recent.Count; --k) {
        const uint64_t* const ones = Recent.Ones + (k - 1) * Recent.Words;
        if (int32_t(ones[cell / 64] >> (cell % 64) & 1) != V
            && FGrid->SwapInto(ones, side, X, Y, V, swapped))
            return true;
    }
    return false;
}

void TGridFollower::PlaceWitnessed(
    int32_t X, int32_t Y, int32_t V, int32_t Depth, const std::vector<uint64_t>& Witness)
{
    // Witness may be an element of FWitness, as from PlaceInWitness, which grows first so that
    // nothing is reallocated under the reference here.
    Grow(Depth + 1);
    FGrid->Place(X, Y, V);
    if (!FGrid->Propagate())
        throw EAssertionFailed("Vorab geprüfter Wert widerlegt");
    FHasWitness[size_t(Depth) + 1] = 1;
    FWitness[size_t(Depth) + 1] = Witness;
}

bool TGridFollower::PlayThrough(int32_t Depth, std::vector<TBranchTaken>& Path)
{
    FDeadEnds = 0;
    return Played(Depth, Path);
}

bool TGridFollower::Played(int32_t Depth, std::vector<TBranchTaken>& Path)
{
    TBitGrid& grid = *FGrid;
    PollCancel(FProgress);
    if (grid.Full())
        return true;
    int32_t X = 0, Y = 0;
    grid.BranchCell(Depth & 1, Depth & 2, X, Y);
    for (int32_t i = 1; i <= 2; ++i) {
        const int32_t value = ValueIndex(ValueTried(Depth, i));
        const size_t trail = grid.TrailLength();
        if (Vet(X, Y, value, Depth, FDeadEnds > ThrashingDeadEnds, {}) && Played(Depth + 1, Path)) {
            // The deepest step is stored first and sizes Path: with branches at depths 3 and 4,
            // Path[4] is written before Path[3].
            if (Path.size() < size_t(Depth) + 1)
                Path.resize(size_t(Depth) + 1);
            Path[size_t(Depth)] = { X * grid.Side() + Y, value };
            grid.Undo(trail);
            return true;
        }
        ++FDeadEnds;
        grid.Undo(trail);
    }
    return false;
}
