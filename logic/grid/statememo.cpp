/*
 * Looks keys up by linear probing, ending at the key or the first free slot. Storing allocates the
 * table on first use and doubles it up to a cap, where it is emptied instead, so a miss can also
 * mean forgotten. Slot counts must be powers of two, as masks replace the modulo.
 */
#include "logic/grid/statememo.h"

#include <algorithm>
#include <bit>

// With 3 words a slot takes 32 bytes, so 1000 bytes allow 31 slots, rounded down to 16; a larger
// StartSlots wins.
TStateMemo::TStateMemo(size_t Words, size_t MaxBytes, size_t StartSlots)
    : FWords(Words)
    , FMaxSlots(std::max(StartSlots, std::bit_floor(MaxBytes / ((Words + 1) * sizeof(uint64_t)))))
    , FStartSlots(StartSlots)
{
}

size_t TStateMemo::Home(const uint64_t* Key) const
{
    uint64_t h = 0;
    for (size_t w = 0; w < FWords; ++w)
        h = std::rotl((h ^ Key[w]) * 0x9E3779B97F4A7C15, 29);
    // The mask keeps only low bits, so the high half is folded in first.
    return size_t(h ^ h >> 32) & (FNumbers.size() - 1);
}

bool TStateMemo::Find(const uint64_t* Key, uint64_t& Number) const
{
    if (FNumbers.empty())
        return false;
    for (size_t slot = Home(Key);; slot = (slot + 1) & (FNumbers.size() - 1)) {
        if (FNumbers[slot] == Free)
            return false;
        if (std::equal(Key, Key + FWords, KeyAt(slot))) {
            Number = FNumbers[slot];
            return true;
        }
    }
}

void TStateMemo::Keep(const uint64_t* Key, uint64_t Number)
{
    if (Number == Free)
        return;
    // At most half full, so that a search for a key not kept soon meets a free slot.
    if (2 * (FUsed + 1) > FNumbers.size())
        Resize(FNumbers.empty() ? FStartSlots : std::min(2 * FNumbers.size(), FMaxSlots));
    if (2 * (FUsed + 1) > FNumbers.size())
        Resize(FNumbers.size()); // full at its largest: start afresh
    size_t slot = Home(Key);
    while (FNumbers[slot] != Free) {
        // The number kept first stays.
        if (std::equal(Key, Key + FWords, KeyAt(slot)))
            return;
        slot = (slot + 1) & (FNumbers.size() - 1);
    }
    std::copy(Key, Key + FWords, KeyAt(slot));
    FNumbers[slot] = Number;
    ++FUsed;
}

// Rehashes what is kept into Slots slots; at the same size, forgets everything.
void TStateMemo::Resize(size_t Slots)
{
    std::vector<uint64_t> keys(Slots * FWords);
    std::vector<uint64_t> numbers(Slots, Free);
    const bool keep = Slots > FNumbers.size();
    std::swap(keys, FKeys);
    std::swap(numbers, FNumbers);
    FUsed = 0;
    if (!keep)
        return;
    // Keep does not resize again here: 32 keys from 64 slots fill a quarter of 128.
    for (size_t slot = 0; slot < numbers.size(); ++slot)
        if (numbers[slot] != Free)
            Keep(&keys[slot * FWords], numbers[slot]);
}
