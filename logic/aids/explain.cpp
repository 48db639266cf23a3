// The solution path: the rules' deductions and, where the rules stop, trials, the cheapest first;
// and the grade, the hardest reasoning the path needs.
//
// A trial of depth 1 assumes one value in a cell and lets the rules run until the grid is
// contradictory. A trial of depth d assumes a value and then reasons on as the path does, with
// trials of depth up to d - 1, until it is.
//
// Contradictory means: a row, column or block holds more than half of one value, or a line and
// a block must take more of one value in the free cells they share than one of them still
// lacks (the combined rule, asking too much). On a grid without a solution the rules may fill
// a cell with either value, depending on their order; with the second kind counted, any order
// of the rules finds a contradiction when one does, so a trial and the grade do not depend on
// the order in which the cells are written down. (An odd side, where a complete unit keeps a
// cell empty, knows only the first kind.)
#include "logic/aids/words.h"
#include "logic/search/solutionsearch.h"

#include <algorithm>
#include <span>

namespace {

constexpr trilean Values[] = { tri0, tri1 };

// Why a grid cannot be completed, as the counting rules see it.
struct TContradiction {
    // Overfull: the unit that holds Count values Value, more than half. Asking too much: the
    // target, which must take at least Count values Value in the Free cells it shares with
    // Source but lacks only Room of them.
    TUnit Unit;
    TUnit Source;
    trilean Value = triUnset;
    int32_t Count = 0;
    bool AsksTooMuch = false;
    int32_t Free = 0;
    int32_t Room = 0;
};

std::optional<TContradiction> Overfull(const TKavelo& P, const TUnit& U)
{
    const TCountTriple& counts = P.UnitCounts(U);
    for (const trilean v : Values)
        if (counts[v] > P.FHalf)
            return TContradiction { U, U, v, counts[v] };
    return std::nullopt;
}

// Line and Block cross in N cells. As the source of the combined rule for v, one of them can
// take at most need(v) more values v there, so at least free - need(v) of the free cells take
// the other value o, which the other unit may lack fewer of: too many when
// o(target) + v(source) + free > side. Either way round the sums are the line's ones with the
// block's zeros and the line's zeros with the block's ones, and the free cells are counted only
// where N of them could be too many. An odd side leaves a unit complete with one cell empty,
// which the rule does not know of.
std::optional<TContradiction> AsksTooMuch(const TKavelo& P, const TUnit& Line, const TUnit& Block)
{
    const int32_t N = P.FBlockSize, H = P.FHalf, side = P.Side();
    const TCountTriple& line = Line.Kind == ukColumn ? P.FColCounts[size_t(Line.Index)]
                                                     : P.FRowCounts[size_t(Line.Index)];
    const TCountTriple& block = P.FBlockCounts[size_t(Block.Index)];
    const int32_t most = std::max(line[tri1] + block[tri0], line[tri0] + block[tri1]);
    if (most + N <= side || side != 2 * H)
        return std::nullopt;
    const int32_t bx = Block.Index / N, by = Block.Index % N;
    int32_t free = 0;
    for (int32_t k = 0; k < N; ++k)
        free += Line.Kind == ukColumn ? P.GetCell(Line.Index, by * N + k) == triUnset
                                      : P.GetCell(bx * N + k, Line.Index) == triUnset;
    if (most + free <= side)
        return std::nullopt;
    for (const trilean v : Values)
        for (const auto& [source, target] : { std::pair(Line, Block), std::pair(Block, Line) }) {
            const trilean o = OppositeValue[v];
            const int32_t least = free - (H - P.UnitCounts(source)[v]);
            const int32_t room = H - P.UnitCounts(target)[o];
            if (least > room)
                return TContradiction { target, source, o, least, true, free, room };
        }
    return std::nullopt;
}

// U, then every unit that crosses it: a line's blocks, a block's columns and rows.
std::optional<TContradiction> ContradictionAround(const TKavelo& P, const TUnit& U)
{
    if (std::optional<TContradiction> found = Overfull(P, U))
        return found;
    const int32_t N = P.FBlockSize;
    for (int32_t k = 0; k < N; ++k) {
        std::optional<TContradiction> found;
        switch (U.Kind) {
        case ukColumn:
            found = AsksTooMuch(P, U, { ukBlock, (U.Index / N) * N + k });
            break;
        case ukRow:
            found = AsksTooMuch(P, U, { ukBlock, k * N + U.Index / N });
            break;
        case ukBlock:
            found = AsksTooMuch(P, { ukColumn, (U.Index / N) * N + k }, U);
            if (!found)
                found = AsksTooMuch(P, { ukRow, (U.Index % N) * N + k }, U);
            break;
        }
        if (found)
            return found;
    }
    return std::nullopt;
}

// The units of (X, Y): its column, its row, its block.
std::array<TUnit, 3> UnitsOf(const TKavelo& P, int32_t X, int32_t Y)
{
    const int32_t N = P.FBlockSize;
    return { TUnit { ukColumn, X }, TUnit { ukRow, Y }, TUnit { ukBlock, (X / N) * N + Y / N } };
}

// Every unit in the order OverfullUnits takes them.
std::optional<TContradiction> Contradiction(const TKavelo& P)
{
    if (const std::vector<TUnit> overfull = P.OverfullUnits(); !overfull.empty())
        return Overfull(P, overfull.front());
    for (const TUnitKind kind : { ukColumn, ukRow })
        for (int32_t i = 0; i < P.Side(); ++i)
            if (std::optional<TContradiction> found = ContradictionAround(P, { kind, i }))
                return found;
    return std::nullopt;
}

// A copy of the puzzle on which values are assumed, each followed by the rules, and taken back.
class TTrialGrid {
public:
    explicit TTrialGrid(const TKavelo& P)
        : FGrid(P.Clone())
        , FSeen(size_t(3 * P.Side()), 0)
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
    // Sets an empty cell of a grid that is not contradictory, and that the rules have left, to
    // V and applies the rules until they stop or a unit is overfull. The contradiction, if the
    // grid is then contradictory; only units that changed are looked at.
    std::optional<TContradiction> Assume(int32_t X, int32_t Y, trilean V)
    {
        FGrid->SetCell(X, Y, V, smBacktracking2);
        const bool kept = FGrid->SolveLogicallyAfter(X, Y, &FFilled);
        FTrail.push_back(FGrid->Index(X, Y));
        FTrail.insert(FTrail.end(), FFilled.begin(), FFilled.end());
        if (!kept) {
            const int32_t last = FTrail.back();
            for (const TUnit& U : UnitsOf(*FGrid, last / Side(), last % Side()))
                if (std::optional<TContradiction> found = Overfull(*FGrid, U))
                    return found;
        }
        return ChangedUnitsAskTooMuch(FTrail.size() - FFilled.size() - 1);
    }
    // Whether the last Assume's rules filled a cell.
    bool RulesFilled() const { return !FFilled.empty(); }
    // The cells set since Mark, as indexes X*side + Y.
    std::span<const int32_t> SetSince(size_t Mark) const
    {
        return { FTrail.data() + Mark, FTrail.size() - Mark };
    }
    // A cell the path settled on its own copy.
    void Take(int32_t X, int32_t Y, trilean V) { FGrid->SetCell(X, Y, V, smUnknown); }

private:
    const std::unique_ptr<TKavelo> FGrid;
    std::vector<int32_t> FTrail; // the cells set since the first mark, as indexes
    std::vector<int32_t> FFilled;
    std::vector<uint8_t> FSeen; // [unit]: columns, rows, blocks

    size_t Slot(const TUnit& U) const { return size_t(U.Kind) * size_t(Side()) + size_t(U.Index); }

    std::optional<TContradiction> ChangedUnitsAskTooMuch(size_t From)
    {
        std::optional<TContradiction> found;
        std::vector<size_t> seen;
        for (size_t i = From; i < FTrail.size() && !found; ++i)
            for (const TUnit& U : UnitsOf(*FGrid, FTrail[i] / Side(), FTrail[i] % Side()))
                if (!found && !FSeen[Slot(U)]) {
                    FSeen[Slot(U)] = 1;
                    seen.push_back(Slot(U));
                    found = ContradictionAround(*FGrid, U);
                }
        for (const size_t slot : seen)
            FSeen[slot] = 0;
        return found;
    }
};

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

// Ends the search for a deeper trial whose budget is spent.
struct TBudgetSpent { };

// Trials on a grid that the rules have left. Trials of depth 1 cost at most two for each empty
// cell; every trial that a search for a deeper one makes counts against Budget, and once it is
// spent such searches end with TBudgetSpent.
class TTrials {
public:
    TTrials(TTrialGrid& Grid, int32_t BlockSize, int64_t Budget, TProgress* Progress)
        : FGrid(Grid)
        , FBlockSize(BlockSize)
        , FBudget(Budget)
        , FProgress(Progress)
        , FQuiet(size_t(Grid.Side() * Grid.Side()) * 2)
    {
    }

    // The first assumption that trials of depth Depth refute: cells in reading order, 0 before
    // 1, among the values Worth(X, Y, V) lets through. The grid holds the same values
    // afterwards.
    template <typename TWorth> std::optional<TTrial> First(int32_t Depth, const TWorth& Worth)
    {
        FCounting = Depth > 1;
        if (Depth == 1)
            ForgetQuietNearChanges();
        std::vector<TSettled> settled;
        for (int32_t Y = 0; Y < FGrid.Side(); ++Y)
            for (int32_t X = 0; X < FGrid.Side(); ++X)
                if (FGrid.Empty(X, Y))
                    for (const trilean v : Values)
                        if (Worth(X, Y, v)
                            && (Depth == 1 ? RefuteByRules(X, Y, v)
                                           : Refute(X, Y, v, Depth, settled)))
                            return TTrial { X, Y, v, Depth, std::move(settled) };
        return std::nullopt;
    }

    // A cell that the path settled; the grid takes it too.
    void Take(int32_t X, int32_t Y, trilean V)
    {
        FGrid.Take(X, Y, V);
        const int32_t N = FBlockSize;
        FChangedColumnBands |= uint64_t(1) << (X / N);
        FChangedRowBands |= uint64_t(1) << (Y / N);
    }

private:
    TTrialGrid& FGrid;
    const int32_t FBlockSize;
    int64_t FBudget;
    bool FCounting = false; // a deeper trial is searched for
    TProgress* const FProgress;
    std::vector<TSettled> FInner; // what trials deeper inside settle, which no one reads

    // Takes the grid back to a mark however the trial ends.
    struct TTakeBack {
        TTrialGrid& Grid;
        const size_t Mark;
        ~TTakeBack() { Grid.Undo(Mark); }
    };

    // A trial of depth 1 on the grid itself that found nothing finds nothing again until a cell
    // is set in the band of blocks, across or down, of a block whose cells it set: a rule, an
    // overfull unit or a crossing that asks too much needs a unit that a new cell touches and
    // one that the trial touched, which then share a band. So such a trial is kept with the
    // bands it touched, one bit per band, and made again only after a change there.
    struct TQuiet {
        bool Known = false;
        uint64_t ColumnBands = 0;
        uint64_t RowBands = 0;
    };
    std::vector<TQuiet> FQuiet; // [(X*side + Y)*2 + V - 1]
    uint64_t FChangedColumnBands = 0; // since the last trials of depth 1
    uint64_t FChangedRowBands = 0;

    TQuiet& Quiet(int32_t X, int32_t Y, trilean V)
    {
        return FQuiet[size_t(X * FGrid.Side() + Y) * 2 + V - 1];
    }

    void ForgetQuietNearChanges()
    {
        for (TQuiet& quiet : FQuiet)
            if ((quiet.ColumnBands & FChangedColumnBands) || (quiet.RowBands & FChangedRowBands))
                quiet.Known = false;
        FChangedColumnBands = FChangedRowBands = 0;
    }

    bool RefuteByRules(int32_t X, int32_t Y, trilean V)
    {
        TQuiet& quiet = Quiet(X, Y, V);
        if (quiet.Known)
            return false;
        PollCancel(FProgress);
        const TTakeBack takeBack { FGrid, FGrid.Mark() };
        if (FGrid.Assume(X, Y, V))
            return true;
        quiet = { true, 0, 0 };
        for (const int32_t i : FGrid.SetSince(takeBack.Mark)) {
            quiet.ColumnBands |= uint64_t(1) << (i / FGrid.Side() / FBlockSize);
            quiet.RowBands |= uint64_t(1) << (i % FGrid.Side() / FBlockSize);
        }
        return false;
    }

    // Whether trials of depth Depth refute V at (X, Y); the grid is as before.
    bool Refute(int32_t X, int32_t Y, trilean V, int32_t Depth, std::vector<TSettled>& Settled)
    {
        PollCancel(FProgress);
        if (FCounting && --FBudget < 0)
            throw TBudgetSpent();
        Settled.clear();
        const TTakeBack takeBack { FGrid, FGrid.Mark() };
        return FGrid.Assume(X, Y, V) || (Depth > 1 && Contradict(Depth - 1, Settled));
    }

    // Trials up to MaxDepth, each followed by the rules, until the grid is contradictory, the
    // shallower first. Which of several trials of one depth comes first does not change whether
    // it ends so, as each only fills what the grid forces: the candidates are visited in turn
    // from the last trial on, so that none is tried again before all others were.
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
                    if (FGrid.Assume(X, Y, OppositeValue[v]))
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

    int32_t EmptyCells() const
    {
        return int32_t(std::count(FWork->FCells.begin(), FWork->FCells.end(), triUnset));
    }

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
