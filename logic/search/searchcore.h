// The backtracking search: one core for every mode (searchmodes.h), which the entry points of
// operations.cpp and solveone.cpp wrap. Whatever runs at every node is inline here.
#pragma once

#include "logic/grid/branchchoice.h"
#include "logic/logic.h"
#include "logic/search/gridfollower.h"
#include "logic/search/listedsubtrees.h"
#include "logic/search/listing.h"
#include "logic/search/searchmodes.h"
#include "logic/search/settling.h"

#include <memory>
#include <vector>

// Every node runs the rule pass and judges itself; an open node branches on its branch cell, a
// copy per value tried. A listing vets each value on the bit grid that follows it, lists the
// entries of a subtree listed before again, and recalls the solutions of a state listed in
// full (TGridFollower, TListedSubtrees); it keeps its entries in a TListing, and hands them over
// through a TSettling in THandMode.
template <class TMode> class TSearchCore {
public:
    TSearchCore(TMode Mode, TProgress* Progress, TSettling* Settling = nullptr)
        : FMode(Mode)
        , FProgress(Progress)
        , FSettling(Settling)
    {
    }
    // Searches Root at Depth; a listing puts its entries into Held (kept to the end or handed
    // over). Returns the number of solutions, 1 or 0 for TSingleMode.
    int32_t Run(TKavelo& Root, int32_t Depth, TSolutionList* Held);
    // TSingleMode: the solved node the search ended in.
    std::unique_ptr<TKavelo> TakeSolved() { return std::move(FSolved); }

private:
    using TOwner = std::unique_ptr<TKavelo>;

    TMode FMode;
    TProgress* const FProgress;
    TSettling* const FSettling; // THandMode only
    int64_t FFound = 0; // solutions so far, for the progress report
    int32_t FRootDepth = 0;
    bool FListingAgain = false; // within ListAgain
    // Freed after the memories below, as members go in reverse order: a search freed the other
    // way round hands its heap back to the system, and the next one pays to take it again.
    TGridFollower FFollower;
    std::vector<TOwner> FSpare; // [depth]: released nodes, reused as copies
    TOwner FSolved; // TSingleMode
    TListing FListing;
    TListedSubtrees FSubtrees;
    std::vector<int32_t> FFilled; // the cells the last rule pass filled
    // A listing of values: where on the grid's trail the node about to be searched begins, its
    // branch cell first, when the grid holds the node after its rule pass; else NotOnGrid.
    static constexpr size_t NotOnGrid = SIZE_MAX;
    size_t FOnGridFrom = NotOnGrid;
    bool FOnGrid = false; // the grid holds the node as its last rule pass left it

    // Owner holds Node, so that a solved node can move into the list; none at the root. Changed
    // is the cell set since the parent's rule pass, -1 at the root; Witnessed when the parent's
    // witness agrees with it.
    int32_t SearchNode(
        TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t Changed, bool Witnessed);
    TSolveStatus RulePass(TKavelo& Node, int32_t Depth, int32_t Changed, bool Witnessed);
    TSolveStatus TakeGridPass(TKavelo& Node);
    int32_t BranchOn(TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X, int32_t Y);
    int32_t TryValue(TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X, int32_t Y, int32_t I,
        int32_t Before, size_t Listed);
    bool Alive(const TKavelo& Node, int32_t Depth, int32_t X, int32_t Y, int32_t V, bool Second,
        size_t Listed);
    int32_t Descend(TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X, int32_t Y, int32_t I,
        TSolutionMethod Method, bool Witnessed);

    // What the mode keeps of a listing.
    bool LimitReached() const { return TMode::Collects && FListing.LimitReached(); }
    bool Remembering() const
    {
        if constexpr (TMode::Hands)
            return !FSettling->Final();
        return TMode::Collects;
    }
    bool Recalls(int32_t Depth) const
    {
        return TMode::Collects && !TMode::Hands && FSubtrees.Recalls(Depth);
    }
    bool Handing() const { return TMode::Hands && FFollower.Started(); }
    size_t Held() { return TMode::Collects ? FListing.HeldCount() : 0; }

    void ReportSolution();
    void TakeSolution(const TKavelo& Node, TOwner* Owner, int32_t Depth);
    void List(TOwner Entry, int32_t Depth);
    void ListOnes(const uint64_t* Ones);
    int32_t ListAgainIfListedBefore(const TKavelo& Node, int32_t Depth, uint64_t State);
    int32_t ListAgain(const TKavelo& Node, int32_t Depth, const TListedSubtrees::TListed& Earlier);
    int32_t ListTheRecalledOne(const TKavelo& Node, int32_t Depth, int64_t Entry);
    TOwner Copy(const TKavelo& Node, int32_t Depth);
    void Release(TOwner Node, int32_t Depth);
};

template <class TMode>
int32_t TSearchCore<TMode>::Run(TKavelo& Root, int32_t Depth, TSolutionList* Held)
{
    FRootDepth = Depth;
    if constexpr (TMode::Collects) {
        FSubtrees.Start(Root);
        FListing.Start(*Held, Root.ValueWords());
    }
    const int32_t result = SearchNode(Root, Depth, nullptr, -1, false);
    if constexpr (TMode::Hands)
        FSettling->HandOver(FListing);
    else if constexpr (TMode::Collects && !TMode::ValuesOnly)
        FListing.ApplyMarks();
    return result;
}

template <class TMode>
int32_t TSearchCore<TMode>::SearchNode(
    TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t Changed, bool Witnessed)
{
    PollCancel(FProgress);
    switch (RulePass(Node, Depth, Changed, Witnessed)) {
    case ssSolved:
        TakeSolution(Node, Owner, Depth);
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    if (LimitReached())
        return 0;
    // A node in the state of one listed before lists the same again (see TListedSubtrees).
    const bool remembering = Remembering();
    const uint64_t state = remembering ? FSubtrees.StateOf(Node, Depth, Changed, FFilled) : 0;
    if (remembering && Owner) {
        if (const int32_t again = ListAgainIfListedBefore(Node, Depth, state); again > 0)
            return again;
        if constexpr (!TMode::Hands) // a settling listing vets on the grid again
            FSubtrees.MayRecall(Node, Depth, state, FListing);
        FSubtrees.BeginListing(Depth, FListing);
    }
    int32_t X = 0, Y = 0;
    if (TMode::ValuesOnly && FOnGrid)
        FFollower.Grid().BranchCell(Depth & 1, Depth & 2, X, Y);
    else
        Node.BranchCell(Depth, X, Y);
    if constexpr (TMode::Collects)
        if (!Owner && TBitGrid::Fits(Node.FBlockSize) && !FFollower.Start(Node, Depth, FProgress))
            return 0;
    const int64_t only = TMode::ValuesOnly && Recalls(Depth) ? FSubtrees.OnlyRecalled(Depth) : -1;
    const int32_t result
        = only >= 0 ? ListTheRecalledOne(Node, Depth, only) : BranchOn(Node, Depth, Owner, X, Y);
    if (remembering && Owner)
        FSubtrees.EndListing(state, Depth, result, Remembering(), FListing);
    return result;
}

// The rule pass of the node. Below the root the parent was consistent, and the pass after one
// cell stops at the first unit it overfills: when it goes to its end, the node is consistent,
// and solved once full.
template <class TMode>
TSolveStatus TSearchCore<TMode>::RulePass(
    TKavelo& Node, int32_t Depth, int32_t Changed, bool Witnessed)
{
    FOnGrid = TMode::ValuesOnly && FOnGridFrom != NotOnGrid;
    if (Changed < 0) {
        Node.SolveLogically();
        return Node.CountedStatus();
    }
    if (FOnGrid)
        return TakeGridPass(Node);
    const bool whole = Node.SolveLogicallyAfter(Changed / Node.Side(), Changed % Node.Side(),
        Witnessed || Remembering() ? &FFilled : nullptr);
    if (Witnessed)
        FFollower.TakeRulePass(Node, Changed, FFilled, Depth);
    if (!whole)
        return ssWrong;
    return Node.EmptyCount() == 0 ? ssSolved : ssPartly;
}

// The grid reaches the rule pass's cells (the counting rules fill the same in any order), and
// a listing of values reads only the node's values: the node takes the cells the grid placed
// after its branch cell instead of running the rule pass again.
template <class TMode> TSolveStatus TSearchCore<TMode>::TakeGridPass(TKavelo& Node)
{
    const TBitGrid& grid = FFollower.Grid();
    const int32_t side = Node.Side();
    FFilled.clear();
    for (size_t k = FOnGridFrom + 1; k < grid.TrailLength(); ++k) {
        const int32_t entry = grid.TrailEntry(k);
        const int32_t cell = entry >> 1;
        Node.SetCell(cell / side, cell % side, entry & 1 ? tri1 : tri0, smUnknown);
        FFilled.push_back(cell);
    }
    FOnGridFrom = NotOnGrid;
    return grid.Full() ? ssSolved : ssPartly;
}

// Both values of (X, Y) in the order the depth gives, each on a copy of this node. When the
// second value has no solution, the first value's listed solutions get their mark.
template <class TMode>
int32_t TSearchCore<TMode>::BranchOn(
    TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X, int32_t Y)
{
    const size_t start = Held();
    const size_t listed = FListing.Listed(); // the second value's vetting may use the first's
    if (Handing())
        FSettling->EnterBranch(Node, Depth, X, Y, ValueTried(Depth, 2), FListing, FFollower);
    int32_t result = 0;
    for (int32_t i = 1; i <= 2; ++i) {
        if (Handing() && i == 2)
            FSettling->EnterSecond(Depth);
        if (const int32_t r = TryValue(Node, Depth, Owner, X, Y, i, result, listed); r > 0) {
            result += r;
            if constexpr (!TMode::AllSolutions)
                return result;
        } else if (TMode::Collects && Remembering() && start < Held())
            // The first value's solutions were listed before the second value failed.
            FListing.Mark(start, Held(), Node.Index(X, Y));
    }
    return result;
}

// Value I (1 or 2) at (X, Y) of the node; Before is what the values before it found. Values
// without a solution are passed over where the grid follows the search.
template <class TMode>
int32_t TSearchCore<TMode>::TryValue(TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X,
    int32_t Y, int32_t I, int32_t Before, size_t Listed)
{
    const int32_t v = ValueIndex(ValueTried(Depth, I));
    const TSolutionMethod method = I == 2 && Before == 0 ? smBacktracking1 : smBacktracking2;
    if (!TMode::Collects || !FFollower.Started())
        return Descend(Node, Depth, Owner, X, Y, I, method, false);
    const size_t trail = FFollower.TrailLength();
    const bool witnessed = !Recalls(Depth) && FFollower.Witnessed(X, Y, v, Depth);
    if constexpr (TMode::ValuesOnly)
        if (witnessed)
            FFollower.PlaceInWitness(X, Y, v, Depth);
    int32_t r = 0;
    if (witnessed || Alive(Node, Depth, X, Y, v, Handing() && I == 2, Listed)) {
        const int64_t only = TMode::ValuesOnly && Recalls(Depth) && !LimitReached()
            ? FSubtrees.OnlyRecalled(Depth + 1)
            : -1;
        if constexpr (TMode::ValuesOnly)
            if (only < 0 && Recalls(Depth)) // a recalled solution holds the value
                FFollower.PlaceAlive(X, Y, v);
        FOnGridFrom = TMode::ValuesOnly && only < 0 ? trail : NotOnGrid;
        r = only >= 0 ? ListTheRecalledOne(Node, Depth, only)
                      : Descend(Node, Depth, Owner, X, Y, I, method, witnessed);
    }
    FFollower.Undo(trail);
    if (Handing() && I == 2 && r == 0)
        FSettling->SecondFailed(Depth);
    return r;
}

// Whether value index V at (X, Y) may have a solution, as the recalled solutions, the settling
// listing or the grid tell.
template <class TMode>
bool TSearchCore<TMode>::Alive(
    const TKavelo& Node, int32_t Depth, int32_t X, int32_t Y, int32_t V, bool Second, size_t Listed)
{
    if (Recalls(Depth))
        return FSubtrees.RecalledAlive(Node.Index(X, Y), V, Depth, FListing);
    if (Second)
        return FSettling->VetSecond(X, Y, V, Depth, FListing, FFollower);
    return FFollower.Vet(X, Y, V, Depth, !LimitReached(),
        Remembering() ? FListing.OnesSince(Listed) : TEntryOnesView {});
}

// A listing search never looks at a branch node again after its last value, so that value is
// tried on the node itself instead of a copy; the caller's own puzzle is spared.
template <class TMode>
int32_t TSearchCore<TMode>::Descend(TKavelo& Node, int32_t Depth, TOwner* Owner, int32_t X,
    int32_t Y, int32_t I, TSolutionMethod Method, bool Witnessed)
{
    const bool inPlace = TMode::AllSolutions && I == 2 && Owner;
    TOwner child = inPlace ? nullptr : Copy(Node, Depth + 1);
    TKavelo& node = inPlace ? Node : *child;
    node.SetCell(X, Y, ValueTried(Depth, I), Method);
    const int32_t r
        = SearchNode(node, Depth + 1, inPlace ? Owner : &child, Node.Index(X, Y), Witnessed);
    Release(std::move(child), Depth + 1);
    return r;
}

template <class TMode> void TSearchCore<TMode>::ReportSolution()
{
    ++FFound;
    if (FProgress)
        FProgress->Report(FFound, TMode::Collects ? SolutionListLimit : 0, "Lösungen gefunden");
}

// A branch node hands itself over; the caller's own puzzle is never put in a list.
template <class TMode>
void TSearchCore<TMode>::TakeSolution(const TKavelo& Node, TOwner* Owner, int32_t Depth)
{
    ReportSolution();
    if constexpr (TMode::ValuesOnly)
        ListOnes(FListing.KeepOnes(Node.FCells));
    else if constexpr (TMode::Collects)
        List(Owner ? std::move(*Owner) : Node.Clone(), Depth);
    else if constexpr (!TMode::AllSolutions) {
        if (FMode.List)
            FMode.List->push_back(Node.Clone());
        if (Owner)
            FSolved = std::move(*Owner);
    }
}

template <class TMode> void TSearchCore<TMode>::List(TOwner Entry, int32_t Depth)
{
    FListing.Count();
    if (Remembering())
        FListing.KeepOnes(Entry->FCells);
    if constexpr (TMode::Hands)
        FSettling->List(std::move(Entry), FRootDepth, Depth, FListing, FListingAgain);
    else
        FListing.Held().push_back(std::move(Entry));
}

template <class TMode> void TSearchCore<TMode>::ListOnes(const uint64_t* Ones)
{
    FListing.Count();
    if constexpr (TMode::ValuesOnly)
        (*FMode.Values)(Ones);
}

// Before the node at Depth (not the root) in state State branches: the number of entries
// listed again when a node in the same state listed its subtree before, else 0.
template <class TMode>
int32_t TSearchCore<TMode>::ListAgainIfListedBefore(
    const TKavelo& Node, int32_t Depth, uint64_t State)
{
    const TListedSubtrees::TListed* earlier = FSubtrees.ListedBefore(Node, Depth, State, FListing);
    return earlier ? ListAgain(Node, Depth, *earlier) : 0;
}

// Lists the entries of Earlier again under Node. Held entries settle only after all, with their
// marks: settling hands the held entries over, the earlier ones too.
template <class TMode>
int32_t TSearchCore<TMode>::ListAgain(
    const TKavelo& Node, int32_t Depth, const TListedSubtrees::TListed& Earlier)
{
    const size_t start = FListing.Listed();
    FListingAgain = true;
    if constexpr (TMode::ValuesOnly)
        FSubtrees.TakeNodeOnes(Node);
    for (int32_t k = 0; k < Earlier.Count; ++k) {
        const size_t from = Earlier.Start + size_t(k);
        ReportSolution();
        if constexpr (TMode::ValuesOnly)
            ListOnes(FSubtrees.OnesAgain(Depth, from, FListing.NewEntryOnes(), FListing));
        else
            List(TListedSubtrees::EntryAgain(Node, *FListing.Held()[from]), Depth);
    }
    FListing.MarkAgain(Earlier.MarksFrom, Earlier.MarksTo, Earlier.Start, start);
    FListingAgain = false;
    if constexpr (TMode::Hands)
        FSettling->MaySettle(FRootDepth, Depth, FListing);
    return Earlier.Count;
}

// A node with one recalled solution has no other in its subtree, in whatever order the search
// would explore it: a listing of values takes that one without going down. (The way down would
// decide the methods and steps of a whole entry.)
template <class TMode>
int32_t TSearchCore<TMode>::ListTheRecalledOne(const TKavelo& Node, int32_t Depth, int64_t Entry)
{
    FSubtrees.TakeNodeOnes(Node);
    ReportSolution();
    ListOnes(FSubtrees.OnesAgain(
        Depth, FListing.FirstListed() + size_t(Entry), FListing.NewEntryOnes(), FListing));
    return 1;
}

// A copy of Node for depth Depth, in a released node's arrays where there is one. A listing of
// values never reads a node's methods and steps, so it leaves them as they were.
template <class TMode>
std::unique_ptr<TKavelo> TSearchCore<TMode>::Copy(const TKavelo& Node, int32_t Depth)
{
    if (size_t(Depth) < FSpare.size() && FSpare[size_t(Depth)]) {
        TOwner copy = std::move(FSpare[size_t(Depth)]);
        if constexpr (TMode::ValuesOnly)
            copy->CopyValuesFrom(Node);
        else
            copy->CopyFrom(Node);
        return copy;
    }
    return Node.Clone();
}

template <class TMode> void TSearchCore<TMode>::Release(TOwner Node, int32_t Depth)
{
    if (!Node)
        return;
    if (size_t(Depth) >= FSpare.size())
        FSpare.resize(size_t(Depth) + 1);
    FSpare[size_t(Depth)] = std::move(Node);
}
