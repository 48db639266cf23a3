// The entries of a listing search: how many it listed, the ones of each while it keeps them, the
// puzzles it holds until they are final, and the marks still to be made in them.
#pragma once

#include "logic/logic.h"
#include "logic/search/gridfollower.h"

#include <cstdint>
#include <vector>

// Marking a branch cell as "only this value" in the solutions of its first value is deferred to
// the end of the search and done entry by entry: marking as the search goes would touch the
// same thousands of listed puzzles once per level, which costs more than the search itself.
class TListing {
public:
    // Entries [Start, End) of the held list get smBacktracking1 at Cell, the index of a branch
    // cell. The ranges are laminar: two are disjoint or one holds the other.
    struct TMark {
        size_t Start, End;
        int32_t Cell;
    };

    // Held holds the entries until they are final; it may hold entries of an earlier search.
    void Start(TSolutionList& Held, size_t CellWords);

    size_t Listed() const { return FListed; } // entries so far, held or handed over
    size_t FirstListed() const { return FFirstListed; } // entries held before the search
    bool LimitReached() const { return FListed >= size_t(SolutionListLimit); }
    TSolutionList& Held() { return *FHeld; }
    size_t HeldCount() const { return FHeld->size(); }

    // Counts one more entry.
    void Count() { ++FListed; }
    // Room for the next entry's ones, CellWords words; KeepOnes puts Cells' ones there.
    uint64_t* NewEntryOnes();
    uint64_t* KeepOnes(const std::vector<trilean>& Cells);
    // The ones of entry Entry (counted from the start of the held list), kept by KeepOnes.
    const uint64_t* EntryOnes(size_t Entry) const
    {
        return &FEntryOnes[(Entry - FFirstListed) * FCellWords];
    }
    // The kept ones of the entries listed from Since on.
    TEntryOnesView OnesSince(size_t Since) const
    {
        return { Since < FListed ? EntryOnes(Since) : nullptr, FCellWords, FListed - Since };
    }

    void Mark(size_t Start, size_t End, int32_t Cell) { FMarks.push_back({ Start, End, Cell }); }
    size_t MarkCount() const { return FMarks.size(); }
    // Marks [From, To) again, moved to start at entry Start instead of entry Was.
    void MarkAgain(size_t From, size_t To, size_t Was, size_t Start);
    void ForgetMarks() { FMarks.clear(); }
    // Marks every held entry; Marked(k) is called once entry k has its marks, while its methods
    // are still in the cache.
    template <typename TMarked = void (*)(size_t)> void ApplyMarks(TMarked Marked = [](size_t) {});

private:
    TSolutionList* FHeld = nullptr;
    size_t FListed = 0;
    size_t FFirstListed = 0;
    size_t FCellWords = 0; // words of a bit per cell (X*side + Y)
    std::vector<uint64_t> FEntryOnes; // [entry * CellWords + w]: the entry's ones
    std::vector<TMark> FMarks;

    void SortMarks();
};

// A bit per cell (bit i % 64 of word i / 64) for the cells that hold Value.
void CellsHolding(const std::vector<trilean>& Cells, trilean Value, uint64_t* Bits);

template <typename TMarked> void TListing::ApplyMarks(TMarked Marked)
{
    SortMarks();
    std::vector<TMark> open; // the ranges holding entry k, innermost last
    size_t next = 0;
    TSolutionList& held = *FHeld;
    for (size_t k = 0; k < held.size(); ++k) {
        while (!open.empty() && open.back().End <= k)
            open.pop_back();
        for (; next < FMarks.size() && FMarks[next].Start == k; ++next)
            open.push_back(FMarks[next]);
        for (const TMark& m : open)
            held[k]->FMethods[size_t(m.Cell)] = smBacktracking1;
        Marked(k);
    }
}
