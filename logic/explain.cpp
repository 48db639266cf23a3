// The solution path: the rules' deductions and, where the rules stop, trials, the cheapest first;
// and the grade, the hardest reasoning the path needs.
//
// A trial of depth 1 assumes one value in a cell and lets the rules run until a row, column or
// block holds more than half of one value. A trial of depth d assumes a value and then reasons
// on as the path does, with trials of depth up to d - 1, until such a unit breaks.
#include "logic/bitgrid.h"
#include "logic/solutionsearch.h"
#include "logic/words.h"

#include <algorithm>

namespace {

constexpr trilean Values[] = { tri0, tri1 };

// A row, column or block that holds more than half of one value.
struct TBreak {
    TUnit Unit;
    trilean Value = triUnset;
    int32_t Count = 0;
};

std::optional<TBreak> Overfull(const TKavelo& P, const TUnit& U)
{
    const TCountTriple& counts = P.UnitCounts(U);
    for (const trilean v : Values)
        if (counts[v] > P.FHalf)
            return TBreak { U, v, counts[v] };
    return std::nullopt;
}

// The first unit of (X, Y) that is overfull: its column, its row, its block.
std::optional<TBreak> BreakAt(const TKavelo& P, int32_t X, int32_t Y)
{
    const int32_t N = P.FBlockSize;
    for (const TUnit U :
        { TUnit { ukColumn, X }, TUnit { ukRow, Y }, TUnit { ukBlock, (X / N) * N + Y / N } })
        if (const std::optional<TBreak> broken = Overfull(P, U))
            return broken;
    return std::nullopt;
}

// A cell and the value that a trial gave it.
struct TSettled {
    int32_t X = 0;
    int32_t Y = 0;
    trilean Value = triUnset;
};

// An assumption refuted, and the cells that trials inside it settled on the way (none at depth 1).
struct TTrial {
    int32_t X = 0;
    int32_t Y = 0;
    trilean Assumed = triUnset;
    int32_t Depth = 0;
    std::vector<TSettled> Settled;
};

// Sets (X, Y) to V on a grid the rules have left and lets the rules go on until they stop or a
// unit breaks; Filled lists the cells they filled. The unit that broke, if one did.
std::optional<TBreak> Assume(
    TKavelo& G, int32_t X, int32_t Y, trilean V, std::vector<int32_t>& Filled)
{
    G.SetCell(X, Y, V, smBacktracking2);
    if (G.SolveLogicallyAfter(X, Y, &Filled))
        return std::nullopt;
    const int32_t last = Filled.empty() ? G.Index(X, Y) : Filled.back();
    return BreakAt(G, last / G.Side(), last % G.Side());
}

// The grids trials are made on: the rules after every value set, and a mark to take back to.
// Both agree, as the rules fill the same cells in any order: a value breaks a unit on one
// exactly when it breaks one on the other.
//
// The bit grid's queue-driven rules, for the puzzles it fits.
class TBitTrialGrid {
public:
    static bool Fits(const TKavelo& P) { return TBitGrid::Fits(P.FBlockSize); }

    explicit TBitTrialGrid(const TKavelo& P)
        : FGrid(P.FBlockSize, nullptr)
    {
        FGrid.Load(P);
        FGrid.Propagate();
    }
    int32_t Side() const { return FGrid.Side(); }
    bool Empty(int32_t X, int32_t Y) const { return FGrid.Value(X, Y) < 0; }
    size_t Mark() const { return FGrid.Mark(); }
    void Undo(size_t Mark) { FGrid.Undo(Mark); }
    // Sets an empty cell and applies the rules; false when a row, column or block breaks.
    bool Assume(int32_t X, int32_t Y, trilean V)
    {
        FGrid.Place(X, Y, V - 1);
        return FGrid.Propagate();
    }
    // A cell the rules have accounted for elsewhere.
    void Take(int32_t X, int32_t Y, trilean V) { FGrid.Take(X, Y, V - 1); }

private:
    TBitGrid FGrid;
};

// The rule solver itself on a copy of the puzzle, for every size.
class TPuzzleTrialGrid {
public:
    explicit TPuzzleTrialGrid(const TKavelo& P)
        : FGrid(P.Clone())
    {
    }
    int32_t Side() const { return FGrid->Side(); }
    bool Empty(int32_t X, int32_t Y) const { return FGrid->GetCell(X, Y) == triUnset; }
    size_t Mark() const { return FTrail.size(); }
    void Undo(size_t Mark)
    {
        for (; FTrail.size() > Mark; FTrail.pop_back())
            FGrid->SetCell(FTrail.back() / Side(), FTrail.back() % Side(), triUnset, smUnknown);
    }
    bool Assume(int32_t X, int32_t Y, trilean V)
    {
        const bool kept = !::Assume(*FGrid, X, Y, V, FFilled);
        FTrail.push_back(FGrid->Index(X, Y));
        FTrail.insert(FTrail.end(), FFilled.begin(), FFilled.end());
        return kept;
    }
    void Take(int32_t X, int32_t Y, trilean V) { FGrid->SetCell(X, Y, V, smUnknown); }

private:
    const std::unique_ptr<TKavelo> FGrid;
    std::vector<int32_t> FTrail; // the cells set since the first mark, as indexes
    std::vector<int32_t> FFilled;
};

// Ends the search for a deeper trial whose budget is spent.
struct TBudgetSpent { };

// Trials on one of the grids above, which the rules have left. Trials of depth 1 cost at most
// two for each empty cell; every trial that a search for a deeper one makes counts against
// Budget, and once it is spent such searches end with TBudgetSpent.
template <typename TGrid> class TTrials {
public:
    TTrials(TGrid& Grid, int64_t Budget, TProgress* Progress)
        : FGrid(Grid)
        , FBudget(Budget)
        , FProgress(Progress)
    {
    }

    // The first assumption that trials of depth Depth refute: cells in reading order, 0 before
    // 1, among the values Worth(X, Y, V) lets through. The grid holds the same values
    // afterwards.
    template <typename TWorth> std::optional<TTrial> First(int32_t Depth, const TWorth& Worth)
    {
        FCounting = Depth > 1;
        std::vector<TSettled> settled;
        for (int32_t Y = 0; Y < FGrid.Side(); ++Y)
            for (int32_t X = 0; X < FGrid.Side(); ++X)
                if (FGrid.Empty(X, Y))
                    for (const trilean v : Values)
                        if (Worth(X, Y, v) && Refute(X, Y, v, Depth, settled))
                            return TTrial { X, Y, v, Depth, std::move(settled) };
        return std::nullopt;
    }

private:
    TGrid& FGrid;
    int64_t FBudget;
    bool FCounting = false; // a deeper trial is searched for
    TProgress* const FProgress;
    std::vector<TSettled> FInner; // what trials deeper inside settle, which no one reads

    // Takes the grid back to a mark however the trial ends.
    struct TTakeBack {
        TGrid& Grid;
        const size_t Mark;
        ~TTakeBack() { Grid.Undo(Mark); }
    };

    // Whether trials of depth Depth refute V at (X, Y); the grid is as before.
    bool Refute(int32_t X, int32_t Y, trilean V, int32_t Depth, std::vector<TSettled>& Settled)
    {
        PollCancel(FProgress);
        if (FCounting && --FBudget < 0)
            throw TBudgetSpent();
        Settled.clear();
        const TTakeBack takeBack { FGrid, FGrid.Mark() };
        return !FGrid.Assume(X, Y, V) || (Depth > 1 && Contradict(Depth - 1, Settled));
    }

    // Trials up to MaxDepth, each followed by the rules, until a unit breaks, the shallower
    // first. Which of several trials of one depth comes first does not change whether a unit
    // breaks in the end, as each only fills what the grid forces: the candidates are visited in
    // turn from the last trial on, so that none is tried again before all others were.
    bool Contradict(int32_t MaxDepth, std::vector<TSettled>& Settled)
    {
        const int32_t cells = FGrid.Side() * FGrid.Side();
        int32_t depth = 1, at = 0, quiet = 0; // quiet: cells in a row without a trial found
        while (depth <= MaxDepth) {
            const int32_t X = at % FGrid.Side(), Y = at / FGrid.Side();
            bool found = false;
            for (const trilean v : Values)
                if (FGrid.Empty(X, Y) && Refute(X, Y, v, depth, FInner)) {
                    Settled.push_back({ X, Y, OppositeValue[v] });
                    if (!FGrid.Assume(X, Y, OppositeValue[v]))
                        return true;
                    found = true;
                }
            at = (at + 1) % cells;
            if (found) {
                depth = 1;
                quiet = 0;
            } else if (++quiet == cells) {
                ++depth;
                quiet = 0;
            }
        }
        return false;
    }
};

// Which values a trial may refute: those that no solution holds. Every step of the path is
// sound, so every grid on the way has the puzzle's solutions, and a value that one of them
// holds is never refuted: leaving it out changes no step, and the path ends when no other is
// left.
class TDeadValues {
public:
    TDeadValues(const TKavelo& P, TSolutionCount Solutions, TProgress* Progress)
        : FDead(P.FCells.size() * 2, Solutions == scNone)
    {
        if (Solutions == scNone)
            return;
        const std::unique_ptr<TKavelo> solution = P.Clone();
        solution->Solve(false, false, Progress);
        const std::unique_ptr<TKavelo> asked = P.Clone();
        TSolutionSearch oracle;
        for (int32_t X = 0; X < P.Side(); ++X)
            for (int32_t Y = 0; Y < P.Side(); ++Y) {
                if (P.GetCell(X, Y) != triUnset)
                    continue;
                // A unit of an odd side is complete with one cell empty: the solution may leave
                // cells empty, and both values are dead there.
                if (solution->GetCell(X, Y) == triUnset) {
                    FDead[Slot(P, X, Y, tri0)] = FDead[Slot(P, X, Y, tri1)] = true;
                    continue;
                }
                const trilean other = OppositeValue[solution->GetCell(X, Y)];
                bool dead = true;
                if (Solutions == scSeveral) {
                    asked->SetCell(X, Y, other, smUnknown);
                    dead = !oracle.HasSolution(*asked, Progress);
                    asked->SetCell(X, Y, triUnset, smUnknown);
                }
                FDead[Slot(P, X, Y, other)] = dead;
            }
    }

    bool Dead(const TKavelo& P, int32_t X, int32_t Y, trilean V) const
    {
        return FDead[Slot(P, X, Y, V)];
    }

    bool AnyLeft(const TKavelo& P) const
    {
        for (int32_t X = 0; X < P.Side(); ++X)
            for (int32_t Y = 0; Y < P.Side(); ++Y)
                if (P.GetCell(X, Y) == triUnset && (Dead(P, X, Y, tri0) || Dead(P, X, Y, tri1)))
                    return true;
        return false;
    }

private:
    std::vector<bool> FDead; // [(X*side + Y)*2 + V - 1]

    static size_t Slot(const TKavelo& P, int32_t X, int32_t Y, trilean V)
    {
        return size_t(P.Index(X, Y)) * 2 + V - 1;
    }
};

TSolutionCount CountOf(const TKavelo& P, TProgress* Progress)
{
    static constexpr TSolutionCount ByCount[] = { scNone, scUnique, scSeveral };
    return ByCount[P.CountAllSolutions(2, Progress)];
}

int32_t GradeOf(const TPathStep& Step)
{
    switch (Step.Reason) {
    case prTrivial:
        return GradeTrivial;
    case prCombined:
        return GradeCombined;
    case prTrial:
        return Step.Depth == 1 ? GradeTrial : GradeDeepTrial;
    case prSearch:
        break;
    }
    return GradeDeepTrial;
}

// "Feld (3, 4) = 0, Feld (5, 1) = 1 und 4 weitere Felder".
std::string SettledText(const std::vector<TSettled>& Settled)
{
    constexpr size_t Named = 3;
    std::vector<std::string> parts;
    for (size_t i = 0; i < std::min(Settled.size(), Named); ++i)
        parts.push_back(CellText(Settled[i].X, Settled[i].Y) + " = " + DigitText(Settled[i].Value));
    if (Settled.size() > Named)
        parts.push_back(std::to_string(Settled.size() - Named) + " weitere Felder");
    std::string text = parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        text += (i + 1 == parts.size() ? " und " : ", ") + parts[i];
    return text;
}

// How Trial is refuted in the end: the unit that breaks, and whether the rules filled cells
// before it broke.
struct TEnd {
    TBreak Break;
    bool ByRules = false;
};

// Found again by the rule solver on a copy of G: the assumption, then each settled cell, until a
// unit breaks.
TEnd EndOf(const TKavelo& G, const TTrial& Trial)
{
    const std::unique_ptr<TKavelo> copy = G.Clone();
    std::vector<int32_t> filled;
    std::optional<TBreak> broken = Assume(*copy, Trial.X, Trial.Y, Trial.Assumed, filled);
    for (size_t i = 0; i < Trial.Settled.size() && !broken; ++i)
        broken
            = Assume(*copy, Trial.Settled[i].X, Trial.Settled[i].Y, Trial.Settled[i].Value, filled);
    if (!broken)
        throw EAssertionFailed("Annahme ohne Widerspruch");
    return { *broken, !filled.empty() };
}

// "Wäre Feld (2, 7) eine 1, hätte Spalte 2 neun Einsen: also 0.", with "nach den Regeln" when
// the rules have to fill cells first, and the cells deeper trials settle.
std::string TrialText(const TKavelo& G, const TTrial& Trial, const TEnd& End)
{
    std::string text = "Wäre " + CellText(Trial.X, Trial.Y) + " eine " + DigitText(Trial.Assumed);
    if (!Trial.Settled.empty())
        text += ", folgten aus weiteren Annahmen " + SettledText(Trial.Settled) + ", und dann";
    return text + (Trial.Settled.empty() ? ", hätte " : " hätte ") + G.UnitName(End.Break.Unit)
        + (End.ByRules ? " nach den Regeln " : " ") + AmountWords(End.Break.Count, End.Break.Value)
        + ": also " + DigitText(OppositeValue[Trial.Assumed]) + ".";
}

// Makes the path of a puzzle, or, without words, only as much of it as its grade needs. The
// working puzzle takes every step, so that the rules' words read its counts; the trial grid
// follows it.
template <typename TGrid> class TPathMaker {
public:
    TPathMaker(const TKavelo& Puzzle, bool Words, int64_t TrialBudget, TProgress* Progress)
        : FWork(Puzzle.Clone())
        , FWords(Words)
        , FTrialBudget(TrialBudget)
        , FProgress(Progress)
        , FEmptyAtStart(EmptyCells())
    {
    }

    TSolutionPath Make()
    {
        FPath.Solutions = CountOf(*FWork, FProgress);
        ApplyRules(false);
        while (!Ended())
            if (!TakeTrial())
                return FPath;
        for (const TPathStep& step : FPath.Steps)
            FPath.Grade = std::max(FPath.Grade, GradeOf(step));
        return FPath;
    }

private:
    const std::unique_ptr<TKavelo> FWork; // the grid as the steps so far leave it
    const bool FWords;
    const int64_t FTrialBudget;
    TProgress* const FProgress;
    const int32_t FEmptyAtStart;
    std::optional<TDeadValues> FDead; // these three are made once the rules first stop
    std::optional<TGrid> FGrid;
    std::optional<TTrials<TGrid>> FTrials;
    TSolutionPath FPath;

    int32_t EmptyCells() const
    {
        return int32_t(std::count(FWork->FCells.begin(), FWork->FCells.end(), triUnset));
    }

    // The rules until they stop, each deduction a step; StopWhenBroken ends them at a break.
    void ApplyRules(bool StopWhenBroken)
    {
        FWork->SolveLogicallyNoting(
            [this](const TDeduction& D) {
                TPathStep step { .X = D.X,
                    .Y = D.Y,
                    .Value = D.Value,
                    .Reason = D.Rule == lrTrivial ? prTrivial : prCombined,
                    .Unit = D.Unit,
                    .Source = D.Source,
                    .Text = {} };
                if (FWords)
                    step.Text = FWork->DeductionReason(D) + (D.Rule == lrTrivial ? ": " : ". ")
                        + CellText(D.X, D.Y) + " ist " + DigitText(D.Value) + ".";
                FPath.Steps.push_back(std::move(step));
            },
            StopWhenBroken);
        if (FProgress)
            FProgress->Report(FEmptyAtStart - EmptyCells(), FEmptyAtStart, "Felder begründet");
    }

    // True, with the ending's words, when nothing is left to reason about.
    bool Ended()
    {
        const int32_t empty = EmptyCells();
        if (const std::vector<TUnit> broken = FWork->OverfullUnits(); !broken.empty()) {
            const TBreak over = *Overfull(*FWork, broken.front());
            FPath.Ending = "Widerspruch: " + FWork->UnitName(over.Unit) + " hat "
                + AmountText(over.Count, over.Value) + ", erlaubt sind "
                + std::to_string(FWork->FHalf) + ". Das Rätsel hat keine Lösung.";
            return true;
        }
        if (FWork->CheckStatus() == ssSolved) {
            FPath.Solved = true;
            FPath.Ending = "Das Rätsel ist gelöst.";
            return true;
        }
        if (!FDead) {
            FDead.emplace(*FWork, FPath.Solutions, FProgress);
            FGrid.emplace(*FWork);
            FTrials.emplace(*FGrid, FTrialBudget, FProgress);
        }
        if (FDead->AnyLeft(*FWork))
            return false;
        FPath.Ending = "Keine Regel und keine Annahme legt eines der " + std::to_string(empty)
            + " übrigen Felder fest: das Rätsel hat mehrere Lösungen.";
        return true;
    }

    // The cheapest trial and the rules after it. False when the grade is known without it: a
    // path without words stops when trials of depth 1 no longer suffice.
    bool TakeTrial()
    {
        const TKavelo& work = *FWork;
        const auto dead
            = [&](int32_t X, int32_t Y, trilean V) { return FDead->Dead(work, X, Y, V); };
        std::optional<TTrial> trial = FTrials->First(1, dead);
        if (!trial && !FWords) {
            FPath.Grade = GradeDeepTrial;
            return false;
        }
        try {
            // Some value is dead, so some depth up to the number of empty cells refutes it.
            for (int32_t depth = 2; !trial; ++depth)
                trial = FTrials->First(depth, dead);
        } catch (const TBudgetSpent&) {
            TakeSearchStep();
            return true;
        }
        const TEnd end = EndOf(work, *trial);
        TPathStep step { .X = trial->X,
            .Y = trial->Y,
            .Value = OppositeValue[trial->Assumed],
            .Reason = prTrial,
            .Unit = end.Break.Unit,
            .Source = end.Break.Unit,
            .Assumed = trial->Assumed,
            .Depth = trial->Depth,
            .Text = {} };
        if (FWords)
            step.Text = TrialText(work, *trial, end);
        TakeStep(std::move(step));
        return true;
    }

    // The first dead value in reading order, which the search refutes, when deeper trials would
    // cost more than their budget.
    void TakeSearchStep()
    {
        const TKavelo& work = *FWork;
        for (int32_t Y = 0; Y < work.Side(); ++Y)
            for (int32_t X = 0; X < work.Side(); ++X)
                for (const trilean v : Values)
                    if (work.GetCell(X, Y) == triUnset && FDead->Dead(work, X, Y, v)) {
                        const trilean value = OppositeValue[v];
                        TakeStep({ .X = X,
                            .Y = Y,
                            .Value = value,
                            .Reason = prSearch,
                            .Unit = {},
                            .Source = {},
                            .Assumed = v,
                            .Depth = 0,
                            .Text = "Wäre " + CellText(X, Y) + " eine " + DigitText(v)
                                + ", hätte das Rätsel keine Lösung; das zeigt erst tieferes "
                                  "Probieren: also "
                                + DigitText(value) + "." });
                        return;
                    }
    }

    // A trial's cell, then the rules until they stop or a unit breaks; the trial grid follows.
    void TakeStep(TPathStep Step)
    {
        const int32_t X = Step.X, Y = Step.Y;
        const size_t first = FPath.Steps.size();
        FWork->SetCell(X, Y, Step.Value, smBacktracking1);
        FPath.Steps.push_back(std::move(Step));
        if (!FWork->Breaks(X, Y))
            ApplyRules(true);
        for (size_t i = first; i < FPath.Steps.size(); ++i)
            FGrid->Take(FPath.Steps[i].X, FPath.Steps[i].Y, FPath.Steps[i].Value);
    }
};

TSolutionPath MakePath(const TKavelo& Puzzle, bool Words, int64_t TrialBudget, TProgress* Progress)
{
    if (TBitTrialGrid::Fits(Puzzle))
        return TPathMaker<TBitTrialGrid>(Puzzle, Words, TrialBudget, Progress).Make();
    return TPathMaker<TPuzzleTrialGrid>(Puzzle, Words, TrialBudget, Progress).Make();
}

} // namespace

TSolutionPath TKavelo::ExplainSolution(TProgress* Progress, int64_t TrialBudget) const
{
    return MakePath(*this, true, TrialBudget, Progress);
}

int32_t TKavelo::Grade(TProgress* Progress) const
{
    return MakePath(*this, false, 0, Progress).Grade;
}
