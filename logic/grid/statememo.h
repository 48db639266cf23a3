// Numbers kept for the states a search has finished, so that a state met again is not searched
// again: the count keeps the completions of a grid, the listing where a subtree's entries are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What is below a grid depends only on which cells are empty and on how many ones each unit
// already holds: the values elsewhere do not matter. Two ways into a grid that differ only by
// values swapped within rows, columns and blocks reach the same such state, and in a count or
// a listing they are everywhere. A state is a key of Words 64-bit words; the memory is an open
// hash table that grows up to MaxBytes and starts afresh when it is full there.
class TStateMemo {
public:
    // StartSlots (a power of two) is where it starts growing: a caller that knows it will keep
    // many saves the rehashing on the way there.
    TStateMemo(size_t Words, size_t MaxBytes, size_t StartSlots = 64);

    // The number kept for Key, if any.
    bool Find(const uint64_t* Key, uint64_t& Number) const;
    void Keep(const uint64_t* Key, uint64_t Number);

private:
    static constexpr uint64_t Free = UINT64_MAX; // a number never kept
    const size_t FWords;
    const size_t FMaxSlots;
    const size_t FStartSlots;
    std::vector<uint64_t> FKeys; // [slot * FWords + w]
    std::vector<uint64_t> FNumbers; // [slot]; Free: the slot is free
    size_t FUsed = 0;

    size_t Home(const uint64_t* Key) const; // the first slot to look in
    uint64_t* KeyAt(size_t Slot) { return &FKeys[Slot * FWords]; }
    const uint64_t* KeyAt(size_t Slot) const { return &FKeys[Slot * FWords]; }
    void Resize(size_t Slots);
};
