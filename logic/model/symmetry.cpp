// Mirror-symmetry groups. The axes on side 8 (rows are mirrored the same way in Y):
//
//   horizontal:     X = 0 1 2 3 | 4 5 6 7      pairs 0-7, 1-6, 2-5, 3-4
//   subhorizontal:  X = 0 1 | 2 3   4 5 | 6 7  pairs 0-3, 1-2, 4-7, 5-6
#include "logic/logic.h"

#include <string>
#include <utility>

namespace {

using TColumnPairs = std::vector<std::pair<int32_t, int32_t>>;

// Pair number k becomes groups k*side ... k*side + side-1, one per position along the axis.
// Transposed swaps X and Y, which turns a column mirroring into the matching row mirroring.
TPositionsArray MirrorGroups(
    int32_t Side, const TColumnPairs& Pairs, bool Inverted, bool Transposed)
{
    TPositionsArray result;
    result.reserve(Pairs.size() * Side);
    for (const auto& [a, b] : Pairs)
        for (int32_t y = 0; y < Side; ++y) {
            if (Transposed)
                result.push_back({ { y, a, false }, { y, b, Inverted } });
            else
                result.push_back({ { a, y, false }, { b, y, Inverted } });
        }
    return result;
}

// Every mirroring needs halves (and for the sub-axes quarters) of whole columns.
void RequireMirrorableSide(int32_t BlockSize)
{
    if ((BlockSize * BlockSize) % 4 != 0)
        throw EKaveloError("Spiegelsymmetrie ist nur bei gerader Blockgröße möglich (Blockgröße "
            + std::to_string(BlockSize) + ")");
}

TColumnPairs WholePairs(int32_t Side)
{
    TColumnPairs pairs;
    for (int32_t i = 0; i < Side / 2; ++i)
        pairs.emplace_back(i, Side - 1 - i);
    return pairs;
}

// All pairs of the first half, then all of the second: group numbers follow that order.
TColumnPairs HalfPairs(int32_t Side)
{
    TColumnPairs pairs;
    for (int32_t half = 0; half < 2; ++half)
        for (int32_t i = 0; i < Side / 4; ++i)
            pairs.emplace_back(half * Side / 2 + i, half * Side / 2 + Side / 2 - 1 - i);
    return pairs;
}

} // namespace

TPositionsArray TKavelo::HorizontalSymmetry(bool Inverted) const
{
    RequireMirrorableSide(FBlockSize);
    return MirrorGroups(Side(), WholePairs(Side()), Inverted, false);
}

TPositionsArray TKavelo::VerticalSymmetry(bool Inverted) const
{
    RequireMirrorableSide(FBlockSize);
    return MirrorGroups(Side(), WholePairs(Side()), Inverted, true);
}

TPositionsArray TKavelo::SubHorizontalSymmetry(bool Inverted) const
{
    RequireMirrorableSide(FBlockSize);
    return MirrorGroups(Side(), HalfPairs(Side()), Inverted, false);
}

TPositionsArray TKavelo::SubVerticalSymmetry(bool Inverted) const
{
    RequireMirrorableSide(FBlockSize);
    return MirrorGroups(Side(), HalfPairs(Side()), Inverted, true);
}

// Every shared cell must agree on the relative inversion, or the groups tie a cell to its own
// opposite.
bool TKavelo::GroupsOverlap(const TPositionGroup& G1, const TPositionGroup& G2, bool& R)
{
    bool found = false;
    for (const TCellPosition& a : G1)
        for (const TCellPosition& b : G2) {
            if (a.X != b.X || a.Y != b.Y)
                continue;
            const bool relative = a.Inverted != b.Inverted;
            if (!found)
                R = relative;
            else if (relative != R)
                throw EAssertionFailed("Symmetrien unpassend");
            found = true;
        }
    return found;
}

void TKavelo::MergeGroup(TPositionGroup& Dest, const TPositionGroup& Src, bool Invert)
{
    for (const TCellPosition& s : Src) {
        bool present = false;
        for (const TCellPosition& d : Dest)
            present = present || (d.X == s.X && d.Y == s.Y);
        if (!present)
            Dest.push_back({ s.X, s.Y, s.Inverted != Invert });
    }
}

TPositionsArray TKavelo::CombineSymmetries(
    const TPositionsArray& Groups, const TPositionsArray& Added)
{
    if (Groups.empty())
        return Added;
    if (Added.empty())
        return Groups;

    // First merge: tested against the unchanged input groups, not the growing result.
    TPositionsArray result = Groups;
    bool r = false;
    for (size_t i = 0; i < Groups.size(); ++i)
        for (const TPositionGroup& a : Added)
            if (GroupsOverlap(Groups[i], a, r))
                MergeGroup(result[i], a, r);

    // Merge passes until the groups are disjoint; a merged group's slot takes the last live one.
    int32_t last = int32_t(result.size()) - 1;
    bool changed;
    do {
        changed = false;
        for (int32_t i = last; i >= 0; --i)
            for (int32_t j = last; j >= i + 1; --j)
                if (GroupsOverlap(result[i], result[j], r)) {
                    MergeGroup(result[i], result[j], r);
                    if (j != last)
                        result[j] = std::move(result[last]);
                    --last;
                    changed = true;
                }
    } while (changed);
    result.resize(last + 1);
    return result;
}

// Counts ordered member pairs (a, b) whose values break the group. Tallying the members by
// (value, flag) gives the same count as visiting every pair, in linear time: a pair breaks the
// group when its flags are equal and its values differ, or its flags differ and its values agree.
int32_t TKavelo::SymmetryViolations(const TPositionsArray& Groups) const
{
    int32_t count = 0;
    for (const TPositionGroup& g : Groups) {
        int32_t tally[3][2] = {};
        for (const TCellPosition& p : g)
            ++tally[GetCell(p.X, p.Y)][p.Inverted];
        for (int32_t flag = 0; flag < 2; ++flag) {
            const int32_t members = tally[0][flag] + tally[1][flag] + tally[2][flag];
            for (int32_t v = 0; v < 3; ++v)
                count += tally[v][flag] * (members - tally[v][flag]) // equal flags, other value
                    + tally[v][flag] * tally[v][1 - flag]; // other flag, same value
        }
    }
    return count;
}
