#include "logic/search/listing.h"

#include <algorithm>
#include <cstring>

// Eight cells at a time: a listing that remembers takes the ones of every entry.
void CellsHolding(const std::vector<trilean>& Cells, trilean Value, uint64_t* Bits)
{
    constexpr uint64_t Low = 0x0101010101010101; // the low bit of every byte
    const size_t n = Cells.size();
    for (size_t first = 0; first < n; first += 64) {
        const size_t count = std::min<size_t>(64, n - first);
        uint64_t word = 0;
        for (size_t k = 0; k < count; k += 8) {
            uint64_t bytes = 0;
            std::memcpy(&bytes, &Cells[first + k], std::min<size_t>(8, count - k));
            // Values are 0 ... 2, so a byte differs from Value where its low two bits do.
            const uint64_t differ = bytes ^ (Low * Value);
            const uint64_t same = ((differ | differ >> 1) & Low) ^ Low;
            word |= (same * 0x0102040810204080) >> 56 << k; // byte j to bit j
        }
        Bits[first / 64] = count == 64 ? word : word & ((uint64_t(1) << count) - 1);
    }
}

void TListing::Start(TSolutionList& Held, size_t CellWords)
{
    FHeld = &Held;
    FListed = Held.size();
    FFirstListed = Held.size();
    FCellWords = CellWords;
    // Address space only: pages are taken as they are written, and nothing is copied to grow.
    FEntryOnes.reserve(size_t(SolutionListLimit) * CellWords);
}

uint64_t* TListing::NewEntryOnes()
{
    const size_t first = FEntryOnes.size();
    FEntryOnes.resize(first + FCellWords);
    return &FEntryOnes[first];
}

uint64_t* TListing::KeepOnes(const std::vector<trilean>& Cells)
{
    uint64_t* const ones = NewEntryOnes();
    CellsHolding(Cells, tri1, ones);
    return ones;
}

void TListing::MarkAgain(size_t From, size_t To, size_t Was, size_t Start)
{
    for (size_t m = From; m < To; ++m) {
        const TMark mark = FMarks[m];
        FMarks.push_back({ mark.Start - Was + Start, mark.End - Was + Start, mark.Cell });
    }
}

void TListing::SortMarks()
{
    std::sort(FMarks.begin(), FMarks.end(), [](const TMark& a, const TMark& b) {
        return a.Start != b.Start ? a.Start < b.Start : a.End > b.End;
    });
}
