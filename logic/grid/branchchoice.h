// How the search picks the row and the column it branches on, and the value it tries first,
// shared by the puzzle and the bit grid that plays the search through.
#pragma once

#include "logic/logic.h"

#include <cstdint>

// The value tried I-th (1 or 2) at Depth: tri0 first, or tri1 first when bit 2 of the depth is
// set, so that the value tried first alternates every four levels.
constexpr trilean ValueTried(int32_t Depth, int32_t I)
{
    return Depth & 4 ? OppositeValue[I] : trilean(I);
}

// The index in 0 ... Count-1 that is Open and whose Fill is largest; ties go to the first such
// index, or to the last when PreferLast. -1 when none is open.
template <typename TOpen, typename TFill>
int32_t FullestOpen(int32_t Count, bool PreferLast, TOpen Open, TFill Fill)
{
    int32_t best = -1;
    int32_t bestFill = 0;
    for (int32_t i = 0; i < Count; ++i) {
        if (!Open(i))
            continue;
        const int32_t fill = Fill(i);
        if (best < 0 || fill + int32_t(PreferLast) > bestFill) {
            best = i;
            bestFill = fill;
        }
    }
    return best;
}
