#include "logic/countmemo.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t FirstSlots = 1024;

} // namespace

TCountMemo::TCountMemo(size_t Words, size_t MaxBytes)
    : FWords(Words)
    , FMaxSlots(std::max(FirstSlots, std::bit_floor(MaxBytes / ((Words + 1) * sizeof(uint64_t)))))
{
}

size_t TCountMemo::Home(const uint64_t* Key) const
{
    uint64_t h = 0;
    for (size_t w = 0; w < FWords; ++w)
        h = std::rotl((h ^ Key[w]) * 0x9E3779B97F4A7C15, 29);
    return size_t(h ^ h >> 32) & (FCounts.size() - 1);
}

bool TCountMemo::Find(const uint64_t* Key, uint64_t& Count) const
{
    if (FCounts.empty())
        return false;
    for (size_t slot = Home(Key);; slot = (slot + 1) & (FCounts.size() - 1)) {
        if (FCounts[slot] == Free)
            return false;
        if (std::equal(Key, Key + FWords, KeyAt(slot))) {
            Count = FCounts[slot];
            return true;
        }
    }
}

void TCountMemo::Keep(const uint64_t* Key, uint64_t Count)
{
    if (Count == Free)
        return;
    // At most half full, so that a search for a key not kept soon meets a free slot.
    if (2 * (FUsed + 1) > FCounts.size())
        Resize(FCounts.empty() ? FirstSlots : std::min(2 * FCounts.size(), FMaxSlots));
    if (2 * (FUsed + 1) > FCounts.size())
        Resize(FCounts.size()); // full at its largest: start afresh
    size_t slot = Home(Key);
    while (FCounts[slot] != Free) {
        if (std::equal(Key, Key + FWords, KeyAt(slot)))
            return;
        slot = (slot + 1) & (FCounts.size() - 1);
    }
    std::copy(Key, Key + FWords, KeyAt(slot));
    FCounts[slot] = Count;
    ++FUsed;
}

// Rehashes what is kept into Slots slots; at the same size, forgets everything.
void TCountMemo::Resize(size_t Slots)
{
    std::vector<uint64_t> keys(Slots * FWords);
    std::vector<uint64_t> counts(Slots, Free);
    const bool keep = Slots > FCounts.size();
    std::swap(keys, FKeys);
    std::swap(counts, FCounts);
    FUsed = 0;
    if (!keep)
        return;
    for (size_t slot = 0; slot < counts.size(); ++slot)
        if (counts[slot] != Free)
            Keep(&keys[slot * FWords], counts[slot]);
}
