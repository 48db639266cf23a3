#include "logic/search/settling.h"

namespace {

// Passes on a request to stop, but no reports: a check inside a listing must not move the
// listing's progress.
class TQuietProgress final : public TProgress {
public:
    explicit TQuietProgress(TProgress* Outer)
        : FOuter(Outer)
    {
    }
    bool Cancelled() override { return FOuter && FOuter->Cancelled(); }
    void Report(int64_t, int64_t, const std::string&) override { }

private:
    TProgress* FOuter;
};

} // namespace

void TSettling::List(std::unique_ptr<TKavelo> Entry, int32_t RootDepth, int32_t Depth,
    TListing& Listing, bool AgainAfter)
{
    for (int32_t d = RootDepth; d < Depth; ++d)
        if (const TBranch& b = FBranches[size_t(d)]; b.InFirst && b.SecondAlive == 0)
            Entry->FMethods[size_t(b.Cell)] = smBacktracking1;
    if (FFinal)
        return FSink(std::move(Entry));
    Listing.Held().push_back(std::move(Entry));
    if (!AgainAfter)
        MaySettle(RootDepth, Depth, Listing);
}

void TSettling::MaySettle(int32_t RootDepth, int32_t Depth, TListing& Listing)
{
    if (FCount && FCount->Running() && (FCount->Done() || Listing.HeldCount() >= FWaitAt))
        Settle(RootDepth, Depth, Listing);
}

// Takes the count. Below the limit, the branches on the way to the entry at Depth learn whether
// their second values have solutions, the held entries take their marks and go to the sink, and
// from now on every entry does so when listed. A count that failed (out of memory, say) only
// leaves the entries waiting for the end.
void TSettling::Settle(int32_t RootDepth, int32_t Depth, TListing& Listing)
{
    uint64_t count = 0;
    try {
        count = FCount->Take();
    } catch (const std::exception&) {
        return;
    }
    if (count >= uint64_t(SolutionListLimit))
        return;
    TQuietProgress quiet(FProgress);
    TSolutionList& held = Listing.Held();
    for (int32_t d = RootDepth; d < Depth; ++d) {
        TBranch& b = FBranches[size_t(d)];
        if (!b.InFirst)
            continue;
        TBitGrid probe(b.Node->FBlockSize, &quiet);
        probe.Load(*b.Node);
        const int32_t side = b.Node->Side();
        probe.Place(b.Cell / side, b.Cell % side, ValueIndex(b.Second));
        b.SecondAlive = probe.Completable();
        b.Stashed = false;
        if (!b.SecondAlive)
            for (size_t k = b.Start; k < held.size(); ++k)
                held[k]->FMethods[size_t(b.Cell)] = smBacktracking1;
    }
    HandOver(Listing);
    Listing.ForgetMarks();
    FFinal = true;
}

void TSettling::EnterBranch(const TKavelo& Node, int32_t Depth, int32_t X, int32_t Y,
    trilean Second, const TListing& Listing, TGridFollower& Follower)
{
    if (size_t(Depth) >= FBranches.size())
        FBranches.resize(size_t(Depth) + 1);
    TBranch& b = FBranches[size_t(Depth)];
    b.Node = &Node;
    b.Cell = Node.Index(X, Y);
    b.Second = Second;
    b.Start = Listing.HeldCount();
    b.InFirst = true;
    b.Stashed = false;
    if (!FFinal || Follower.Witnessed(X, Y, ValueIndex(Second), Depth)) {
        b.SecondAlive = FFinal ? 1 : -1; // alive by the witness, or not known yet
        return;
    }
    const size_t trail = Follower.TrailLength();
    b.SecondAlive = Follower.Vet(X, Y, ValueIndex(Second), Depth, !Listing.LimitReached(), {});
    b.Stashed = b.SecondAlive;
    if (b.Stashed)
        b.Witness = Follower.Witness(Depth + 1);
    Follower.Undo(trail);
}

bool TSettling::VetSecond(int32_t X, int32_t Y, int32_t V, int32_t Depth, const TListing& Listing,
    TGridFollower& Follower)
{
    const TBranch& b = FBranches[size_t(Depth)];
    if (b.SecondAlive < 0 || (b.SecondAlive && !b.Stashed))
        return Follower.Vet(X, Y, V, Depth, !Listing.LimitReached(), {});
    if (!b.SecondAlive)
        return false;
    Follower.PlaceWitnessed(X, Y, V, Depth, b.Witness);
    return true;
}

void TSettling::SecondFailed(int32_t Depth) const
{
    if (FBranches[size_t(Depth)].SecondAlive == 1 && FFinal)
        throw EAssertionFailed("Vorab geprüfter Wert ohne Lösung");
}

void TSettling::HandOver(TListing& Listing)
{
    TSolutionList& held = Listing.Held();
    Listing.ApplyMarks([&](size_t k) { FSink(std::move(held[k])); });
    held.clear();
}
