// Checking what the user entered against the puzzle's givens.
#include "logic/search/solutionsearch.h"

namespace {

// Counts the solutions of Puzzle up to Limit and keeps the first in First. Only branches that
// the exact existence search confirms are followed, so finding two solutions walks at most two
// paths down the tree, however many solutions a sparse grid has; a plain count with a limit
// would have to exhaust the whole tree of a hard grid with one solution to learn that.
int32_t CountUpTo(TKavelo& Puzzle, int32_t Limit, TSolutionSearch& Oracle,
    std::unique_ptr<TKavelo>& First, TProgress* Progress)
{
    PollCancel(Progress);
    Puzzle.SolveLogically();
    switch (Puzzle.CheckStatus()) {
    case ssSolved:
        if (!First)
            First = Puzzle.Clone();
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    int32_t cell = 0;
    while (Puzzle.FCells[size_t(cell)] != triUnset)
        ++cell;
    const int32_t X = cell / Puzzle.Side(), Y = cell % Puzzle.Side();
    int32_t found = 0;
    for (const trilean value : { tri0, tri1 }) {
        const std::unique_ptr<TKavelo> child = Puzzle.Clone();
        child->SetCell(X, Y, value, smBacktracking2);
        if (Oracle.HasSolution(*child, Progress))
            found += CountUpTo(*child, Limit - found, Oracle, First, Progress);
        if (found >= Limit)
            break;
    }
    return found;
}

} // namespace

TEntryCheck TKavelo::CheckEntries(TProgress* Progress) const
{
    TEntryCheck check;
    TSolutionSearch oracle;
    const std::unique_ptr<TKavelo> givens = Create(FBlockSize);
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y)
            if (GetMethod(X, Y) == smFixed && GetCell(X, Y) != triUnset)
                givens->SetCell(X, Y, GetCell(X, Y), smFixed);

    std::unique_ptr<TKavelo> solution;
    check.UniqueSolution = oracle.HasSolution(*givens, Progress)
        && CountUpTo(*givens, 2, oracle, solution, Progress) == 1;
    if (!check.UniqueSolution) {
        check.Completable = oracle.HasSolution(*this, Progress);
        return check;
    }
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y)
            if (GetCell(X, Y) != triUnset && GetCell(X, Y) != solution->GetCell(X, Y))
                check.Wrong.push_back({ X, Y });
    check.Completable = check.Wrong.empty();
    return check;
}
