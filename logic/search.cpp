#include "logic/logic.h"

#include <string>

// The open row with the most filled cells. Ties go to the first such row, or to the last when
// PreferLast, so that alternating depths spread the branching over the grid.
int32_t TKavelo::BranchRow(bool PreferLast) const
{
    int32_t best = -1;
    int32_t bestFill = 0;
    for (int32_t Y = 0; Y < Side(); ++Y) {
        const int32_t fill = FRowCounts[Y][tri0] + FRowCounts[Y][tri1];
        if (fill >= 2 * FHalf)
            continue;
        if (best < 0 || fill + int32_t(PreferLast) > bestFill) {
            best = Y;
            bestFill = fill;
        }
    }
    return best;
}

// The empty cell of row Y whose column is fullest; ties as in BranchRow.
int32_t TKavelo::BranchColumn(int32_t Y, bool PreferLast) const
{
    int32_t best = -1;
    int32_t bestFill = 0;
    for (int32_t X = 0; X < Side(); ++X) {
        if (FCells[Index(X, Y)] != triUnset)
            continue;
        const int32_t fill = FColCounts[X][tri0] + FColCounts[X][tri1];
        if (best < 0 || fill + int32_t(PreferLast) > bestFill) {
            best = X;
            bestFill = fill;
        }
    }
    return best;
}

// Takes the solution's values into this node; cells without a method of their own take the
// solution's. Every cell gets a new step, column by column.
void TKavelo::CopyBack(const TKavelo& Solved)
{
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y) {
            const TSolutionMethod own = GetMethod(X, Y);
            SetCell(X, Y, Solved.GetCell(X, Y), own == smUnknown ? Solved.GetMethod(X, Y) : own);
        }
}

int32_t TKavelo::CountSolutions(bool AllSolutions, int32_t Depth, TSolutionList* Solutions)
{
    return SearchNode(AllSolutions, Depth, Solutions, nullptr);
}

int32_t TKavelo::SearchNode(bool AllSolutions, int32_t Depth, TSolutionList* Solutions,
    std::unique_ptr<TKavelo>* Owner)
{
    SolveLogically();
    switch (CheckStatus()) {
    case ssSolved:
        // A branch node hands itself over; the caller's own puzzle is never put in a list.
        if (Solutions)
            Solutions->push_back(Owner && AllSolutions ? std::move(*Owner) : Clone());
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    const bool collecting = AllSolutions && Solutions;
    if (collecting && Solutions->size() >= size_t(SolutionListLimit))
        return 0;

    // The three low bits of the depth vary row ties, column ties and the value tried first.
    const int32_t Y = BranchRow(Depth & 1);
    if (Y < 0)
        throw EAssertionFailed("Keine Zeile vorhanden");
    const int32_t X = BranchColumn(Y, Depth & 2);
    if (X < 0)
        throw EAssertionFailed("Keine Spalte vorhanden");
    const size_t start = collecting ? Solutions->size() : 0;

    int32_t result = 0;
    for (int32_t i = 1; i <= 2; ++i) {
        std::unique_ptr<TKavelo> child = Clone();
        const trilean value = Depth & 4 ? OppositeValue[i] : trilean(i);
        child->SetCell(X, Y, value, i == 2 && result == 0 ? smBacktracking1 : smBacktracking2);
        const int32_t r = child->SearchNode(AllSolutions, Depth + 1, Solutions, &child);
        if (r > 0) {
            result += r;
            if (!AllSolutions) {
                CopyBack(*child);
                return result;
            }
        } else if (collecting) {
            // The first value's solutions were recorded before the second value failed.
            for (size_t k = start; k < Solutions->size(); ++k)
                (*Solutions)[k]->FMethods[Index(X, Y)] = smBacktracking1;
        }
    }
    return result;
}

TSolveResult TKavelo::Solve(bool AllSolutions, bool CollectSolutions)
{
    const uint32_t started = MillisecondTicks();
    TSolveResult result;
    if (CollectSolutions)
        result.Solutions = std::make_unique<TSolutionList>();
    // Whatever holds a value now is a given, typed cells included.
    for (size_t i = 0; i < FCells.size(); ++i)
        FMethods[i] = FCells[i] != triUnset ? smFixed : smUnknown;
    result.SolutionCount = CountSolutions(AllSolutions, 0, result.Solutions.get());
    result.Solved = result.SolutionCount > 0;
    DebugOutput("Solve " + std::to_string(MillisecondTicks() - started) + " ms");
    return result;
}
