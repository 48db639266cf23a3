// The memory of listed subtrees: a listing node in the state of one whose subtree was listed to
// its end lists the same entries again instead of searching.
#pragma once

#include "logic/grid/statememo.h"
#include "logic/logic.h"
#include "logic/search/listing.h"
#include "logic/search/statehash.h"

#include <cstdint>
#include <optional>
#include <vector>

// What a node's subtree lists depends only on which cells are empty, the ones each unit holds
// and the three low bits of the depth: the rule pass, the status, the branch cell and the value
// tried first read nothing else, and as every step fills an empty cell, the step counter
// follows from the empty cells too. So a node in the same state as one whose subtree was listed
// to its end lists the same solutions again: the earlier entries' values, methods and steps in
// its empty cells, its own elsewhere, and the earlier marks made within them. This holds while
// the limit stays out of reach, so a subtree is taken again only when all its entries fit below
// the limit; as the list only grows, no subtree kept before then met the limit either. A
// listing remembers while it holds its entries, as the earlier entries must still be there: a
// listing for a sink stops when it settles.
//
// A subtree listed to its end below the limit holds every solution of its state, in any depth's
// order. Below a node in such a state, seen at other depth bits, the values with a solution are
// those that some of these solutions hold: the node's solutions are recalled, and no value
// needs the grid.
//
// A 64-bit hash, updated from the parent with the cells each rule pass fills and the units they
// gave ones, finds the earlier node; its filled cells, kept as bits and compared word by word,
// and its first entry's ones confirm the state, so a collision costs only a miss.
class TListedSubtrees {
public:
    // A subtree listed to its end: entries [Start, Start + Count) and the marks made within it.
    struct TListed {
        size_t Start;
        int32_t Count;
        size_t MarksFrom, MarksTo;
        size_t FilledAt; // the node's filled cells: FListedFilled[FilledAt, ... + CellWords)
        static constexpr size_t NotKept = SIZE_MAX; // for FilledAt: no room was left
        int32_t DepthBits;
    };

    TListedSubtrees() = default;
    TListedSubtrees(const TListedSubtrees&) = delete;
    TListedSubtrees& operator=(const TListedSubtrees&) = delete;
    ~TListedSubtrees(); // hands the reserve of filled cells back to its thread

    void Start(const TKavelo& Root);

    // The hash of the node's state at Depth after its rule pass, which filled Changed (-1 at
    // the search's root) and the cells in Filled. Its filled cells, and their parts of the
    // hash, are kept for its children.
    uint64_t StateOf(
        const TKavelo& Node, int32_t Depth, int32_t Changed, const std::vector<int32_t>& Filled);
    // Before the node at Depth (not the root) in state State branches: the subtree listed before
    // in the same state, when all its entries fit below the limit; else none.
    const TListed* ListedBefore(
        const TKavelo& Node, int32_t Depth, uint64_t State, const TListing& Listing);

    // Before the node at Depth branches, outside a subtree whose solutions are recalled: whether
    // a node in its state, at any depth bits, listed them all before; then they are recalled.
    void MayRecall(const TKavelo& Node, int32_t Depth, uint64_t State, const TListing& Listing);
    bool Recalls(int32_t Depth) const { return FRecalledFrom >= 0 && Depth >= FRecalledFrom; }
    // Whether value index V at Cell has a solution below the node at Depth, whose solutions are
    // recalled; those that hold it become the recalled ones of the value's node.
    bool RecalledAlive(int32_t Cell, int32_t V, int32_t Depth, const TListing& Listing);
    // The only solution recalled for the node at Depth, or -1 for none or several.
    int64_t OnlyRecalled(int32_t Depth) const
    {
        const std::vector<uint32_t>& recalled = FRecalled[size_t(Depth)];
        return recalled.size() == 1 ? int64_t(recalled[0]) : -1;
    }

    // Around the branching of a node that ListedBefore did not list. A subtree without a
    // solution keeps nothing within it, so its filled cells are the last ones kept when they are
    // dropped. Once the kept filled cells fill their share of memory, no more subtrees are kept.
    void BeginListing(int32_t Depth, const TListing& Listing);
    void EndListing(
        uint64_t State, int32_t Depth, int32_t Result, bool Remembering, const TListing& Listing);

    // Node with the values, methods and steps of the held entry Old in its empty cells. The
    // same empty cells mean the same number of steps since the root, so the steps carry over.
    static std::unique_ptr<TKavelo> EntryAgain(const TKavelo& Node, const TKavelo& Old);
    // Takes Node's ones, for OnesAgain.
    void TakeNodeOnes(const TKavelo& Node);
    // Puts at Ones the ones of entry From within the empty cells of the node at Depth, whose own
    // were taken last by TakeNodeOnes.
    const uint64_t* OnesAgain(
        int32_t Depth, size_t From, uint64_t* Ones, const TListing& Listing) const;

private:
    std::optional<TStateHash> FHash;
    std::optional<TStateMemo> FSubtrees; // a node's state hash -> index in FListings
    std::optional<TStateMemo> FSolved; // a state's hash without the depth -> index in FListings
    std::vector<TListed> FListings;
    std::vector<TListed> FOpen; // of the nodes on the way that are branching
    int32_t FRecalledFrom = -1; // the depth of the node whose solutions are recalled, if any
    std::vector<std::vector<uint32_t>> FRecalled; // [depth]: the entries agreeing with the way
    size_t FCellWords = 0; // words of a bit per cell (X*side + Y)
    std::vector<uint64_t> FListedFilled; // the filled cells of the nodes of FListings
    std::vector<uint64_t> FCellHash; // [depth]: the hash of the node's filled cells
    std::vector<uint64_t> FOnesHash; // [depth]: the hash of the ones of the node's units
    std::vector<int32_t> FGained, FGaining; // for OnesGained: [unit] ones gained, those units
    std::vector<uint64_t> FFilledCells; // [depth * CellWords + w]: the node's filled cells
    std::vector<int32_t> FTallies; // for SameState: the ones it counts per unit
    std::vector<uint64_t> FNodeOnes; // the ones of the node listed again

    uint64_t OnesGained(const TKavelo& Node, int32_t Changed, const std::vector<int32_t>& Filled);
    bool SameState(const TKavelo& Node, int32_t Depth, size_t Index, const TListing& Listing,
        bool AnyDepth = false);
};
