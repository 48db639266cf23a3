// The trials of the solution path: assumptions followed by the rules on a copy of the puzzle,
// the search for the cheapest refutation of depth 1 and deeper, and the values a trial may
// refute. A trial of depth 1 assumes one value in a cell and lets the rules run until the grid
// is contradictory. A trial of depth d assumes a value and then reasons on as the path does,
// with trials of depth up to d - 1, until it is.
#pragma once

#include "logic/aids/contradiction.h"
#include "logic/search/solutionsearch.h"

#include <algorithm>
#include <span>
#include <vector>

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
                    for (const trilean v : BothValues)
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
            for (const trilean v : BothValues)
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
