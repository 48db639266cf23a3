// A hash of what a search node's subtree depends on: which cells are filled, the ones each unit
// holds and the low bits of the depth. Each part is an exclusive or of fixed random words, so a
// child's hash follows from its parent's and the cells it filled.
#pragma once

#include "logic/logic.h"

#include <cstdint>
#include <vector>

class TStateHash {
public:
    explicit TStateHash(int32_t BlockSize);

    uint64_t Cell(int32_t Index) const { return FCells[size_t(Index)]; }
    uint64_t FilledCells(const TKavelo& Puzzle) const;
    uint64_t Ones(const TKavelo& Puzzle) const; // of every row, column and block
    // The part of Unit (rows, columns, blocks) holding Ones ones.
    uint64_t UnitOnes(int32_t Unit, int32_t Ones) const
    {
        return FOnes[size_t(Unit) * size_t(FSide + 1) + size_t(Ones)];
    }
    uint64_t DepthBits(int32_t Bits) const { return FDepth[size_t(Bits)]; }

private:
    const int32_t FSide;
    std::vector<uint64_t> FCells; // [X*side + Y]
    std::vector<uint64_t> FOnes; // [unit * (side + 1) + ones]; rows, columns, blocks
    std::vector<uint64_t> FDepth; // [depth & 7]
};
