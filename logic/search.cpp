#include "logic/logic.h"
#include "logic/solutionsearch.h"

#include <algorithm>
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

// Marking a branch cell as "only this value" in the solutions of its first value is deferred
// to the end of the search and done entry by entry: marking as the search goes would touch the
// same thousands of listed puzzles once per level, which costs more than the search itself.
//
// A subtree without a solution contributes nothing and leaves no trace. So when a search keeps
// running into contradictions without finding a solution, each branch is first put to a much
// stronger existence test, and dead branches are skipped: the result, the marks and the
// copy-back stay the same, while a large grid no longer drowns in subtrees that the counting
// rules cannot refute. Searches that find solutions steadily never pay for the test.
struct TKavelo::TSearch {
    static constexpr int64_t ThrashingDeadEnds = 1000;

    bool AllSolutions = false;
    TSolutionList* Solutions = nullptr; // collecting when AllSolutions is set as well
    TProgress* Progress = nullptr;
    int64_t Found = 0; // solutions so far, for the progress report
    int64_t DeadEnds = 0; // contradictions since the last solution
    TSolutionSearch Oracle;
    struct TMark {
        size_t Start, End; // entries [Start, End) of the list
        int32_t Cell; // index of the branch cell
    };
    std::vector<TMark> Marks; // laminar: two ranges are disjoint or one holds the other

    bool Collecting() const { return AllSolutions && Solutions; }
    bool Dead(const TKavelo& Node)
    {
        return DeadEnds > ThrashingDeadEnds && !Oracle.HasSolution(Node, Progress);
    }
    void ReportSolution()
    {
        ++Found;
        if (Progress)
            Progress->Report(Found, Collecting() ? SolutionListLimit : 0, "Lösungen gefunden");
    }

    void ApplyMarks()
    {
        std::sort(Marks.begin(), Marks.end(), [](const TMark& a, const TMark& b) {
            return a.Start != b.Start ? a.Start < b.Start : a.End > b.End;
        });
        std::vector<TMark> open; // the ranges holding entry k, innermost last
        size_t next = 0;
        for (size_t k = 0; k < Solutions->size(); ++k) {
            while (!open.empty() && open.back().End <= k)
                open.pop_back();
            for (; next < Marks.size() && Marks[next].Start == k; ++next)
                open.push_back(Marks[next]);
            for (const TMark& m : open)
                (*Solutions)[k]->FMethods[m.Cell] = smBacktracking1;
        }
    }
};

int32_t TKavelo::CountSolutions(
    bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress)
{
    if (NoSolutionAtOddSide())
        return 0;
    TSearch search;
    search.AllSolutions = AllSolutions;
    search.Solutions = Solutions;
    search.Progress = Progress;
    const size_t listed = Solutions ? Solutions->size() : 0;
    try {
        const int32_t result
            = UndoOnCancel(Progress, [&] { return SearchNode(search, Depth, nullptr); });
        if (search.Collecting())
            search.ApplyMarks();
        return result;
    } catch (const ECancelled&) {
        if (Solutions)
            Solutions->resize(listed);
        throw;
    }
}

int32_t TKavelo::SearchNode(TSearch& Search, int32_t Depth, std::unique_ptr<TKavelo>* Owner)
{
    TSolutionList* const solutions = Search.Solutions;
    PollCancel(Search.Progress);
    SolveLogically();
    switch (CountedStatus()) {
    case ssSolved:
        Search.DeadEnds = 0;
        Search.ReportSolution();
        // A branch node hands itself over; the caller's own puzzle is never put in a list.
        if (solutions)
            solutions->push_back(Owner && Search.AllSolutions ? std::move(*Owner) : Clone());
        return 1;
    case ssWrong:
        ++Search.DeadEnds;
        return 0;
    case ssPartly:
        break;
    }
    if (Search.Collecting() && solutions->size() >= size_t(SolutionListLimit))
        return 0;

    // The three low bits of the depth vary row ties, column ties and the value tried first.
    const int32_t Y = BranchRow(Depth & 1);
    if (Y < 0)
        throw EAssertionFailed("Keine Zeile vorhanden");
    const int32_t X = BranchColumn(Y, Depth & 2);
    if (X < 0)
        throw EAssertionFailed("Keine Spalte vorhanden");
    const int32_t cell = Index(X, Y);
    const size_t start = Search.Collecting() ? solutions->size() : 0;

    int32_t result = 0;
    for (int32_t i = 1; i <= 2; ++i) {
        // A listing search never looks at a branch node again after its last value, so that
        // value is tried on the node itself instead of a copy. The caller's own puzzle is spared.
        const bool inPlace = i == 2 && Search.AllSolutions && Owner;
        std::unique_ptr<TKavelo> child = inPlace ? nullptr : Clone();
        TKavelo& node = inPlace ? *this : *child;
        const trilean value = Depth & 4 ? OppositeValue[i] : trilean(i);
        node.SetCell(X, Y, value, i == 2 && result == 0 ? smBacktracking1 : smBacktracking2);
        const int32_t r
            = Search.Dead(node) ? 0 : node.SearchNode(Search, Depth + 1, inPlace ? Owner : &child);
        if (r > 0) {
            result += r;
            if (!Search.AllSolutions) {
                CopyBack(*child);
                return result;
            }
        } else if (Search.Collecting() && start < solutions->size()) {
            // The first value's solutions were listed before the second value failed.
            Search.Marks.push_back({ start, solutions->size(), cell });
        }
    }
    return result;
}

TSolveResult TKavelo::Solve(bool AllSolutions, bool CollectSolutions, TProgress* Progress)
{
    return UndoOnCancel(Progress, [&] {
        const uint32_t started = MillisecondTicks();
        TSolveResult result;
        if (CollectSolutions)
            result.Solutions = std::make_unique<TSolutionList>();
        // Whatever holds a value now is a given, typed cells included.
        for (size_t i = 0; i < FCells.size(); ++i)
            FMethods[i] = FCells[i] != triUnset ? smFixed : smUnknown;
        result.SolutionCount = CountSolutions(AllSolutions, 0, result.Solutions.get(), Progress);
        result.Solved = result.SolutionCount > 0;
        DebugOutput("Solve " + std::to_string(MillisecondTicks() - started) + " ms");
        return result;
    });
}
