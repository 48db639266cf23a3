// The single-solution search: the way down is played through on the bit grid, then taken on
// the puzzle.
#include "logic/grid/branchchoice.h"
#include "logic/search/gridfollower.h"
#include "logic/search/searchcore.h"

// The search stops at its first solution, so every value it tries in vain leaves nothing. Where
// the masks fit, the way to that solution is found on the grid first, and only then taken on
// copies of the puzzle, with the rule pass at every node and the methods a search that tried
// the same values would give: the first value tried smBacktracking2, the second smBacktracking1.
// The solution found is copied back.
int32_t TKavelo::SearchOne(int32_t Depth, TSolutionList* List, TProgress* Progress)
{
    if (!TBitGrid::Fits(FBlockSize)) {
        TSearchCore<TSingleMode> core({ List }, Progress);
        const int32_t found = core.Run(*this, Depth, nullptr);
        if (const std::unique_ptr<TKavelo> solved = core.TakeSolved(); found > 0 && solved)
            CopyBack(*solved);
        return found;
    }
    PollCancel(Progress);
    SolveLogically();
    switch (CountedStatus()) {
    case ssSolved:
        if (Progress)
            Progress->Report(1, 0, "Lösungen gefunden");
        if (List)
            List->push_back(Clone());
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    int32_t X = 0, Y = 0;
    BranchCell(Depth, X, Y);
    TGridFollower follower;
    std::vector<TBranchTaken> path;
    if (!follower.Start(*this, Depth, Progress) || !follower.PlayThrough(Depth, path))
        return 0;
    const std::unique_ptr<TKavelo> solved = Replay(Depth, X, Y, path, Progress);
    if (!solved)
        return 0;
    if (Progress)
        Progress->Report(1, 0, "Lösungen gefunden");
    if (List)
        List->push_back(solved->Clone());
    CopyBack(*solved);
    return 1;
}

// Takes the way of Path from this node at Depth, whose branch cell is (X, Y), on a copy of it;
// the solved copy, or none when a node on the way turns out wrong.
std::unique_ptr<TKavelo> TKavelo::Replay(
    int32_t Depth, int32_t X, int32_t Y, const std::vector<TBranchTaken>& Path, TProgress* Progress)
{
    std::unique_ptr<TKavelo> node = Clone();
    for (int32_t d = Depth;; ++d) {
        const TBranchTaken step = Path[size_t(d)];
        if (step.Cell != Index(X, Y))
            throw EAssertionFailed("Weg zur Lösung verfehlt");
        const bool first = step.Value == ValueIndex(ValueTried(d, 1));
        node->SetCell(X, Y, ValueOfIndex(step.Value), first ? smBacktracking2 : smBacktracking1);
        PollCancel(Progress);
        if (!node->SolveLogicallyAfter(X, Y))
            return nullptr;
        if (node->EmptyCount() == 0)
            return node;
        node->BranchCell(d + 1, X, Y);
    }
}
