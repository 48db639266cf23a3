// The search's operations: thin wrappers that pick the mode of the search core.
#include "logic/search/countbeside.h"
#include "logic/search/searchcore.h"

#include <algorithm>

// Runs the solver's public requests: count, solve, list whole entries or list bare values. The
// calls that may hand back a list funnel into SearchInPlace, which picks the cheapest search that
// still delivers what was asked; the two listing calls build their own core and pass results to a
// sink. The searches work on the puzzle itself, so each request runs inside UndoOnCancel, and
// givens are marked as fixed before rules start filling cells.
int32_t TKavelo::CountSolutions(
    bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress)
{
    return UndoOnCancel(
        Progress, [&] { return SearchInPlace(AllSolutions, Depth, Solutions, Progress); });
}

// A cancelled search leaves its list as it found it.
int32_t TKavelo::SearchInPlace(
    bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress)
{
    // This check may run the rule pass on the puzzle, so forced cells can be filled in even when
    // the answer is 0.
    if (NoSolutionAtOddSide())
        return 0;
    const size_t listed = Solutions ? Solutions->size() : 0;
    try {
        if (!AllSolutions)
            return SearchOne(Depth, Solutions, Progress);
        if (Solutions)
            return TSearchCore<TCollectMode>({}, Progress).Run(*this, Depth, Solutions);
        // Only a pure count gets here, so no entries have to be built; sizes the bit grid cannot
        // hold fall through to the general core.
        if (TBitGrid::Fits(FBlockSize))
            return CountInPlace(Progress);
        return TSearchCore<TCountMode>({}, Progress).Run(*this, Depth, nullptr);
    } catch (const ECancelled&) {
        // Entries an earlier search put in the list stay; only those added since the call are
        // dropped.
        if (Solutions)
            Solutions->resize(listed);
        throw;
    }
}

// Without a list only the number of solutions is asked for, and the number does not depend on
// the order of the search: after the root's own rule pass, the count on bit masks gives it.
// Beyond what 32 bits hold it stays at the largest value.
int32_t TKavelo::CountInPlace(TProgress* Progress)
{
    SolveLogically();
    switch (CountedStatus()) {
    case ssSolved:
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    // The cap is applied before narrowing: 3,000,000,000 solutions return 2,147,483,647 instead of
    // a negative number, which Solve would read as unsolved.
    return int32_t(std::min<uint64_t>(CountAllSolutions(0, Progress), INT32_MAX));
}

void TKavelo::TakeGivensAsFixed()
{
    // Typed cells included.
    for (size_t i = 0; i < FCells.size(); ++i)
        FMethods[i] = FCells[i] != triUnset ? smFixed : smUnknown;
}

TSolveResult TKavelo::Solve(bool AllSolutions, bool CollectSolutions, TProgress* Progress)
{
    return UndoOnCancel(Progress, [&] {
        const uint32_t started = MillisecondTicks();
        TSolveResult result;
        if (CollectSolutions)
            result.Solutions = std::make_unique<TSolutionList>();
        // Must precede the search, whose rule pass fills cells that would otherwise count as
        // givens.
        TakeGivensAsFixed();
        result.SolutionCount = SearchInPlace(AllSolutions, 0, result.Solutions.get(), Progress);
        result.Solved = result.SolutionCount > 0;
        DebugOutput("Solve " + std::to_string(MillisecondTicks() - started) + " ms");
        return result;
    });
}

TSolveResult TKavelo::ListSolutions(
    const TSolutionSink& Sink, TProgress* Progress, const TListingCount& Count)
{
    return UndoOnCancel(Progress, [&] {
        TakeGivensAsFixed();
        TSolveResult result;
        if (!NoSolutionAtOddSide()) {
            // Declared before settling, which keeps a pointer to it, so it is destroyed after
            // settling.
            std::optional<TCountBeside> count;
            if (Count.Run && TBitGrid::Fits(FBlockSize))
                count.emplace(*this, std::chrono::milliseconds(Count.DelayMs));
            TSettling settling(Sink, count ? &*count : nullptr, Count.WaitAt, Progress);
            TSolutionList held;
            result.SolutionCount
                = TSearchCore<THandMode>({}, Progress, &settling).Run(*this, 0, &held);
        }
        result.Solved = result.SolutionCount > 0;
        return result;
    });
}

TSolveResult TKavelo::ListSolutionValues(const TValuesSink& Sink, TProgress* Progress)
{
    return UndoOnCancel(Progress, [&] {
        TakeGivensAsFixed();
        TSolveResult result;
        if (!NoSolutionAtOddSide()) {
            // Stays empty, since this mode passes values straight to the sink, but the core needs
            // a list to start from.
            TSolutionList held;
            result.SolutionCount
                = TSearchCore<TValuesMode>({ &Sink }, Progress).Run(*this, 0, &held);
        }
        result.Solved = result.SolutionCount > 0;
        return result;
    });
}

std::unique_ptr<TKavelo> TKavelo::WithValues(const uint64_t* Ones) const
{
    std::unique_ptr<TKavelo> entry = Clone();
    for (size_t i = 0; i < FCells.size(); ++i)
        if (FCells[i] == triUnset)
            entry->FCells[i] = Ones[i / 64] >> (i % 64) & 1 ? tri1 : tri0;
    // The counts are set without counting, so Ones must describe a complete solution of this
    // puzzle.
    const TCountTriple full { 0, FHalf, FHalf };
    for (auto* counts : { &entry->FRowCounts, &entry->FColCounts, &entry->FBlockCounts })
        std::fill(counts->begin(), counts->end(), full);
    return entry;
}
