// The bit grid beside solutions: how far a grid is from a known solution, the swaps that turn
// one solution into another, and the branch cell of the search it plays through.
#include "logic/base/targetclones.h"
#include "logic/grid/bitgrid.h"
#include "logic/grid/branchchoice.h"

#include <bit>

namespace {

// The cells of Side columns that hold a one in Solution and a zero in Zeros, or the other way
// round. Built for processors with and without a popcount instruction; only this file calls it,
// so that the clones and the resolver that picks one lie in one object file.
KAVELO_TARGET_CLONES("popcnt", "default")
int32_t CountDisagreements(
    const uint64_t* Solution, const uint64_t* Zeros, const uint64_t* Ones, int32_t Side)
{
    int32_t count = 0;
    for (int32_t x = 0; x < Side; ++x)
        count += std::popcount((Solution[x] & Zeros[x]) | (~Solution[x] & Ones[x]));
    return count;
}

} // namespace

// Filled cells whose value the full grid Solution does not hold. A long memory of solutions
// asks this of every one of them for each question.
int32_t TBitGrid::Disagreements(const std::vector<uint64_t>& Solution) const
{
    return CountDisagreements(Solution.data(), &FMask[0][Col(0)], &FMask[1][Col(0)], FSide);
}

// After a successful Search: per column X, the cells holding tri1.
std::vector<uint64_t> TBitGrid::SolutionOnes() const
{
    return { FMask[1].begin() + Col(0), FMask[1].begin() + Col(FSide) };
}

// The four corners of a rectangle of empty cells whose values alternate around it can all
// change: each of its rows and columns holds one corner of each value. The blocks stay even
// when the two columns lie in one band of blocks, as the two corners in each row then share a
// block, or when the two rows do.
bool TBitGrid::SwapInto(const uint64_t* Solution, int32_t ColumnBits, int32_t X, int32_t Y,
    int32_t V, std::vector<uint64_t>& Swapped) const
{
    const auto column = [&](int32_t Column) {
        return Bits(Solution, size_t(Column) * size_t(ColumnBits), FSide);
    };
    // Per column, its empty cells that hold Value in Solution.
    const auto holding = [&](int32_t Column, uint64_t Ones, int32_t Value) {
        return (Value ? Ones : ~Ones) & EmptyCells(Col(Column));
    };
    const uint64_t band = LowBits(FN) << (FDiv[Y] * FN);
    const uint64_t across = holding(X, column(X), V) & ~Bit(Y); // the corners (X, y2) may lie in
    // The corners (x2, Y) lie in the empty cells of row Y.
    for (uint64_t others = EmptyCells(Row(Y)) & ~Bit(X); others != 0; others &= others - 1) {
        const int32_t x2 = std::countr_zero(others);
        const uint64_t ones = column(x2);
        if (int32_t(ones >> Y & 1) != V)
            continue;
        uint64_t rows = across & holding(x2, ones, 1 - V);
        if (FDiv[x2] != FDiv[X])
            rows &= band;
        if (rows == 0)
            continue;
        const uint64_t corners = Bit(Y) | Bit(std::countr_zero(rows));
        Swapped.resize(size_t(FSide));
        for (int32_t x = 0; x < FSide; ++x)
            Swapped[size_t(x)] = column(x);
        Swapped[size_t(X)] ^= corners;
        Swapped[size_t(x2)] ^= corners;
        return true;
    }
    return false;
}

// The columns are only those of the row's empty cells, in order, so FullestOpen's ties hold.
void TBitGrid::BranchCell(bool PreferLastRow, bool PreferLastColumn, int32_t& X, int32_t& Y) const
{
    const auto filled = [this](int32_t Unit) { return FCount[0][Unit] + FCount[1][Unit]; };
    Y = FullestOpen(
        FSide, PreferLastRow, [&](int32_t y) { return filled(Row(y)) < FSide; },
        [&](int32_t y) { return filled(Row(y)); });
    X = -1;
    int32_t most = 0;
    for (uint64_t empty = EmptyCells(Row(Y)); empty != 0; empty &= empty - 1) {
        const int32_t x = std::countr_zero(empty);
        if (const int32_t fill = filled(Col(x)); X < 0 || fill + int32_t(PreferLastColumn) > most) {
            X = x;
            most = fill;
        }
    }
}

// Values to prefer, [X*side + Y] 0 or 1: those of a known solution of a similar grid.
void TBitGrid::SetGuide(const std::vector<uint64_t>& Solution)
{
    FGuide.clear();
    if (Solution.empty())
        return;
    FGuide.resize(size_t(FSide) * size_t(FSide));
    for (int32_t x = 0; x < FSide; ++x)
        for (int32_t y = 0; y < FSide; ++y)
            FGuide[x * FSide + y] = uint8_t(Solution[x] >> y & 1);
}
