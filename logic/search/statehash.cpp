/*
 * Builds the tables of fixed words that a node's hash is combined from, and computes from a whole
 * puzzle the parts that the header's accessors let a caller update piecemeal.
 */
#include "logic/search/statehash.h"

namespace {

// SplitMix64: well-mixed words from a counter, the same in every run.
uint64_t Mixed(uint64_t& State)
{
    uint64_t z = (State += 0x9E3779B97F4A7C15);
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
}

} // namespace

TStateHash::TStateHash(int32_t BlockSize)
    : FSide(BlockSize * BlockSize)
{
    uint64_t state = 0;
    const size_t side = size_t(FSide);
    for (size_t i = 0; i < side * side; ++i)
        FCells.push_back(Mixed(state));
    // A unit holds from 0 to side ones, so it needs side + 1 words; block size 2 takes 3 * 4 * 5 =
    // 60.
    for (size_t i = 0; i < 3 * side * (side + 1); ++i)
        FUnitOnes.push_back(Mixed(state));
    for (size_t i = 0; i < 8; ++i)
        FDepth.push_back(Mixed(state));
    for (int32_t i = 0; i < FSide; ++i) {
        FBandOf.push_back(BlockIndex(BlockSize, i, 0));
        FBlockRowOf.push_back(BlockIndex(BlockSize, 0, i));
    }
}

uint64_t TStateHash::FilledCells(const TKavelo& Puzzle) const
{
    uint64_t hash = 0;
    for (size_t i = 0; i < Puzzle.FCells.size(); ++i)
        if (Puzzle.FCells[i] != triUnset)
            hash ^= FCells[i];
    return hash;
}

uint64_t TStateHash::Ones(const TKavelo& Puzzle) const
{
    uint64_t hash = 0;
    // A unit without ones adds its word too, so a changed count means taking out the old word and
    // putting in the new.
    for (int32_t unit = 0; unit < 3 * FSide; ++unit)
        hash ^= UnitOnes(unit, UnitCounts(Puzzle, unit)[tri1]);
    return hash;
}
