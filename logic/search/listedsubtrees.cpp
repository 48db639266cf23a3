#include "logic/search/listedsubtrees.h"

#include "logic/grid/bitgrid.h"

#include <algorithm>
#include <bit>

namespace {

// The most memory a listing keeps the states of its finished subtrees in.
constexpr size_t SubtreeMemoryBytes = size_t(64) << 20;
// Where the memories of subtrees start: a listing up to its limit keeps tens of thousands.
constexpr size_t SubtreeStartSlots = size_t(1) << 16;

// The reserve for the kept filled cells, one per thread and kept between its searches: a batch
// on many threads would otherwise map and unmap it for every puzzle, and each unmapping
// interrupts every core that runs one of the batch's threads.
std::vector<uint64_t>& ThreadsFilledReserve()
{
    thread_local std::vector<uint64_t> Reserve;
    return Reserve;
}

} // namespace

TListedSubtrees::~TListedSubtrees()
{
    if (FListedFilled.capacity() > ThreadsFilledReserve().capacity()) {
        FListedFilled.clear();
        FListedFilled.swap(ThreadsFilledReserve());
    }
}

void TListedSubtrees::Start(const TKavelo& Root)
{
    FHash.emplace(Root.FBlockSize);
    FSubtrees.emplace(1, SubtreeMemoryBytes, SubtreeStartSlots);
    FSolved.emplace(1, SubtreeMemoryBytes, SubtreeStartSlots);
    FCellWords = Root.ValueWords();
    FGained.assign(3 * size_t(Root.Side()), 0);
    // Address space only: pages are taken as they are written, and nothing is copied to grow.
    if (FListedFilled.capacity() == 0)
        FListedFilled.swap(ThreadsFilledReserve());
    FListedFilled.reserve(SubtreeMemoryBytes / sizeof(uint64_t));
}

uint64_t TListedSubtrees::StateOf(
    const TKavelo& Node, int32_t Depth, int32_t Changed, const std::vector<int32_t>& Filled)
{
    const size_t depth = size_t(Depth);
    if (FCellHash.size() <= depth) {
        FCellHash.resize(depth + 1);
        FOnesHash.resize(depth + 1);
        FFilledCells.resize((depth + 1) * FCellWords);
    }
    uint64_t& cells = FCellHash[depth];
    uint64_t& ones = FOnesHash[depth];
    uint64_t* const filled = &FFilledCells[depth * FCellWords];
    if (Changed < 0) {
        cells = FHash->FilledCells(Node);
        ones = FHash->Ones(Node);
        CellsHolding(Node.FCells, triUnset, filled);
        for (size_t i = 0; i < Node.FCells.size(); ++i)
            filled[i / 64] ^= uint64_t(1) << (i % 64);
    } else {
        std::copy_n(filled - FCellWords, FCellWords, filled);
        cells = FCellHash[depth - 1] ^ FHash->Cell(Changed);
        filled[size_t(Changed) / 64] |= uint64_t(1) << (Changed % 64);
        for (const int32_t i : Filled) {
            cells ^= FHash->Cell(i);
            filled[size_t(i) / 64] |= uint64_t(1) << (i % 64);
        }
        ones = FOnesHash[depth - 1] ^ OnesGained(Node, Changed, Filled);
    }
    return cells ^ ones ^ FHash->DepthBits(Depth & 7);
}

// How the ones part of the hash changed from the parent to Node: only the units of the cells
// filled since, Changed and those in Filled, can hold more ones.
uint64_t TListedSubtrees::OnesGained(
    const TKavelo& Node, int32_t Changed, const std::vector<int32_t>& Filled)
{
    const int32_t side = Node.Side();
    const auto gain = [&](int32_t Cell) {
        if (Node.FCells[size_t(Cell)] != tri1)
            return;
        const int32_t x = Cell / side, y = Cell % side;
        for (const int32_t unit :
            { FHash->RowUnit(y), FHash->ColumnUnit(x), FHash->BlockUnit(x, y) })
            if (FGained[size_t(unit)]++ == 0)
                FGaining.push_back(unit);
    };
    gain(Changed);
    for (const int32_t i : Filled)
        gain(i);
    uint64_t change = 0;
    for (const int32_t unit : FGaining) {
        const int32_t now = FHash->UnitCounts(Node, unit)[tri1];
        change ^= FHash->UnitOnes(unit, now - FGained[size_t(unit)]) ^ FHash->UnitOnes(unit, now);
        FGained[size_t(unit)] = 0;
    }
    FGaining.clear();
    return change;
}

// Whether Node is in the state of the node whose subtree FListings[Index] lists: the same depth
// bits and empty cells, and elsewhere the ones that the subtree's first entry holds. Node's
// filled cells are those StateOf kept for Depth.
bool TListedSubtrees::SameState(
    const TKavelo& Node, int32_t Depth, size_t Index, const TListing& Listing, bool AnyDepth)
{
    const TListed& listed = FListings[Index];
    if (!AnyDepth && (Depth & 7) != listed.DepthBits)
        return false;
    const uint64_t* earlier = &FListedFilled[listed.FilledAt];
    if (!std::equal(earlier, earlier + FCellWords, &FFilledCells[size_t(Depth) * FCellWords]))
        return false;
    const uint64_t* ones = Listing.EntryOnes(listed.Start);
    const TStateHash& hash = *FHash;
    const int32_t side = Node.Side();
    FTallies.assign(3 * size_t(side), 0); // rows, columns, blocks
    int32_t* const tallies = FTallies.data();
    // Column by column, at most 64 cells at a time; only the filled cells holding a one are
    // visited.
    for (int32_t x = 0; x < side; ++x) {
        const int32_t band = hash.BandUnit(x);
        for (int32_t top = 0; top < side; top += 64) {
            const int32_t count = std::min(64, side - top);
            const size_t first = size_t(x) * size_t(side) + size_t(top);
            uint64_t held
                = TBitGrid::Bits(ones, first, count) & TBitGrid::Bits(earlier, first, count);
            tallies[hash.ColumnUnit(x)] += std::popcount(held);
            for (; held != 0; held &= held - 1) {
                const int32_t y = top + std::countr_zero(held);
                ++tallies[hash.RowUnit(y)];
                ++tallies[band + hash.BlockInBand(y)];
            }
        }
    }
    for (int32_t u = 0; u < side; ++u)
        if (tallies[hash.RowUnit(u)] != Node.FRowCounts[size_t(u)][tri1]
            || tallies[hash.ColumnUnit(u)] != Node.FColCounts[size_t(u)][tri1]
            || tallies[2 * side + u] != Node.FBlockCounts[size_t(u)][tri1])
            return false;
    return true;
}

const TListedSubtrees::TListed* TListedSubtrees::ListedBefore(
    const TKavelo& Node, int32_t Depth, uint64_t State, const TListing& Listing)
{
    uint64_t index = 0;
    if (FSubtrees->Find(&State, index)
        && Listing.Listed() + size_t(FListings[index].Count) <= size_t(SolutionListLimit)
        && SameState(Node, Depth, index, Listing))
        return &FListings[index];
    return nullptr;
}

void TListedSubtrees::MayRecall(
    const TKavelo& Node, int32_t Depth, uint64_t State, const TListing& Listing)
{
    uint64_t index = 0;
    const uint64_t depthless = State ^ FHash->DepthBits(Depth & 7);
    if (FRecalledFrom >= 0 || !FSolved->Find(&depthless, index)
        || !SameState(Node, Depth, index, Listing, true))
        return;
    FRecalledFrom = Depth;
    if (FRecalled.size() <= size_t(Depth) + 1)
        FRecalled.resize(size_t(Depth) + 2);
    std::vector<uint32_t>& recalled = FRecalled[size_t(Depth)];
    recalled.clear();
    for (int32_t k = 0; k < FListings[index].Count; ++k)
        recalled.push_back(uint32_t(FListings[index].Start - Listing.FirstListed() + size_t(k)));
}

bool TListedSubtrees::RecalledAlive(int32_t Cell, int32_t V, int32_t Depth, const TListing& Listing)
{
    if (FRecalled.size() <= size_t(Depth) + 1)
        FRecalled.resize(size_t(Depth) + 2);
    std::vector<uint32_t>& below = FRecalled[size_t(Depth) + 1];
    below.clear();
    const size_t word = size_t(Cell) / 64;
    const uint32_t bit = uint32_t(Cell) % 64;
    for (const uint32_t k : FRecalled[size_t(Depth)])
        if (int32_t(Listing.EntryOnes(Listing.FirstListed() + k)[word] >> bit & 1) == V)
            below.push_back(k);
    return !below.empty();
}

void TListedSubtrees::BeginListing(int32_t Depth, const TListing& Listing)
{
    const bool room = (FListedFilled.size() + FCellWords) * sizeof(uint64_t) <= SubtreeMemoryBytes;
    FOpen.push_back({ Listing.Listed(), 0, Listing.MarkCount(), 0,
        room ? FListedFilled.size() : TListed::NotKept, Depth & 7 });
    if (!room)
        return;
    const auto filled = FFilledCells.begin() + ptrdiff_t(size_t(Depth) * FCellWords);
    FListedFilled.insert(FListedFilled.end(), filled, filled + ptrdiff_t(FCellWords));
}

void TListedSubtrees::EndListing(
    uint64_t State, int32_t Depth, int32_t Result, bool Remembering, const TListing& Listing)
{
    TListed listed = FOpen.back();
    FOpen.pop_back();
    if (FRecalledFrom == Depth)
        FRecalledFrom = -1;
    if (listed.FilledAt == TListed::NotKept)
        return;
    if (Result > 0 && Remembering) {
        listed.Count = Result;
        listed.MarksTo = Listing.MarkCount();
        FSubtrees->Keep(&State, FListings.size());
        // Below the limit now, so none of its nodes gave up at it.
        if (!Listing.LimitReached()) {
            const uint64_t depthless = State ^ FHash->DepthBits(Depth & 7);
            FSolved->Keep(&depthless, FListings.size());
        }
        FListings.push_back(listed);
    } else if (Result == 0)
        FListedFilled.resize(FListedFilled.size() - FCellWords);
}

std::unique_ptr<TKavelo> TListedSubtrees::EntryAgain(const TKavelo& Node, const TKavelo& Old)
{
    std::unique_ptr<TKavelo> entry = Node.Clone();
    for (size_t i = 0; i < Node.FCells.size(); ++i)
        if (Node.FCells[i] == triUnset) {
            entry->FCells[i] = Old.FCells[i];
            entry->FMethods[i] = Old.FMethods[i];
            entry->FSteps[i] = Old.FSteps[i];
        }
    entry->FRowCounts = Old.FRowCounts;
    entry->FColCounts = Old.FColCounts;
    entry->FBlockCounts = Old.FBlockCounts;
    entry->FStepCounter = Old.FStepCounter;
    entry->FChanged = Old.FChanged;
    return entry;
}

void TListedSubtrees::TakeNodeOnes(const TKavelo& Node)
{
    FNodeOnes.resize(FCellWords);
    CellsHolding(Node.FCells, tri1, FNodeOnes.data());
}

const uint64_t* TListedSubtrees::OnesAgain(
    int32_t Depth, size_t From, uint64_t* Ones, const TListing& Listing) const
{
    const uint64_t* earlier = Listing.EntryOnes(From);
    const uint64_t* filled = &FFilledCells[size_t(Depth) * FCellWords];
    for (size_t w = 0; w < FCellWords; ++w)
        Ones[w] = (earlier[w] & ~filled[w]) | FNodeOnes[w];
    return Ones;
}
