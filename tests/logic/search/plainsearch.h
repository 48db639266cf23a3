// The backtracking search written the plain way, step by step as the rules of the search lay it
// down: a clone per value tried, the rule solver at every node, solutions copied back level by
// level and branch cells retagged at once. The fast search must give exactly its results.
#pragma once

#include "logic/logic.h"

namespace plain {

inline int32_t BranchRow(const TKavelo& P, int32_t Depth)
{
    int32_t best = -1, bestFill = 0;
    for (int32_t Y = 0; Y < P.Side(); ++Y) {
        const int32_t fill = P.FRowCounts[Y][tri0] + P.FRowCounts[Y][tri1];
        if (fill < 2 * P.FHalf && (best < 0 || fill + (Depth & 1) > bestFill)) {
            best = Y;
            bestFill = fill;
        }
    }
    return best;
}

inline int32_t BranchColumn(const TKavelo& P, int32_t Y, int32_t Depth)
{
    int32_t best = -1, bestFill = 0;
    for (int32_t X = 0; X < P.Side(); ++X) {
        const int32_t fill = P.FColCounts[X][tri0] + P.FColCounts[X][tri1];
        if (P.GetCell(X, Y) == triUnset && (best < 0 || fill + ((Depth >> 1) & 1) > bestFill)) {
            best = X;
            bestFill = fill;
        }
    }
    return best;
}

inline void CopyBack(TKavelo& P, const TKavelo& C)
{
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y) {
            const TSolutionMethod own = P.GetMethod(X, Y);
            P.SetCell(X, Y, C.GetCell(X, Y), own == smUnknown ? C.GetMethod(X, Y) : own);
        }
}

// Solutions own their puzzles; a solved node that is a clone moves into the list through Self.
inline int32_t CountSolutions(TKavelo& P, bool AllSolutions, int32_t Depth,
    TSolutionList* Solutions, std::unique_ptr<TKavelo>* Self = nullptr)
{
    int32_t result = 0;
    P.SolveLogically();
    switch (P.CheckStatus()) {
    case ssSolved:
        if (Solutions)
            Solutions->push_back(Self ? std::move(*Self) : P.Clone());
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    if (Solutions && AllSolutions && Solutions->size() >= size_t(SolutionListLimit))
        return 0;
    const int32_t Y = BranchRow(P, Depth);
    const int32_t X = BranchColumn(P, Y, Depth);
    const size_t start = Solutions ? Solutions->size() : 0;
    for (int32_t i = 1; i <= 2; ++i) {
        std::unique_ptr<TKavelo> C = P.Clone();
        const trilean value = Depth & 4 ? OppositeValue[i] : trilean(i);
        C->SetCell(X, Y, value, i == 2 && result == 0 ? smBacktracking1 : smBacktracking2);
        TKavelo& child = *C;
        const int32_t r = CountSolutions(child, AllSolutions, Depth + 1, Solutions, &C);
        if (r > 0) {
            result += r;
            if (!AllSolutions) {
                CopyBack(P, child);
                return result;
            }
        } else if (AllSolutions && Solutions) {
            for (size_t k = start; k < Solutions->size(); ++k)
                (*Solutions)[k]->FMethods[(*Solutions)[k]->Index(X, Y)] = smBacktracking1;
        }
    }
    return result;
}

inline TSolveResult Solve(TKavelo& P, bool AllSolutions, bool CollectSolutions)
{
    TSolveResult result;
    if (CollectSolutions)
        result.Solutions = std::make_unique<TSolutionList>();
    for (size_t i = 0; i < P.FCells.size(); ++i)
        P.FMethods[i] = P.FCells[i] != triUnset ? smFixed : smUnknown;
    result.SolutionCount = CountSolutions(P, AllSolutions, 0, result.Solutions.get());
    result.Solved = result.SolutionCount > 0;
    return result;
}

} // namespace plain
