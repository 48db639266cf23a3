// The bit grid's count of completions, which keeps the count of every grid it finishes.
#include "logic/grid/bitgrid.h"

#include <algorithm>

// Polls the progress every few thousand nodes, and tells it Found.
inline void TBitGrid::PollCount(uint64_t Found)
{
    if (++FPolls >= NodesPerPoll) {
        FPolls = 0;
        PollCancel(FProgress);
        if (FProgress)
            FProgress->Report(int64_t(std::min<uint64_t>(Found, INT64_MAX)), 0, "Lösungen gezählt");
    }
}

void TBitGrid::Count(uint64_t Limit, uint64_t& Found)
{
    PollCount(Found);
    const size_t trail = TrailLength();
    if (!Propagate())
        ++FCountDeadEnds;
    else if (Full()) {
        if (Found < UINT64_MAX)
            ++Found;
        FCountDeadEnds = 0;
    } else {
        // The key stays on FKeys while the children are counted, each child's above it.
        const size_t key = FKeys.size();
        FKeys.resize(key + KeyWords());
        WriteKey(&FKeys[key]);
        uint64_t known = 0;
        if (FCountMemo.Find(&FKeys[key], known)) {
            Found = Limit - Found > known ? Found + known : Limit;
            if (known > 0)
                FCountDeadEnds = 0;
        } else {
            const uint64_t before = Found;
            int32_t x = 0, y = 0;
            ChooseCell(x, y);
            const size_t branch = TrailLength();
            for (int32_t v = 0; v < 2 && Found < Limit; ++v) {
                Place(x, y, v);
                // A subtree without a solution adds nothing. Once the count keeps meeting
                // contradictions, which hard grids make it do for ever, each value is first put
                // to the existence search and a dead one is passed over.
                if (FCountDeadEnds < CountThrashing || Completable())
                    Count(Limit, Found);
                Undo(branch);
            }
            if (Found < Limit) // counted to the end
                FCountMemo.Keep(&FKeys[key], Found - before);
        }
        FKeys.resize(key);
    }
    Undo(trail);
}

// The state of the grid that its number of completions depends on: per column the filled
// cells, then per unit the ones it holds, a byte each.
void TBitGrid::WriteKey(uint64_t* Key) const
{
    for (int32_t x = 0; x < FSide; ++x)
        Key[x] = FMask[0][Col(x)] | FMask[1][Col(x)];
    uint64_t* const ones = Key + FSide;
    std::fill(ones, Key + KeyWords(), 0);
    for (int32_t u = 0; u < 3 * FSide; ++u)
        ones[u / 8] |= uint64_t(FCount[1][u]) << (u % 8 * 8);
}
