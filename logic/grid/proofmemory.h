// Proofs that grids have no completion, kept for the grids a search meets next, which often
// fail for the same reason.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// A Farkas certificate y (one multiplier per unit) proves that a grid has no completion when
//
//   slack = sum over units u of y_u * need_u - sum over empty cells j of max(0, s_j) > 0,
//
// with s_j the sum of y over the three units of j and need_u the ones u still lacks. Setting a
// cell j to v changes the slack by max(0, s_j) - v * s_j, never less than zero. The memory
// keeps each proof with integer multipliers and its slack on the grid as it is, brought up to
// date with every cell set or emptied: asking whether a kept proof refutes the grid then costs
// one comparison per proof, and integers make the answer exact.
class TProofMemory {
public:
    // On sparse listings 48 spare the hardest a few per cent over 32, and 64 cost more than they
    // spare.
    static constexpr int32_t Slots = 48;

    // CellUnits[j]: the three units of cell j; every unit needs Half ones in an empty grid.
    TProofMemory(std::vector<std::array<int32_t, 3>> CellUnits, int32_t Units, int32_t Half);

    void Set(int32_t Cell, int32_t V) { Shift(Cell, V, 1); }
    void Unset(int32_t Cell, int32_t V) { Shift(Cell, V, -1); }

    // Whether a kept proof refutes the grid; the one that does counts as used.
    bool Refutes();
    // Keeps Y in place of the proof least recently used, when Y rounded to integers still
    // refutes the grid whose filled cells Trail lists as Cell * 2 + V.
    void Add(const std::vector<double>& Y, const std::vector<int32_t>& Trail);

private:
    const std::vector<std::array<int32_t, 3>> FCellUnits;
    const int32_t FUnits;
    const int32_t FHalf;
    // A slot not in use has no changes and a slack that never turns positive.
    static constexpr int64_t Unused = INT64_MIN / 2;

    // [(cell * 2 + v) * Slots + slot]: change of the slack. Each is the sum of three rounded
    // multipliers, so 32 bits hold it, and the table stays half as large for the cache.
    std::vector<int32_t> FDelta;
    std::array<int64_t, Slots> FSlack; // per slot
    std::array<uint64_t, Slots> FUsed {}; // per slot: when it was kept or last refuted
    uint64_t FClock = 0;
    int32_t FKept = 0; // slots in use; they fill up in order

    // Every slot, in use or not: a loop of fixed length runs in vector registers, and every
    // cell set or emptied shifts the slacks.
    void Shift(int32_t Cell, int32_t V, int64_t Sign)
    {
        const int32_t* delta = &FDelta[std::size_t(Cell * 2 + V) * Slots];
        for (int32_t k = 0; k < Slots; ++k)
            FSlack[k] += Sign * delta[k];
    }
};
