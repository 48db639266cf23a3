// The rule solver written plainly, one loop per pass: the reference that the library's rule
// solver must match cell for cell, method for method and step for step.
#pragma once

#include "logic/logic.h"

// Alternates the two rules until neither finds anything: the trivial passes repeat until they
// settle, then the combined pass runs once for each value, and a fill there starts a new round.
// Steps are numbered in the order of the fills, so reordering the loops can change the result that
// the tests compare.
inline void ReferenceSolveLogically(TKavelo& P)
{
    const int32_t N = P.FBlockSize;
    const int32_t H = P.FHalf;
    const int32_t side = P.Side();
    const auto filled = [](const TCountTriple& U) { return U[tri0] + U[tri1]; };
    const auto block = [&](int32_t bx, int32_t by) -> const TCountTriple& {
        return P.FBlockCounts[bx * N + by];
    };
    const auto emptyCell = [&](int32_t X, int32_t Y) { return P.GetCell(X, Y) == triUnset; };
    // Exactly H, so an overfull unit does not match; and with H of both values nothing is left to
    // fill.
    const auto holdsAllOf
        = [&](const TCountTriple& U, trilean v) { return U[v] == H && U[OppositeValue[v]] < H; };
    // S must lack fewer than N of v, otherwise its N cells in the intersection could all become v
    // and nothing would be forced. For N = 4 and H = 8 that means at least 5.
    const auto usableSource
        = [&](const TCountTriple& S, trilean v) { return S[v] > H - N && filled(S) < 2 * H; };
    // The six tests in their order; e is the intersection's count of empty cells.
    const auto forces = [&](const TCountTriple& S, const TCountTriple& T, trilean v, auto e) {
        // S can still take need more v, so of the e empty cells in the intersection at least e -
        // need become o. If that brings T to H of o, the empty cells of T outside the intersection
        // must be v. With N = 2, need = 1, T[o] = 1 and e = 2: 1 + 2 - 1 = 2 = H.
        const trilean o = OppositeValue[v];
        const int32_t need = H - S[v];
        // The intersection has at most N empty cells, so this rejects hopeless cases before e has
        // to count them.
        if (T[o] + N - need < H || filled(T) >= 2 * H)
            return false;
        const int32_t empty = e();
        return T[o] + empty - need >= H && filled(T) + empty < 2 * H;
    };
    const auto emptyInColumn = [&](int32_t X, int32_t Y0) {
        int32_t e = 0;
        for (int32_t Y = Y0; Y < Y0 + N; ++Y)
            e += emptyCell(X, Y);
        return e;
    };
    const auto emptyInRow = [&](int32_t X0, int32_t Y) {
        int32_t e = 0;
        for (int32_t X = X0; X < X0 + N; ++X)
            e += emptyCell(X, Y);
        return e;
    };

    // The counts are read live, so a cell filled by the column loop already counts in the row and
    // block loops.
    const auto trivialPass = [&](trilean v) {
        const trilean o = OppositeValue[v];
        for (int32_t X = 0; X < side; ++X)
            if (holdsAllOf(P.FColCounts[X], v))
                for (int32_t Y = 0; Y < side; ++Y)
                    P.SetCellIfUnset(X, Y, o, smLogicTrivial);
        for (int32_t Y = 0; Y < side; ++Y)
            if (holdsAllOf(P.FRowCounts[Y], v))
                for (int32_t X = 0; X < side; ++X)
                    P.SetCellIfUnset(X, Y, o, smLogicTrivial);
        for (int32_t bx = 0; bx < N; ++bx)
            for (int32_t by = 0; by < N; ++by)
                if (holdsAllOf(block(bx, by), v))
                    for (int32_t X = bx * N; X < bx * N + N; ++X)
                        for (int32_t Y = by * N; Y < by * N + N; ++Y)
                            P.SetCellIfUnset(X, Y, o, smLogicTrivial);
    };

    const auto combinedPass = [&](trilean v) {
        for (int32_t X = 0; X < side; ++X) {
            // The cells filled below lie outside the source, so its counts stay valid through the
            // loop over targets.
            if (!usableSource(P.FColCounts[X], v))
                continue;
            const int32_t bx = X / N;
            for (int32_t by = 0; by < N; ++by)
                if (forces(P.FColCounts[X], block(bx, by), v,
                        [&] { return emptyInColumn(X, by * N); }))
                    for (int32_t Y = by * N; Y < by * N + N; ++Y)
                        for (int32_t X2 = bx * N; X2 < bx * N + N; ++X2)
                            if (X2 != X)
                                P.SetCellIfUnset(X2, Y, v, smLogicCombined);
        }
        for (int32_t Y = 0; Y < side; ++Y) {
            if (!usableSource(P.FRowCounts[Y], v))
                continue;
            const int32_t by = Y / N;
            for (int32_t bx = 0; bx < N; ++bx)
                if (forces(
                        P.FRowCounts[Y], block(bx, by), v, [&] { return emptyInRow(bx * N, Y); }))
                    for (int32_t X = bx * N; X < bx * N + N; ++X)
                        for (int32_t Y2 = by * N; Y2 < by * N + N; ++Y2)
                            if (Y2 != Y)
                                P.SetCellIfUnset(X, Y2, v, smLogicCombined);
        }
        for (int32_t bx = 0; bx < N; ++bx)
            for (int32_t by = 0; by < N; ++by) {
                if (!usableSource(block(bx, by), v))
                    continue;
                for (int32_t X = bx * N; X < bx * N + N; ++X)
                    if (forces(block(bx, by), P.FColCounts[X], v,
                            [&] { return emptyInColumn(X, by * N); }))
                        for (int32_t Y = 0; Y < side; ++Y)
                            if (Y / N != by)
                                P.SetCellIfUnset(X, Y, v, smLogicCombined);
                for (int32_t Y = by * N; Y < by * N + N; ++Y)
                    if (forces(block(bx, by), P.FRowCounts[Y], v,
                            [&] { return emptyInRow(bx * N, Y); }))
                        for (int32_t X = 0; X < side; ++X)
                            if (X / N != bx)
                                P.SetCellIfUnset(X, Y, v, smLogicCombined);
            }
    };

    do {
        bool any = false;
        do {
            P.FChanged = false;
            trivialPass(tri0);
            // Only the pass for ones decides on a repeat. The pass for zeros writes ones and so
            // cannot complete another unit's zeros; when no zeros were written after it, running
            // it again would find nothing.
            P.FChanged = false;
            trivialPass(tri1);
            any = any || P.FChanged;
        } while (P.FChanged);
        // Restores whether a pass for ones filled a cell, because the last inner round left the
        // flag false. Another outer round then follows even if combinedPass changes nothing.
        P.FChanged = any;
        combinedPass(tri0);
        combinedPass(tri1);
    } while (P.FChanged);
}
