/*
 * Checks the cell groups that describe a grid's symmetries. The four builders pair cells along one
 * axis, CombineSymmetries merges such lists into larger groups through shared cells, and
 * SymmetryViolations counts where a grid departs from them. The Axes table ties a builder to a
 * separately written mirror formula, so the property tests can run the same checks over the axes,
 * while ExpectPartition and Membership examine the resulting groups. An Inverted flag has meaning
 * only relative to the other members: cells with differing flags must hold opposite values.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using TBuilder = TPositionsArray (TKavelo::*)(bool) const;

// Builder is a member function pointer, so it needs a puzzle to be called on. Mirror gives
// coordinates only and leaves the flag at its default; the tests check the flag separately.
struct TAxis {
    const char* Name;
    TBuilder Builder;
    // The cell the axis pairs (X, Y) with, on a grid of the given side.
    TCellPosition (*Mirror)(int32_t Side, int32_t X, int32_t Y);
};

// In the order the creation command combines them.
const TAxis Axes[] = {
    { "horizontal", &TKavelo::HorizontalSymmetry,
        [](int32_t S, int32_t X, int32_t Y) {
            return TCellPosition { S - 1 - X, Y };
        } },
    { "subhorizontal", &TKavelo::SubHorizontalSymmetry,
        [](int32_t S, int32_t X, int32_t Y) {
            // Mirrors within each half of the grid: on side 16, X = 0 goes to 8 - 1 - 0 = 7 and X
            // = 8 goes to 24 - 1 - 8 = 15.
            return TCellPosition { X < S / 2 ? S / 2 - 1 - X : 3 * S / 2 - 1 - X, Y };
        } },
    { "vertical", &TKavelo::VerticalSymmetry,
        [](int32_t S, int32_t X, int32_t Y) {
            return TCellPosition { X, S - 1 - Y };
        } },
    { "subvertical", &TKavelo::SubVerticalSymmetry,
        [](int32_t S, int32_t X, int32_t Y) {
            return TCellPosition { X, Y < S / 2 ? S / 2 - 1 - Y : 3 * S / 2 - 1 - Y };
        } },
};

TPositionGroup G(std::initializer_list<TCellPosition> Members) { return Members; }

// Every cell exactly once; a group's first member is not inverted.
void ExpectPartition(const TPositionsArray& Groups, int32_t Side)
{
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const TPositionGroup& g : Groups) {
        // The assertion must come before g[0], which an empty group does not have. It leaves only
        // this helper; the calling test goes on.
        ASSERT_FALSE(g.empty());
        EXPECT_FALSE(g[0].Inverted);
        for (const TCellPosition& p : g)
            EXPECT_TRUE(seen.insert({ p.X, p.Y }).second) << p.X << "," << p.Y;
    }
    EXPECT_EQ(int32_t(seen.size()), Side * Side);
}

// Group number and flag of every cell.
std::map<std::pair<int32_t, int32_t>, std::pair<size_t, bool>> Membership(
    const TPositionsArray& Groups)
{
    // A cell that occurred twice would keep just its last entry, so ExpectPartition is run on the
    // groups beforehand.
    std::map<std::pair<int32_t, int32_t>, std::pair<size_t, bool>> where;
    for (size_t i = 0; i < Groups.size(); ++i)
        for (const TCellPosition& p : Groups[i])
            where[{ p.X, p.Y }] = { i, p.Inverted };
    return where;
}

} // namespace

TEST(Symmetry, BuildersGiveTheWorkedGroups)
{
    struct TCase {
        int32_t N;
        int32_t Axis;
        bool Inverted;
        size_t Index;
        TPositionGroup Expected;
    };
    // The index counts through the lower member of the pairs. For the horizontal axes it is column
    // rank times side plus Y, for the vertical ones row rank times side plus X. With N = 6 the
    // subhorizontal lower columns are 0 to 8 and 18 to 26, so index 17 * 36 + 5 means rank 17,
    // which is column 26, and Y = 5; the mirror column is 54 - 1 - 26 = 27.
    const TCase cases[] = {
        { 4, 0, true, 0, G({ { 0, 0, false }, { 15, 0, true } }) },
        { 4, 0, true, 17, G({ { 1, 1, false }, { 14, 1, true } }) },
        { 4, 0, false, 1, G({ { 0, 1 }, { 15, 1 } }) },
        { 4, 0, false, 16, G({ { 1, 0 }, { 14, 0 } }) },
        { 4, 2, false, 0, G({ { 0, 0 }, { 0, 15 } }) },
        { 4, 2, false, 1, G({ { 1, 0 }, { 1, 15 } }) },
        { 4, 2, false, 16, G({ { 0, 1 }, { 0, 14 } }) },
        { 4, 1, false, 0, G({ { 0, 0 }, { 7, 0 } }) },
        { 4, 1, false, 64, G({ { 8, 0 }, { 15, 0 } }) },
        { 4, 3, false, 0, G({ { 0, 0 }, { 0, 7 } }) },
        { 4, 3, true, 64, G({ { 0, 8, false }, { 0, 15, true } }) },
        { 2, 1, false, 0, G({ { 0, 0 }, { 1, 0 } }) },
        { 2, 1, false, 4, G({ { 2, 0 }, { 3, 0 } }) },
        { 2, 3, false, 5, G({ { 1, 2 }, { 1, 3 } }) },
        { 6, 1, false, 8 * 36, G({ { 8, 0 }, { 9, 0 } }) },
        { 6, 1, false, 9 * 36, G({ { 18, 0 }, { 35, 0 } }) },
        { 6, 1, false, 17 * 36 + 5, G({ { 26, 5 }, { 27, 5 } }) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(Axes[c.Axis].Name) + " N=" + std::to_string(c.N) + " group "
            + std::to_string(c.Index));
        const TPositionsArray groups
            = (TKavelo::Create(c.N).get()->*Axes[c.Axis].Builder)(c.Inverted);
        ASSERT_LT(c.Index, groups.size());
        EXPECT_EQ(groups[c.Index], c.Expected);
    }
}

TEST(Symmetry, EveryBuilderPairsEachCellWithItsMirror)
{
    for (const int32_t N : { 2, 4, 6 })
        for (const TAxis& axis : Axes)
            for (const bool inverted : { false, true }) {
                SCOPED_TRACE(std::string(axis.Name) + " N=" + std::to_string(N));
                const int32_t side = N * N;
                const TPositionsArray groups = (TKavelo::Create(N).get()->*axis.Builder)(inverted);
                // An even side has no cell that is its own mirror, so there are half as many pairs
                // as cells: 256 / 2 = 128 for N = 4.
                ASSERT_EQ(int32_t(groups.size()), side * side / 2);
                ExpectPartition(groups, side);
                for (const TPositionGroup& g : groups) {
                    ASSERT_EQ(g.size(), 2u);
                    EXPECT_EQ(g[1].Inverted, inverted);
                    const TCellPosition m = axis.Mirror(side, g[0].X, g[0].Y);
                    EXPECT_EQ(std::make_pair(m.X, m.Y), std::make_pair(g[1].X, g[1].Y));
                }
            }
}

TEST(Symmetry, BuildersRefuseOddBlockSizes)
{
    // An odd side has a middle column and row that mirror onto themselves: N = 3 gives side 9,
    // where X = 4 goes to 9 - 1 - 4 = 4.
    for (const int32_t N : { 1, 3, 5 })
        for (const TAxis& axis : Axes) {
            SCOPED_TRACE(std::string(axis.Name) + " N=" + std::to_string(N));
            const auto p = TKavelo::Create(N);
            try {
                (p.get()->*axis.Builder)(false);
                ADD_FAILURE() << "no error";
            } catch (const EKaveloError& e) {
                EXPECT_NE(std::string(e.what()).find("Blockgröße " + std::to_string(N)),
                    std::string::npos)
                    << e.what();
            }
        }
}

TEST(Symmetry, CombineSymmetriesWorkedExamples)
{
    const auto p16 = TKavelo::Create(4);
    const TPositionsArray hv
        = TKavelo::CombineSymmetries(p16->HorizontalSymmetry(false), p16->VerticalSymmetry(true));
    // The 128 horizontal pairs join two by two to 64 groups of four. The cells (0, 15) and (15,
    // 15) enter through the inverted vertical axis, hence their flags.
    ASSERT_EQ(hv.size(), 64u);
    EXPECT_EQ(hv[0], G({ { 0, 0, false }, { 15, 0, false }, { 0, 15, true }, { 15, 15, true } }));

    const auto p4 = TKavelo::Create(2);
    const TPositionsArray hs = TKavelo::CombineSymmetries(
        p4->HorizontalSymmetry(true), p4->SubHorizontalSymmetry(false));
    ASSERT_EQ(hs.size(), 4u);
    for (int32_t y = 0; y < 4; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        // (0, y) pairs with (3, y) inverted. The second axis then ties 1 to 0 and 2 to 3 without
        // inversion, so 1 takes the flag of 0 and 2 that of 3. New cells follow the existing ones
        // in the group.
        EXPECT_EQ(hs[y], G({ { 0, y, false }, { 3, y, true }, { 1, y, false }, { 2, y, true } }));
    }
}

TEST(Symmetry, CombineSymmetriesWithAnEmptySideReturnsTheOther)
{
    const TPositionsArray h = TKavelo::Create(2)->HorizontalSymmetry(true);
    // An empty list acts as the neutral start value, which
    // CombinedAxesPartitionTheGridConsistently relies on when it combines its first axis.
    EXPECT_EQ(TKavelo::CombineSymmetries({}, h), h);
    EXPECT_EQ(TKavelo::CombineSymmetries(h, {}), h);
    EXPECT_TRUE(TKavelo::CombineSymmetries({}, {}).empty());
}

// Every subset of axes in every mix of modes, combined in the creation command's order: each
// axis doubles the group size, the groups partition the grid, and every mirror pair of a chosen
// axis shares a group with flags that differ exactly when that axis inverts.
TEST(Symmetry, CombinedAxesPartitionTheGridConsistently)
{
    for (const int32_t N : { 2, 4 })
        for (int32_t modes = 1; modes < 81;
             ++modes) { // base 3 digit per axis: none, mirrored, inverted
            // The digits of modes are read from the lowest: modes = 5 is 2 + 1 * 3, so the
            // horizontal axis is inverted, the subhorizontal one mirrored, and the vertical ones
            // are unused.
            const int32_t side = N * N;
            const auto p = TKavelo::Create(N);
            TPositionsArray groups;
            int32_t axesUsed = 0;
            std::string trace = "N=" + std::to_string(N);
            for (int32_t a = 0, m = modes; a < 4; ++a, m /= 3)
                if (m % 3 != 0) {
                    groups = TKavelo::CombineSymmetries(
                        groups, (p.get()->*Axes[a].Builder)(m % 3 == 2));
                    ++axesUsed;
                    trace += std::string(" ") + Axes[a].Name + (m % 3 == 2 ? "/inverted" : "");
                }
            SCOPED_TRACE(trace);
            // All four axes give groups of 16, which on the 4 x 4 grid of N = 2 is a single group
            // holding every cell.
            const size_t groupSize = size_t(1) << axesUsed;
            ASSERT_EQ(
                groups.size(), size_t(side * side) / std::min(groupSize, size_t(side * side)));
            for (const TPositionGroup& g : groups)
                ASSERT_EQ(g.size(), std::min(groupSize, size_t(side * side)));
            ExpectPartition(groups, side);
            const auto where = Membership(groups);
            for (int32_t a = 0, m = modes; a < 4; ++a, m /= 3) {
                if (m % 3 == 0)
                    continue;
                for (int32_t X = 0; X < side; ++X)
                    for (int32_t Y = 0; Y < side; ++Y) {
                        const TCellPosition q = Axes[a].Mirror(side, X, Y);
                        const auto [group, flag] = where.at({ X, Y });
                        const auto [mirrorGroup, mirrorFlag] = where.at({ q.X, q.Y });
                        ASSERT_EQ(group, mirrorGroup);
                        ASSERT_EQ(flag != mirrorFlag, m % 3 == 2);
                    }
            }
        }
}

TEST(Symmetry, GroupsOverlapReportsTheRelativeInversion)
{
    bool r = true;
    EXPECT_FALSE(TKavelo::GroupsOverlap(G({ { 0, 0 }, { 1, 0 } }), G({ { 2, 0 }, { 3, 0 } }), r));
    // The shared cell (1, 0) is flagged in the first group and not in the second, so the groups
    // stand inverted to each other.
    EXPECT_TRUE(
        TKavelo::GroupsOverlap(G({ { 0, 0 }, { 1, 0, true } }), G({ { 1, 0 }, { 5, 5 } }), r));
    EXPECT_TRUE(r);
    // Both shared cells carry equal flags on the two sides; their order within the groups does not
    // matter.
    EXPECT_TRUE(TKavelo::GroupsOverlap(
        G({ { 0, 0 }, { 1, 0, true } }), G({ { 1, 0, true }, { 0, 0 } }), r));
    EXPECT_FALSE(r);
}

TEST(Symmetry, GroupsThatTieACellToItsOppositeAreRefused)
{
    // Shared cells (0, 0) and (1, 0): one pair says equal, the other opposite.
    bool r = false;
    try {
        TKavelo::GroupsOverlap(G({ { 0, 0 }, { 1, 0 } }), G({ { 0, 0 }, { 1, 0, true } }), r);
        ADD_FAILURE() << "no error";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Symmetrien unpassend (", 0), 0u) << e.what();
    }
    EXPECT_THROW(TKavelo::CombineSymmetries(
                     { G({ { 0, 0 }, { 1, 0 } }) }, { G({ { 0, 0 }, { 1, 0, true } }) }),
        EAssertionFailed);
}

TEST(Symmetry, MergeGroupAppendsOnlyNewCells)
{
    TPositionGroup dest = G({ { 0, 0 }, { 3, 0, true } });
    // (3, 0) is already present and skipped. With true as last argument the flags are flipped on
    // entry: (0, 3) comes in as true and (3, 3) as false. The second (0, 3) repeats a cell
    // appended in the same call and is dropped.
    TKavelo::MergeGroup(dest, G({ { 3, 0 }, { 0, 3 }, { 3, 3, true }, { 0, 3, true } }), true);
    EXPECT_EQ(dest, G({ { 0, 0 }, { 3, 0, true }, { 0, 3, true }, { 3, 3, false } }));
    TKavelo::MergeGroup(dest, G({ { 1, 1, true } }), false);
    EXPECT_EQ(dest.back(), (TCellPosition { 1, 1, true }));
}

TEST(Symmetry, SymmetryViolationsCountsBrokenOrderedPairs)
{
    const auto p = TKavelo::Create(2);
    const TPositionsArray mirrored = p->HorizontalSymmetry(false);
    const TPositionsArray inverted = p->HorizontalSymmetry(true);
    // Empty cells are equal to each other.
    EXPECT_EQ(p->SymmetryViolations(mirrored), 0);
    // Two empty cells are not opposites, so the 8 inverted pairs all fail, and a pair counts once
    // in each direction.
    EXPECT_EQ(p->SymmetryViolations(inverted), 2 * 8);
    EXPECT_EQ(p->SymmetryViolations({}), 0);

    const auto full = Grid(2, { "0110", "1001", "0110", "1001" });
    EXPECT_EQ(full->SymmetryViolations(mirrored), 0);
    EXPECT_EQ(full->SymmetryViolations(inverted), 2 * 8);
    full->SetCell(0, 0, tri1, smFixed);
    EXPECT_EQ(full->SymmetryViolations(mirrored), 2);
    full->SetCell(1, 1, triUnset, smUnknown); // an empty cell differs from a value
    EXPECT_EQ(full->SymmetryViolations(mirrored), 4);

    // A group of four: one member off breaks three pairs, each counted both ways.
    const TPositionsArray four = { G({ { 0, 0 }, { 1, 0 }, { 2, 0, true }, { 3, 0, true } }) };
    EXPECT_EQ(Grid(2, { "0011" })->SymmetryViolations(four), 0);
    EXPECT_EQ(Grid(2, { "0001" })->SymmetryViolations(four), 6);
    EXPECT_EQ(Grid(2, { "1" })->SymmetryViolations({ G({ { 0, 0 } }) }), 0);
}
