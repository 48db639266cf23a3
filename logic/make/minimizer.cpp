#include "logic/search/solutionsearch.h"

#include <numeric>

namespace {

constexpr int64_t MinimizerRelaxAfter = 20; // contradictions before the relaxed search
// Solutions kept to lead later questions: a grid of side 36 asks some 1 300 questions, and the
// nearest of the solutions found so far leads the plain search of each to an answer more often.
constexpr size_t MinimizerRemembers = 1024;

} // namespace

// A given goes when the puzzle with its opposite value has no solution: then the other givens
// force it, and removing it cannot change the set of solutions.
void TKavelo::Minimize(TProgress* Progress)
{
    UndoOnCancel(Progress, [&] { MinimizeInPlace(Progress); });
}

void TKavelo::MinimizeInPlace(TProgress* Progress)
{
    const int32_t cells = Side() * Side();
    std::vector<int32_t> candidates(cells); // entry X*side + Y is cell (X, Y)
    std::iota(candidates.begin(), candidates.end(), 0);
    for (int32_t i = 0; i < cells; ++i)
        if (FCells[i] != triUnset)
            FMethods[i] = smFixed;

    // A solution of the puzzle as it is guides the searches below: each question differs from
    // it in the flipped given and whatever has to change with it. Most flipped givens leave no
    // solution, which the linear relaxation shows far sooner than a plain search, so the plain
    // search gets only a short try.
    TSolutionSearch search(true, MinimizerRelaxAfter, MinimizerRemembers);
    search.HasSolution(*this, Progress);
    while (!candidates.empty()) {
        if (Progress)
            Progress->Report(cells - int64_t(candidates.size()), cells, "Vorgaben geprüft");
        const int32_t cell = DrawFrom(candidates);
        const int32_t X = cell / Side();
        const int32_t Y = cell % Side();
        if (const trilean V = GetCell(X, Y); V != triUnset) {
            SetCell(X, Y, OppositeValue[V], smFixed);
            if (search.HasSolution(*this, Progress))
                SetCell(X, Y, V, smFixed);
            else
                SetCell(X, Y, triUnset, smUnknown);
        }
    }
    if (Progress)
        Progress->Report(cells, cells, "Vorgaben geprüft");
}
