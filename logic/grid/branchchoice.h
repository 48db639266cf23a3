// How the search picks the row and the column it branches on, shared by the puzzle and the bit
// grid that plays the search through.
#pragma once

#include <cstdint>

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
