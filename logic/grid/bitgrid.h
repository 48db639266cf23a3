// A grid of bit masks with an undo trail and the counting rules as propagation, for the searches
// that only need values: the existence search, the count, and the pruning of the listing search.
#pragma once

#include "logic/grid/linearrelaxation.h"
#include "logic/grid/proofmemory.h"
#include "logic/grid/statememo.h"
#include "logic/logic.h"

#include <cstdint>
#include <vector>

// Value index v is 0 for tri0 and 1 for tri1. Units are numbered rows 0 ... side-1, columns
// side ... 2*side-1, then blocks 2*side + bx*N + by; a unit is queued whenever one of its cells is
// set and is checked when it leaves the queue. It needs 2*FHalf = side (an even block size) and
// at most 64 cells per line.
//
//   bit k of a unit's mask:  row Y: cell (k, Y)   column X: cell (X, k)
//                            block (bx, by): cell (bx*N + k div N, by*N + k mod N)
class TBitGrid {
public:
    // Whether a puzzle of this block size fits the masks.
    static bool Fits(int32_t BlockSize)
    {
        return BlockSize >= 2 && BlockSize % 2 == 0 && BlockSize <= 8;
    }

    TBitGrid(int32_t BlockSize, TProgress* Progress);

    // Takes the puzzle's values; every unit is queued, so the next Propagate checks them all.
    void Load(const TKavelo& Puzzle);

    // The trail's length, to undo back to. Undo also drops the units still queued.
    size_t TrailLength() const { return FTrail.size(); }
    // The K-th cell placed, as (X*side + Y)*2 + v.
    int32_t TrailEntry(size_t K) const { return FTrail[K]; }
    void Undo(size_t TrailLength);

    // Sets an empty cell and queues its units.
    void Place(int32_t X, int32_t Y, int32_t V);
    // Sets a cell that the counting rules already account for, so nothing is queued; a cell
    // that holds a value stays.
    void Take(int32_t X, int32_t Y, int32_t V);
    // Applies the counting rules to the queued units until nothing is left to fill; false on a
    // unit that can no longer be completed or a grid that a proof kept from an earlier grid
    // refutes (the grid then holds what was filled on the way).
    bool Propagate();

    bool Full() const { return FFilled == FSide * FSide; }
    int32_t Side() const { return FSide; }
    // -1 empty, else the value index.
    int32_t Value(int32_t X, int32_t Y) const
    {
        const uint64_t bit = uint64_t(1) << Y;
        return FMask[1][Col(X)] & bit ? 1 : FMask[0][Col(X)] & bit ? 0 : -1;
    }

    // Filled cells whose value the full grid Solution (per column X, bit Y set for tri1) does
    // not hold.
    int32_t Disagreements(const std::vector<uint64_t>& Solution) const;
    // Per column X, the cells holding tri1.
    std::vector<uint64_t> SolutionOnes() const;
    // Whether Solution, a completion of the grid as it is that holds 1 - V at the empty cell
    // (X, Y), becomes one that holds V there when four empty cells change (Swapped, per column
    // X bit Y). Column X of Solution is its side bits from bit X * ColumnBits on: 64 for a word
    // per column, side for a bit per cell X*side + Y.
    bool SwapInto(const uint64_t* Solution, int32_t ColumnBits, int32_t X, int32_t Y, int32_t V,
        std::vector<uint64_t>& Swapped) const;
    bool SwapInto(const std::vector<uint64_t>& Solution, int32_t X, int32_t Y, int32_t V,
        std::vector<uint64_t>& Swapped) const
    {
        return SwapInto(Solution.data(), 64, X, Y, V, Swapped);
    }
    // Count (at most 64) bits of Words from bit First on.
    static uint64_t Bits(const uint64_t* Words, size_t First, int32_t Count)
    {
        const size_t word = First / 64, shift = First % 64;
        uint64_t bits = Words[word] >> shift;
        if (shift + size_t(Count) > 64)
            bits |= Words[word + 1] << (64 - shift);
        return Count == 64 ? bits : bits & ((uint64_t(1) << Count) - 1);
    }

    // A plain depth-first search from the grid as it is that gives up (Aborted) after Budget
    // contradictions; with Budget 0 it does not start. On success the grid holds the solution;
    // otherwise undo to a trail length taken before.
    bool Search(int64_t Budget);
    bool Aborted() const { return FAborted; }
    // The search with the linear relaxation at every node: complete, with few nodes that each
    // cost a linear program. Leaves the grid as Search does.
    bool SearchRelaxed();

    // Adds the completions of the grid as it is to Found, up to Limit (at most UINT64_MAX); the
    // grid keeps its values. Found goes to the progress every thousand nodes or so.
    void Count(uint64_t Limit, uint64_t& Found);
    // Whether the grid as it is has a completion: propagation, the proofs of earlier grids, a
    // short plain search, then the relaxed one. FindCompletion leaves the completion in the grid
    // (undo to a trail length taken before); Completable keeps only what the propagation placed.
    // Near, a solution of a grid this one grew from (per column X bit Y), is where the relaxation
    // starts: only the units around what was placed since are out of balance there.
    bool FindCompletion(const std::vector<uint64_t>& Near = {});
    bool Completable();

    // The cell the backtracking search branches on in a puzzle holding the grid's values: in
    // the fullest open row the empty cell of the fullest column, ties as the search breaks them.
    void BranchCell(bool PreferLastRow, bool PreferLastColumn, int32_t& X, int32_t& Y) const;

    // Values to prefer, those of a known solution of a similar grid; empty: none.
    void SetGuide(const std::vector<uint64_t>& Solution);

private:
    // Contradictions a search led by a fractional relaxation may meet before it branches.
    static constexpr int64_t DiveBudget = 30;
    // Contradictions since its last solution after which the count vets every value, and the
    // contradictions the plain search of a vetting may meet before the relaxed one takes over.
    // On sparse listings 10 left too many values to the relaxation, and beyond 40 the plain
    // searches cost more than they spare.
    static constexpr int64_t CountThrashing = 1000;
    static constexpr int64_t VetBudget = 30;
    // Nodes between two polls of the progress: a poll is a virtual call, a node a few
    // nanoseconds.
    static constexpr uint32_t NodesPerPoll = 1024;

    enum class TRelaxed { NoCompletion, Completed, Fractional, Unsettled };

    static constexpr uint64_t Bit(int32_t I) { return uint64_t(1) << I; }
    static constexpr uint64_t LowBits(int32_t Count)
    {
        return Count >= 64 ? ~uint64_t(0) : Bit(Count) - 1;
    }

    TProgress* const FProgress;
    const int32_t FN;
    const int32_t FSide;
    const int32_t FHalf;
    const uint64_t FUnitMask; // every unit has side cells
    std::vector<uint64_t> FMask[2]; // [v][unit]
    std::vector<int32_t> FCount[2]; // [v][unit]: bits set in FMask
    std::vector<int32_t> FDiv; // i div N
    std::vector<int32_t> FMod; // i mod N
    std::vector<uint8_t> FCellX, FCellY; // [X*side + Y]: X and Y, for the undo without a division
    std::vector<uint64_t> FStripe; // [dy]: the block bits of in-block row dy
    // [zeros*(side+1) + ones]: the rank of the ways a unit holding so many can be completed,
    // above eight bits for the unit's number (UnitKeys in bitgrid.cpp)
    std::vector<uint32_t> FUnitKey;
    static constexpr uint32_t FullUnitKey = 0xFFFFFF00;
    std::vector<int8_t>
        FPopCount; // [cells]: bits set among N; a build for any x86-64 has no popcount
    std::vector<int32_t> FTrail; // (X*side + Y)*2 + v of every cell placed
    int32_t FFilled = 0;
    int64_t FDeadEnds = 0; // contradictions met by the current plain search
    int64_t FBudget = 0; // contradictions it may meet
    bool FAborted = false; // it met them all
    uint32_t FPolls = 0; // nodes since the last poll of FProgress
    int64_t FCountDeadEnds = 0; // contradictions the count met since its last solution
    std::vector<uint8_t> FGuide; // [X*side + Y]: the value to try first; empty: none
    std::vector<uint64_t> FNear; // during FindCompletion: its Near, where relaxations start
    TLinearRelaxation FRelaxation;
    TProofMemory FProofs; // of infeasibility, for the grids that follow
    TStateMemo FCountMemo; // the counts of grids that Count finished
    std::vector<uint64_t> FKeys; // the states of the grids Count is in, KeyWords() each
    // The relaxation last built: per variable its rows, cell X*side + Y and start value; per
    // row, a unit with empty cells, the ones it lacks; the values of its solution.
    std::vector<std::array<int32_t, 3>> FVariableRows;
    std::vector<int32_t> FVariableCells;
    std::vector<uint8_t> FVariableStart;
    std::vector<int32_t> FNeed; // [row]
    std::vector<int32_t> FRowOfUnit; // [unit]: its row of the relaxation, -1 when it is full
    std::vector<double> FValues;
    std::vector<int32_t> FQueue;
    std::vector<uint8_t> FQueued;

    int32_t Row(int32_t Y) const { return Y; }
    int32_t Col(int32_t X) const { return FSide + X; }
    int32_t Block(int32_t X, int32_t Y) const { return 2 * FSide + FDiv[X] * FN + FDiv[Y]; }
    int32_t Empty(int32_t Unit) const { return FSide - FCount[0][Unit] - FCount[1][Unit]; }
    uint64_t EmptyCells(int32_t Unit) const
    {
        return FUnitMask & ~(FMask[0][Unit] | FMask[1][Unit]);
    }
    void CellOf(int32_t Unit, int32_t K, int32_t& X, int32_t& Y) const;
    size_t KeyWords() const { return size_t(FSide) + (3 * size_t(FSide) + 7) / 8; }
    void WriteKey(uint64_t* Key) const;
    void Enqueue(int32_t Unit)
    {
        if (!FQueued[Unit]) {
            FQueued[Unit] = 1;
            FQueue.push_back(Unit);
        }
    }
    void SetBits(int32_t X, int32_t Y, int32_t V);
    void ToggleBits(int32_t V, int32_t Unit, uint64_t Bits, int32_t Delta)
    {
        FMask[V][Unit] ^= Bits;
        FCount[V][Unit] += Delta;
    }
    void Poll(); // polls FProgress every few thousand nodes
    void PollCount(uint64_t Found);
    bool Descend();
    TRelaxed Relax(int32_t& X, int32_t& Y, int32_t& V);
    void BuildRelaxation();
    uint8_t StartValue(int32_t X, int32_t Y) const;
    std::vector<double> UnitMultipliers(const std::vector<double>& Rows) const;
    TRelaxed FollowRelaxation(int32_t& X, int32_t& Y, int32_t& V);
    void Fill(int32_t Unit, uint64_t Cells, int32_t V);
    bool Complete(int32_t Unit);
    // Where a line and a block cross: line cells Shift ... Shift+N-1, block cells InBlock.
    struct TCrossing {
        int32_t Line, Shift, Blk;
        uint64_t InBlock;
    };
    TCrossing CrossingOf(int32_t Unit, int32_t K) const;
    int32_t FirstCrossing(int32_t Unit) const;
    void Cross(const TCrossing& C);
    bool Check(int32_t Unit);
    void ChooseCell(int32_t& X, int32_t& Y) const;
    int32_t PreferredValue(int32_t X, int32_t Y) const;
};

// ---- Inline: every node of a search on the grid sets, propagates and undoes cells -----------

[[gnu::always_inline]] inline void TBitGrid::SetBits(int32_t X, int32_t Y, int32_t V)
{
    ToggleBits(V, Row(Y), Bit(X), 1);
    ToggleBits(V, Col(X), Bit(Y), 1);
    ToggleBits(V, Block(X, Y), Bit(FMod[X] * FN + FMod[Y]), 1);
    FTrail.push_back((X * FSide + Y) * 2 + V);
    FProofs.Set(X * FSide + Y, V);
    ++FFilled;
}

inline void TBitGrid::Place(int32_t X, int32_t Y, int32_t V)
{
    SetBits(X, Y, V);
    Enqueue(Row(Y));
    Enqueue(Col(X));
    Enqueue(Block(X, Y));
}

inline void TBitGrid::Take(int32_t X, int32_t Y, int32_t V)
{
    if (Value(X, Y) < 0)
        SetBits(X, Y, V);
}

// Kept proofs are asked before the first unit and after each: placing cells only strengthens a
// proof, so a value that one refutes fails before its propagation runs, and a grid that passes
// is refuted by none.
inline bool TBitGrid::Propagate()
{
    bool alive = !FProofs.Refutes();
    while (alive && !FQueue.empty()) {
        const int32_t unit = FQueue.back();
        FQueue.pop_back();
        FQueued[unit] = 0;
        // The proofs' slacks move only with the cells set, so a check that filled nothing
        // leaves the answer as it was.
        const int32_t filled = FFilled;
        alive = Check(unit) && (FFilled == filled || !FProofs.Refutes());
    }
    for (const int32_t u : FQueue)
        FQueued[u] = 0;
    FQueue.clear();
    return alive;
}
