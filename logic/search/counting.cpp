#include "logic/grid/bitgrid.h"
#include "logic/logic.h"

#include <limits>

namespace {

constexpr uint64_t Unlimited = std::numeric_limits<uint64_t>::max();

// Adds the completions of Node to Found, stopping once Found reaches Limit, for the block sizes
// the bit grid does not fit. Only the number matters here, so the branch cell is simply the
// first empty one.
void CountCompletions(TKavelo& Node, uint64_t Limit, uint64_t& Found, TProgress* Progress)
{
    PollCancel(Progress);
    Node.SolveLogically();
    switch (Node.CheckStatus()) {
    case ssSolved:
        if (Found < Unlimited)
            ++Found;
        if (Progress)
            Progress->Report(int64_t(std::min<uint64_t>(Found, INT64_MAX)), 0, "Lösungen gezählt");
        return;
    case ssWrong:
        return;
    case ssPartly:
        break;
    }
    size_t cell = 0;
    while (Node.FCells[cell] != triUnset)
        ++cell;
    for (const trilean value : { tri0, tri1 }) {
        if (Found >= Limit)
            return;
        const std::unique_ptr<TKavelo> child = Node.Clone();
        child->SetCell(
            int32_t(cell) / Node.Side(), int32_t(cell) % Node.Side(), value, smBacktracking2);
        CountCompletions(*child, Limit, Found, Progress);
    }
}

} // namespace

uint64_t TKavelo::CountAllSolutions(uint64_t Limit, TProgress* Progress) const
{
    uint64_t found = 0;
    if (!TBitGrid::Fits(FBlockSize)) {
        const std::unique_ptr<TKavelo> root = Clone();
        if (root->NoSolutionAtOddSide())
            return 0;
        CountCompletions(*root, Limit > 0 ? Limit : Unlimited, found, Progress);
        return found;
    }
    // Only the number is asked for: a search on bit masks without copies or step numbers.
    TBitGrid grid(FBlockSize, Progress);
    grid.Load(*this);
    grid.Count(Limit > 0 ? Limit : Unlimited, found);
    if (Progress)
        Progress->Report(int64_t(std::min<uint64_t>(found, INT64_MAX)), 0, "Lösungen gezählt");
    return found;
}
