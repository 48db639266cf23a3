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
        return FUnitOnes[size_t(Unit) * size_t(FSide + 1) + size_t(Ones)];
    }
    uint64_t DepthBits(int32_t Bits) const { return FDepth[size_t(Bits)]; }

    // Units are numbered rows, then columns, then blocks, as the bit grid numbers them.
    int32_t RowUnit(int32_t Y) const { return Y; }
    int32_t ColumnUnit(int32_t X) const { return FSide + X; }
    // Without a division, for the nodes' cells one by one: the unit of the first block of X's
    // band, and the block of Y within a band.
    int32_t BandUnit(int32_t X) const { return 2 * FSide + FBandOf[size_t(X)]; }
    int32_t BlockInBand(int32_t Y) const { return FBlockRowOf[size_t(Y)]; }
    int32_t BlockUnit(int32_t X, int32_t Y) const { return BandUnit(X) + BlockInBand(Y); }
    const TCountTriple& UnitCounts(const TKavelo& Puzzle, int32_t Unit) const
    {
        return Unit < FSide    ? Puzzle.FRowCounts[size_t(Unit)]
            : Unit < 2 * FSide ? Puzzle.FColCounts[size_t(Unit - FSide)]
                               : Puzzle.FBlockCounts[size_t(Unit - 2 * FSide)];
    }

private:
    const int32_t FSide;
    // Per column X the first block of X's band, per row Y the block of Y within it.
    std::vector<int32_t> FBandOf, FBlockRowOf;
    std::vector<uint64_t> FCells; // [X*side + Y]
    std::vector<uint64_t> FUnitOnes; // [unit * (side + 1) + ones]; rows, columns, blocks
    std::vector<uint64_t> FDepth; // [depth & 7]
};
