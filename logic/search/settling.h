// How a listing for a sink hands its entries over once they are final.
#pragma once

#include "logic/logic.h"
#include "logic/search/countbeside.h"
#include "logic/search/gridfollower.h"
#include "logic/search/listing.h"

#include <cstdint>
#include <vector>

// A listing with a sink holds its entries until they are final. An entry's marks are final once
// every branch it lies under knows whether its second value has a solution, and the second
// value of a branch that the limit falls into is explored only by its rule pass. So the entries
// wait for the end, unless the count that runs beside the listing shows that it stays below its
// limit: then the listing settles, each branch vets its second value before its first, and its
// first value's entries take the mark as they are listed.
class TSettling {
public:
    // Count, when given, is the root's solutions up to the limit; the listing waits for it at
    // entry WaitAt.
    TSettling(const TSolutionSink& Sink, TCountBeside* Count, size_t WaitAt, TProgress* Progress)
        : FSink(Sink)
        , FCount(Count)
        , FWaitAt(WaitAt)
        , FProgress(Progress)
    {
    }
    bool Final() const { return FFinal; } // the count stays below the limit

    // Entry, listed at Depth, takes the marks the branches on the way from RootDepth know of,
    // and goes to the sink once final. AgainAfter: more entries are listed again before the
    // listing may settle.
    void List(std::unique_ptr<TKavelo> Entry, int32_t RootDepth, int32_t Depth, TListing& Listing,
        bool AgainAfter);
    // Settles when the count is done, or when the listing has come to the entry it waits at.
    void MaySettle(int32_t RootDepth, int32_t Depth, TListing& Listing);

    // A branch of Node at Depth on (X, Y) begins, whose Second value is tried second; a settled
    // listing vets that value now.
    void EnterBranch(const TKavelo& Node, int32_t Depth, int32_t X, int32_t Y, trilean Second,
        const TListing& Listing, TGridFollower& Follower);
    void EnterSecond(int32_t Depth) { FBranches[size_t(Depth)].InFirst = false; }
    // Vets the second value, value index V, of the branch at Depth, as the follower would, from
    // what is known of it.
    bool VetSecond(int32_t X, int32_t Y, int32_t V, int32_t Depth, const TListing& Listing,
        TGridFollower& Follower);
    // After the second value of the branch at Depth found no solution.
    void SecondFailed(int32_t Depth) const;
    // The held entries, marked, go to the sink.
    void HandOver(TListing& Listing);

private:
    struct TBranch {
        const TKavelo* Node = nullptr;
        int32_t Cell = 0; // index of the branch cell
        trilean Second = triUnset; // the value tried second
        size_t Start = 0; // the first held entry under the first value
        bool InFirst = false; // the search is under the first value
        int8_t SecondAlive = -1; // whether the second value has a solution; -1: not known
        bool Stashed = false; // Witness is a solution of the second value, found by its vetting
        std::vector<uint64_t> Witness;
    };

    const TSolutionSink& FSink;
    TCountBeside* const FCount;
    const size_t FWaitAt;
    TProgress* const FProgress;
    bool FFinal = false;
    std::vector<TBranch> FBranches; // [depth], while a branch node of that depth is on the way

    void Settle(int32_t RootDepth, int32_t Depth, TListing& Listing);
};
