#include "logic/search/solutionsearch.h"

bool TSolutionSearch::HasSolution(const TKavelo& Puzzle, TProgress* Progress)
{
    // Odd block sizes have lines of side cells but only 2*FHalf = side-1 places for values, and
    // lines over 64 cells do not fit a mask: the reference search answers those.
    if (!TBitGrid::Fits(Puzzle.FBlockSize))
        return Puzzle.Clone()->CountSolutions(false, 0, nullptr, Progress) > 0;

    if (Puzzle.Side() != FSide) {
        FSolutions.clear();
        FNext = 0;
        FSide = Puzzle.Side();
        FGrid.reset();
    }
    if (!FGrid || FProgress != Progress)
        FGrid.emplace(Puzzle.FBlockSize, Progress);
    FProgress = Progress;
    TBitGrid& grid = *FGrid;
    grid.Load(Puzzle);

    // A remembered solution that agrees answers at once; the one that agrees best may lead.
    const std::vector<uint64_t>* nearest = nullptr;
    int32_t fewest = 0;
    for (const std::vector<uint64_t>& solution : FSolutions) {
        const int32_t disagreements = grid.Disagreements(solution);
        if (disagreements == 0)
            return true;
        if (!nearest || disagreements < fewest) {
            nearest = &solution;
            fewest = disagreements;
        }
    }
    grid.SetGuide(nearest && FFollowNearest ? *nearest : std::vector<uint64_t>());

    // Most questions are settled by a short plain search; the others by the relaxed one.
    if (!grid.Search(FRelaxAfter)) {
        if (!grid.Aborted())
            return false;
        grid.Load(Puzzle);
        if (!grid.SearchRelaxed())
            return false;
    }
    Remember(grid.SolutionOnes());
    return true;
}

void TSolutionSearch::Remember(std::vector<uint64_t> Solution)
{
    if (FSolutions.size() < FRemembered)
        FSolutions.push_back(std::move(Solution));
    else {
        FSolutions[FNext] = std::move(Solution);
        FNext = (FNext + 1) % FRemembered;
    }
}

bool TKavelo::HasSolution(TProgress* Progress) const
{
    return TSolutionSearch().HasSolution(*this, Progress);
}
