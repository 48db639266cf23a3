#include "logic/logic.h"

namespace {

int32_t Filled(const TCountTriple& U) { return U[tri0] + U[tri1]; }

// Trivial rule: a unit that already holds all H of value v and still has an empty cell must
// get the other value in every empty cell.
bool HoldsAllOf(const TCountTriple& U, trilean v, int32_t H)
{
    return U[v] == H && U[OppositeValue[v]] < H;
}

// A source of the combined rule must lack fewer than N values v and still be open. The first
// condition is part of the rule as deduction order relies on it, not only a shortcut.
bool UsableSource(const TCountTriple& S, trilean v, int32_t H, int32_t N)
{
    return S[v] > H - N && Filled(S) < 2 * H;
}

// Combined rule for a source S and a target T that cross in an intersection I with e empty
// cells. I can take at most need(S, v) = H - S[v] further values v, so at least
// e - need(S, v) of its empty cells must take o. When that reaches what T still lacks of o,
// every o of T lies in I and T's empty cells outside I must be v. The first two tests use
// the bounds N and 0 for e, so that e is counted only when it can matter.
// Inlined by force: it runs for every source-target pair at every search node.
template <typename CountEmpty>
[[gnu::always_inline]] inline bool ForcesTarget(const TCountTriple& S, const TCountTriple& T,
    trilean v, int32_t H, int32_t N, CountEmpty countEmpty)
{
    const trilean o = OppositeValue[v];
    const int32_t need = H - S[v];
    if (T[o] + N - need < H || Filled(T) >= 2 * H)
        return false;
    const int32_t e = countEmpty();
    return T[o] + e - need >= H && Filled(T) + e < 2 * H;
}

} // namespace

void TKavelo::SolveLogically()
{
    const int32_t N = FBlockSize;
    const int32_t H = FHalf;
    const int32_t side = Side();
    auto block
        = [&](int32_t bx, int32_t by) -> const TCountTriple& { return FBlockCounts[bx * N + by]; };

    // Trivial pass with value v: columns, then rows, then blocks; every qualifying unit gets o.
    auto trivialPass = [&](trilean v) {
        const trilean o = OppositeValue[v];
        for (int32_t X = 0; X < side; ++X)
            if (HoldsAllOf(FColCounts[X], v, H))
                for (int32_t Y = 0; Y < side; ++Y)
                    SetCellIfUnset(X, Y, o, smLogicTrivial);
        for (int32_t Y = 0; Y < side; ++Y)
            if (HoldsAllOf(FRowCounts[Y], v, H))
                for (int32_t X = 0; X < side; ++X)
                    SetCellIfUnset(X, Y, o, smLogicTrivial);
        for (int32_t bx = 0; bx < N; ++bx)
            for (int32_t by = 0; by < N; ++by)
                if (HoldsAllOf(block(bx, by), v, H))
                    for (int32_t X = bx * N; X < bx * N + N; ++X)
                        for (int32_t Y = by * N; Y < by * N + N; ++Y)
                            SetCellIfUnset(X, Y, o, smLogicTrivial);
    };

    auto emptyInColumn = [&](int32_t X, int32_t Y0) {
        int32_t e = 0;
        for (int32_t Y = Y0; Y < Y0 + N; ++Y)
            e += FCells[Index(X, Y)] == triUnset;
        return e;
    };
    auto emptyInRow = [&](int32_t X0, int32_t Y) {
        int32_t e = 0;
        for (int32_t X = X0; X < X0 + N; ++X)
            e += FCells[Index(X, Y)] == triUnset;
        return e;
    };

    // Combined pass with value v: lines as sources for the blocks they cross, then blocks as
    // sources for the lines that cross them. Fills never touch the source.
    auto combinedPass = [&](trilean v) {
        // Columns into blocks; the block is filled row by row, skipping the column.
        for (int32_t X = 0; X < side; ++X) {
            if (!UsableSource(FColCounts[X], v, H, N))
                continue;
            const int32_t bx = X / N;
            for (int32_t by = 0; by < N; ++by)
                if (ForcesTarget(FColCounts[X], block(bx, by), v, H, N,
                        [&] { return emptyInColumn(X, by * N); }))
                    for (int32_t Y = by * N; Y < by * N + N; ++Y)
                        for (int32_t X2 = bx * N; X2 < bx * N + N; ++X2)
                            if (X2 != X)
                                SetCellIfUnset(X2, Y, v, smLogicCombined);
        }
        // Rows into blocks; the block is filled column by column, skipping the row.
        for (int32_t Y = 0; Y < side; ++Y) {
            if (!UsableSource(FRowCounts[Y], v, H, N))
                continue;
            const int32_t by = Y / N;
            for (int32_t bx = 0; bx < N; ++bx)
                if (ForcesTarget(FRowCounts[Y], block(bx, by), v, H, N,
                        [&] { return emptyInRow(bx * N, Y); }))
                    for (int32_t X = bx * N; X < bx * N + N; ++X)
                        for (int32_t Y2 = by * N; Y2 < by * N + N; ++Y2)
                            if (Y2 != Y)
                                SetCellIfUnset(X, Y2, v, smLogicCombined);
        }
        // Blocks into the columns, then the rows, that cross them; filled outside the block.
        for (int32_t bx = 0; bx < N; ++bx)
            for (int32_t by = 0; by < N; ++by) {
                if (!UsableSource(block(bx, by), v, H, N))
                    continue;
                for (int32_t X = bx * N; X < bx * N + N; ++X)
                    if (ForcesTarget(block(bx, by), FColCounts[X], v, H, N,
                            [&] { return emptyInColumn(X, by * N); }))
                        for (int32_t Y = 0; Y < side; ++Y)
                            if (Y / N != by)
                                SetCellIfUnset(X, Y, v, smLogicCombined);
                for (int32_t Y = by * N; Y < by * N + N; ++Y)
                    if (ForcesTarget(block(bx, by), FRowCounts[Y], v, H, N,
                            [&] { return emptyInRow(bx * N, Y); }))
                        for (int32_t X = 0; X < side; ++X)
                            if (X / N != bx)
                                SetCellIfUnset(X, Y, v, smLogicCombined);
            }
    };

    // The trivial rule runs until its second pass finds nothing, then one combined sweep; a
    // sweep that fills anything starts everything again. Only the second trivial pass of a
    // cycle counts towards restarting, as the first can never enable its own kind again.
    do {
        bool any = false;
        do {
            FChanged = false;
            trivialPass(tri0);
            FChanged = false;
            trivialPass(tri1);
            any = any || FChanged;
        } while (FChanged);
        FChanged = any;
        combinedPass(tri0);
        combinedPass(tri1);
    } while (FChanged);
}
