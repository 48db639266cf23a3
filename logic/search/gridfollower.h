// The bit grid that follows the search: the node as it is, as masks, with a known solution per
// depth, so that values without a solution are skipped before a copy of the node is made.
#pragma once

#include "logic/grid/bitgrid.h"
#include "logic/logic.h"

#include <cstdint>
#include <optional>
#include <vector>

// The ones of the entries a listing listed from some point on, a bit per cell (X*side + Y),
// Words words each, oldest first.
struct TEntryOnesView {
    const uint64_t* Ones = nullptr;
    size_t Words = 0;
    size_t Count = 0;
};

// Per step of the single-solution search's way down: the branch cell (index X*side + Y) and the
// value index taken there.
struct TBranchTaken {
    int32_t Cell = 0;
    int32_t Value = 0;
};

// A subtree without a solution contributes nothing and leaves no trace: whether it is explored
// or skipped, the result, the marks and the copy-back stay the same. So every value tried is
// vetted on this grid, which holds the node as it is. A witness of the node, a solution of it,
// that agrees with the value is a solution of the value's subtree too: such a value needs no
// check, and the grid takes the cells that the rule pass then fills (the counting rules reach
// the same cells in whatever order they are applied). Any other value is placed on the grid,
// which applies the rules itself and refutes many values at once. A listing then asks a
// complete existence search about it, and the solution that answer finds is the witness of the
// value's subtree in turn. The single-solution search asks only once it keeps running into
// contradictions, as most never do.
class TGridFollower {
public:
    // The root: the grid starts from it, with no witness. False when the grid already sees that
    // the root has no solution.
    bool Start(const TKavelo& Root, int32_t Depth, TProgress* Progress);
    bool Started() const { return FGrid.has_value(); }
    TBitGrid& Grid() { return *FGrid; }

    size_t TrailLength() const { return FGrid->TrailLength(); }
    void Undo(size_t TrailLength) { FGrid->Undo(TrailLength); }

    // Whether the witness of the node at Depth holds value index V at (X, Y).
    bool Witnessed(int32_t X, int32_t Y, int32_t V, int32_t Depth) const
    {
        return size_t(Depth) < FHasWitness.size() && FHasWitness[size_t(Depth)]
            && int32_t(FWitness[size_t(Depth)][size_t(X)] >> Y & 1) == V;
    }
    // After the rule pass of a witnessed value's node at Depth: the grid takes the node's cells,
    // Cell and those the pass filled, and the witness carries over.
    void TakeRulePass(
        const TKavelo& Node, int32_t Cell, const std::vector<int32_t>& Filled, int32_t Depth);

    // Whether value index V at (X, Y), not witnessed, may leave the node at Depth a solution;
    // false only when it provably leaves none. With Ask the answer is exact: it asks the swaps
    // of the witness and of Recent (solutions of the node), then the existence search. On true
    // the grid holds the value and what it forces, and the value's node has a witness when
    // HasWitness(Depth + 1).
    bool Vet(int32_t X, int32_t Y, int32_t V, int32_t Depth, bool Ask, TEntryOnesView Recent);
    bool HasWitness(int32_t Depth) const
    {
        return size_t(Depth) < FHasWitness.size() && FHasWitness[size_t(Depth)];
    }
    const std::vector<uint64_t>& Witness(int32_t Depth) const { return FWitness[size_t(Depth)]; }
    // Places value index V at (X, Y), known to have Witness as a solution, for the node at Depth.
    void PlaceWitnessed(
        int32_t X, int32_t Y, int32_t V, int32_t Depth, const std::vector<uint64_t>& Witness);
    // Places value index V at (X, Y), known to leave a solution, without a witness.
    void PlaceAlive(int32_t X, int32_t Y, int32_t V)
    {
        FGrid->Place(X, Y, V);
        if (!FGrid->Propagate())
            throw EAssertionFailed("Vorab geprüfter Wert widerlegt");
    }
    // Places value index V at (X, Y), which the witness of the node at Depth holds; the witness
    // carries over.
    void PlaceInWitness(int32_t X, int32_t Y, int32_t V, int32_t Depth)
    {
        Grow(Depth + 1);
        PlaceWitnessed(X, Y, V, Depth, FWitness[size_t(Depth)]);
    }

    // Plays the single-solution search through on the grid from its node at Depth, as the
    // search itself would branch: the grid's rules reach the rule solver's cells, and a value
    // whose propagation fails is a node the rules find wrong. On true, Path holds the way down
    // to the first solution, one step per depth from Depth on.
    bool PlayThrough(int32_t Depth, std::vector<TBranchTaken>& Path);

private:
    // Contradictions of the single-solution search after which it asks about every value.
    static constexpr int64_t ThrashingDeadEnds = 64;

    TProgress* FProgress = nullptr;
    std::optional<TBitGrid> FGrid; // none where the masks do not fit
    std::vector<std::vector<uint64_t>> FWitness; // [depth]: per column X, bit Y set for tri1
    std::vector<uint8_t> FHasWitness; // [depth]
    int64_t FDeadEnds = 0; // of the play-through

    void Grow(int32_t Depth);
    bool SwapWitness(int32_t X, int32_t Y, int32_t V, int32_t Depth, TEntryOnesView Recent);
    bool Played(int32_t Depth, std::vector<TBranchTaken>& Path);
};
