// The solution path: the rules' deductions and, where the rules stop, trials (trials.h), the
// cheapest first; and the grade, the hardest reasoning the path needs.
#include "logic/aids/trials.h"
#include "logic/aids/words.h"

#include <algorithm>

namespace {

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

// How Trial is refuted in the end, and whether the rules filled cells first.
struct TEnd {
    TContradiction Contradiction;
    bool ByRules = false;
};

// Found again on a copy of G: the assumption, then each settled cell, until the grid is
// contradictory.
TEnd EndOf(const TKavelo& G, const TTrial& Trial)
{
    TTrialGrid copy(G);
    std::optional<TContradiction> found = copy.Assume(Trial.X, Trial.Y, Trial.Assumed);
    for (size_t i = 0; i < Trial.Settled.size() && !found; ++i)
        found = copy.Assume(Trial.Settled[i].X, Trial.Settled[i].Y, Trial.Settled[i].Value);
    if (!found)
        throw EAssertionFailed("Annahme ohne Widerspruch");
    return { *found, copy.RulesFilled() };
}

// Why the source's free cells in the target ask too much, as a fact ("In Block 9 fehlt nur noch
// 1 Null, seine 3 freien Felder in Spalte 2 bekommen also mindestens 2 Einsen, Spalte 2 braucht
// aber nur noch 1 Eins") or as what an assumption would lead to (conjunctive, and "nach den
// Regeln" when the rules fill cells first).
std::string TooMuchText(const TKavelo& G, const TContradiction& C, bool Would, bool ByRules)
{
    const trilean v = OppositeValue[C.Value];
    const int32_t need = C.Free - C.Count;
    const std::string source = G.UnitName(C.Source), target = G.UnitName(C.Unit);
    const std::string byRules = ByRules ? "nach den Regeln " : "";
    const std::string lacking = need == 0
        ? (Would ? "hätte " : "") + byRules + source + (Would ? "" : " hat") + " schon "
            + AmountText(G.FHalf, v)
        : (Would ? (need == 1 ? "fehlte " : "fehlten ") : "") + byRules + "in " + source
            + (Would            ? ""
                    : need == 1 ? " fehlt"
                                : " fehlen")
            + " nur noch " + AmountText(need, v);
    return lacking + ", " + PossessiveText(C.Source, "") + " " + std::to_string(C.Free)
        + " freien Felder in " + target + (Would ? " bekämen" : " bekommen") + " also mindestens "
        + AmountText(C.Count, C.Value) + ", " + target + " braucht aber nur noch "
        + AmountText(C.Room, C.Value);
}

// What would follow from an assumption: "hätte Spalte 2 neun Einsen", or a crossing that would
// ask too much; "nach den Regeln" when the rules fill cells first.
std::string WouldText(const TKavelo& G, const TContradiction& C, bool ByRules)
{
    if (C.AsksTooMuch)
        return TooMuchText(G, C, true, ByRules);
    return "hätte " + G.UnitName(C.Unit) + " " + (ByRules ? "nach den Regeln " : "")
        + AmountWords(C.Count, C.Value);
}

// The same as a fact, for the end of a path: "Zeile 1 hat 3 Nullen, erlaubt sind 2".
std::string ContradictionText(const TKavelo& G, const TContradiction& C)
{
    if (!C.AsksTooMuch)
        return G.UnitName(C.Unit) + " hat " + AmountText(C.Count, C.Value) + ", erlaubt sind "
            + std::to_string(G.FHalf);
    std::string text = TooMuchText(G, C, false, false);
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "Wäre Feld (2, 7) eine 1, hätte Spalte 2 neun Einsen: also 0.", with the cells deeper trials
// settle on the way.
std::string TrialText(const TKavelo& G, const TTrial& Trial, const TEnd& End)
{
    std::string text = "Wäre " + CellText(Trial.X, Trial.Y) + " eine " + DigitText(Trial.Assumed);
    if (!Trial.Settled.empty())
        text += ", folgten aus weiteren Annahmen " + SettledText(Trial.Settled) + ", und dann";
    return text + (Trial.Settled.empty() ? ", " : " ")
        + WouldText(G, End.Contradiction, End.ByRules) + ": also "
        + DigitText(OppositeValue[Trial.Assumed]) + ".";
}

// Makes the path of a puzzle, or, without words, only as much of it as its grade needs. The
// working puzzle takes every step, so that the rules' words read its counts; the trial grid
// follows it.
class TPathMaker {
public:
    TPathMaker(const TKavelo& Puzzle, bool Words, int64_t TrialBudget, TProgress* Progress)
        : FWork(Puzzle.Clone())
        , FWords(Words)
        , FTrialBudget(TrialBudget)
        , FProgress(Progress)
        , FEmptyAtStart(EmptyCells())
    {
    }

    // The grade counts the steps up to the first contradiction only: the rules that
    // SolveLogically goes on with on a contradictory grid depend on its order.
    TSolutionPath Make()
    {
        FPath.Solutions = CountOf(*FWork, FProgress);
        if (Contradiction(*FWork))
            FNeeded = 0;
        ApplyRules(false);
        NoticeContradiction();
        while (!Ended())
            if (!TakeTrial())
                return FPath;
        for (size_t i = 0; i < std::min(FPath.Steps.size(), FNeeded); ++i)
            FPath.Grade = std::max(FPath.Grade, GradeOf(FPath.Steps[i]));
        return FPath;
    }

private:
    const std::unique_ptr<TKavelo> FWork; // the grid as the steps so far leave it
    const bool FWords;
    const int64_t FTrialBudget;
    TProgress* const FProgress;
    const int32_t FEmptyAtStart;
    std::optional<TDeadValues> FDead; // these three are made once the rules first stop
    std::optional<TTrialGrid> FGrid;
    std::optional<TTrials> FTrials;
    TSolutionPath FPath;
    size_t FNeeded = SIZE_MAX; // the steps up to the first contradiction, while there is none

    // During the rules that SolveLogically fills in: whether the last step's cell made the grid
    // contradictory.
    void NoticeContradiction()
    {
        if (FNeeded != SIZE_MAX || FPath.Steps.empty())
            return;
        const TPathStep& last = FPath.Steps.back();
        for (const TUnit& U : UnitsOf(*FWork, last.X, last.Y))
            if (ContradictionAround(*FWork, U))
                FNeeded = FPath.Steps.size();
    }

    int32_t EmptyCells() const { return FWork->EmptyCount(); }

    // The rules until they stop, each deduction a step; StopWhenBroken ends them at a break.
    void ApplyRules(bool StopWhenBroken)
    {
        FWork->SolveLogicallyNoting(
            [this](const TDeduction& D) {
                NoticeContradiction();
                TPathStep step { .X = D.X,
                    .Y = D.Y,
                    .Value = D.Value,
                    .Reason = D.Rule == lrTrivial ? prTrivial : prCombined,
                    .Unit = D.Unit,
                    .Source = D.Source,
                    .Assumed = triUnset,
                    .Depth = 0,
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
        if (const std::optional<TContradiction> found = Contradiction(*FWork)) {
            FPath.Ending = "Widerspruch: " + ContradictionText(*FWork, *found)
                + ". Das Rätsel hat keine Lösung.";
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
            FTrials.emplace(*FGrid, FWork->FBlockSize, FTrialBudget, FProgress);
        }
        if (FDead->AnyLeft(*FWork))
            return false;
        FPath.Ending = "Keine Regel und keine Annahme legt eines der "
            + std::to_string(EmptyCells())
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
            .Unit = end.Contradiction.Unit,
            .Source = end.Contradiction.Source,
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
                for (const trilean v : BothValues)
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
            FTrials->Take(FPath.Steps[i].X, FPath.Steps[i].Y, FPath.Steps[i].Value);
    }
};

} // namespace

TSolutionPath TKavelo::ExplainSolution(TProgress* Progress, int64_t TrialBudget) const
{
    return TPathMaker(*this, true, TrialBudget, Progress).Make();
}

int32_t TKavelo::Grade(TProgress* Progress) const
{
    return TPathMaker(*this, false, 0, Progress).Make().Grade;
}
