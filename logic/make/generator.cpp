#include "logic/search/solutionsearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The constants that steer generation.
// From a quarter of the cells covered on, every fill is checked for leaving a solution; the
// sparser grid before is taken to stay solvable, which spares a search per fill.
constexpr int32_t CheckedFrom(int32_t Cells) { return Cells / 4; }
// An easy puzzle receives extra givens from its solution until at most this many cells are empty.
constexpr int32_t EasyEmptyCells = 100;

trilean Invert(trilean Value, bool Inverted) { return Inverted ? OppositeValue[Value] : Value; }

// Cells the working copy deduced or guessed; the generator's own cells carry smFixed.
bool Determined(const TKavelo& Working, const TCellPosition& P)
{
    const TSolutionMethod m = Working.GetMethod(P.X, P.Y);
    return m == smBacktracking1 || m == smLogicTrivial || m == smLogicCombined;
}

// Whether G still has an open member, with the reference value its determined members imply
// (triUnset when none is determined). False as soon as two determined members disagree.
bool CanFillGroup(const TKavelo& Working, const TPositionGroup& G, trilean& Value)
{
    Value = triUnset;
    size_t count = 0;
    for (const TCellPosition& P : G) {
        if (!Determined(Working, P))
            continue;
        const trilean value = Working.GetCell(P.X, P.Y);
        if (count == 0)
            Value = Invert(value, P.Inverted);
        else if (value != Invert(Value, P.Inverted))
            return false;
        ++count;
    }
    return count < G.size();
}

// Whether no cell belongs to two groups.
bool Disjoint(const TPositionsArray& Groups, int32_t Side)
{
    std::vector<bool> seen(size_t(Side) * size_t(Side), false);
    for (const TPositionGroup& G : Groups)
        for (const TCellPosition& P : G) {
            const size_t i = size_t(P.X) * size_t(Side) + size_t(P.Y);
            if (seen[i])
                return false;
            seen[i] = true;
        }
    return true;
}

// Every cell empty, with the method smFixed.
void Clear(TKavelo& Puzzle)
{
    for (int32_t X = 0; X < Puzzle.Side(); ++X)
        for (int32_t Y = 0; Y < Puzzle.Side(); ++Y)
            Puzzle.SetCell(X, Y, triUnset, smFixed);
}

// Without symmetry every cell is a group of its own, number side*X + Y.
TPositionsArray SingleCellGroups(int32_t Side)
{
    TPositionsArray singles;
    for (int32_t X = 0; X < Side; ++X)
        for (int32_t Y = 0; Y < Side; ++Y)
            singles.push_back({ { X, Y, false } });
    return singles;
}

// Phase 1: visits the groups in random order and gives each visited group values, as the rule
// solver's deductions on a working copy dictate or at random, always a whole group at a time so
// that the symmetry holds; from a share of the grid on, a fill that leaves no solution is taken
// back. Ends when at most one group is left or every cell is covered.
class TFillPhase {
public:
    TFillPhase(TKavelo& Puzzle, const TPositionsArray& Groups, TProgress* Progress)
        : FPuzzle(Puzzle)
        , FGroups(Groups)
        , FProgress(Progress)
        , FTotal(Puzzle.Side() * Puzzle.Side())
        , FDisjoint(Disjoint(Groups, Puzzle.Side()))
        , FWorking(Puzzle.Clone())
    {
        for (int32_t i = 0; i < int32_t(Groups.size()); ++i)
            FPool.push_back(i);
    }

    void Run()
    {
        const int32_t groupCount = int32_t(FGroups.size());
        while (!FPool.empty()) {
            trilean value;
            const TPositionGroup& G = DrawFillable(value);
            if (value == triUnset)
                value = trilean(Random(2) + 1);
            if (FProgress)
                FProgress->Report(FCovered, FTotal, "Felder belegt");
            Fill(G, value);
            if (FCovered >= CheckedFrom(FTotal) && !LeavesASolution())
                for (const TCellPosition& P : G)
                    FPuzzle.SetCell(P.X, P.Y, triUnset, smUnknown);
            if (FDrawn >= groupCount - 1 || FCovered >= FTotal)
                break;
        }
        if (FProgress)
            FProgress->Report(FTotal, FTotal, "Felder belegt");
    }

private:
    TKavelo& FPuzzle;
    const TPositionsArray& FGroups;
    TProgress* const FProgress;
    const int32_t FTotal; // cells
    const bool FDisjoint; // no cell in two groups
    std::unique_ptr<TKavelo> FWorking; // the puzzle advanced by the rule solver
    TSolutionSearch FOracle;
    std::vector<int32_t> FPool; // groups not drawn yet
    int32_t FDrawn = 0;
    int32_t FCovered = 0; // members of the groups drawn, filled or not

    // Draws until a group can be filled, or the pool runs empty (the last group drawn is then
    // filled all the same); Value is the reference value its determined members imply.
    const TPositionGroup& DrawFillable(trilean& Value)
    {
        const TPositionGroup* G;
        bool fillable;
        do {
            G = &FGroups[DrawFrom(FPool)];
            ++FDrawn;
            FCovered += int32_t(G->size());
            fillable = CanFillGroup(*FWorking, *G, Value);
        } while (!fillable && !FPool.empty());
        return *G;
    }

    // Sets the members the working copy has not determined, then advances a fresh working copy.
    void Fill(const TPositionGroup& G, trilean Value)
    {
        for (const TCellPosition& P : G)
            if (!Determined(*FWorking, P))
                FPuzzle.SetCell(P.X, P.Y, Invert(Value, P.Inverted), smFixed);
        FWorking = FPuzzle.Clone();
        FWorking->SolveLogically();
    }

    // The working copy keeps what the count left in it, also after an undo. A count that finds
    // nothing leaves it as it was (it is at the rule solver's fixpoint already), so the faster
    // HasSolution may answer no in its place. A count that finds a solution writes it back, yet
    // from here on the working copy is read only at members of groups not drawn yet: their
    // methods are never smUnknown, so the write-back keeps them, and with them the values of the
    // determined ones. Unless groups share cells, the answer is therefore all the count
    // contributes, and HasSolution gives it far faster.
    bool LeavesASolution()
    {
        return FOracle.HasSolution(*FWorking, FProgress)
            && (FDisjoint || FWorking->CountSolutions(false, 0, nullptr, FProgress) > 0);
    }
};

// Phase 3: the solutions of the half-made puzzle, at most the list limit.
TSolutionList EnumerateSolutions(const TKavelo& Puzzle, TProgress* Progress)
{
    TSolutionList solutions;
    Puzzle.Clone()->CountSolutions(true, 0, &solutions, Progress);
    if (solutions.empty())
        throw EAssertionFailed("Ungültige Lösung generiert");
    return solutions;
}

// The score a solution should have: the smallest for easy, the largest for hard, the integer
// average for normal.
int32_t TargetScore(const std::vector<int32_t>& Scores, TDifficulty Difficulty)
{
    int32_t target = Scores[0];
    int64_t sum = 0;
    for (const int32_t score : Scores) {
        sum += score;
        if (Difficulty == dEasy)
            target = std::min(target, score);
        else if (Difficulty == dHard)
            target = std::max(target, score);
    }
    if (Difficulty == dNormal)
        target = int32_t(sum / int64_t(Scores.size()));
    return target;
}

// Phase 3, continued: the solution whose score is nearest the difficulty's target, symmetry
// breaches weighing in; the first of equal costs wins.
const TKavelo& ChooseSolution(
    const TSolutionList& Solutions, TDifficulty Difficulty, const TPositionsArray& Groups)
{
    std::vector<int32_t> scores;
    for (const auto& s : Solutions)
        scores.push_back(s->DifficultyScore());
    const int32_t target = TargetScore(scores, Difficulty);
    // Groups of one cell, as without symmetry, are never breached: thousands of solutions
    // need not be judged cell by cell.
    const bool grouped = std::any_of(
        Groups.begin(), Groups.end(), [](const TPositionGroup& G) { return G.size() > 1; });
    const TKavelo* chosen = nullptr;
    int32_t bestCost = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < Solutions.size(); ++i) {
        const int32_t cost = std::abs(scores[i] - target)
            + (grouped ? Solutions[i]->SymmetryViolations(Groups) : 0);
        if (cost < bestCost) {
            bestCost = cost;
            chosen = Solutions[i].get();
        }
    }
    return *chosen;
}

// Phase 4: givens where the search had to guess on its way to Chosen, which makes the solution
// unique. Past the list limit an smBacktracking1 mark no longer proves that the other value
// failed, so those count as guesses too.
void FixGuessedCells(TKavelo& Puzzle, const TKavelo& Chosen, bool LimitReached)
{
    for (int32_t X = 0; X < Puzzle.Side(); ++X)
        for (int32_t Y = 0; Y < Puzzle.Side(); ++Y) {
            const TSolutionMethod m = Chosen.GetMethod(X, Y);
            if (m == smBacktracking2 || (m == smBacktracking1 && LimitReached))
                Puzzle.SetCell(X, Y, Chosen.GetCell(X, Y), smFixed);
        }
}

// Phase 5 for an easy puzzle: givens from Chosen at random cells until few cells are empty.
void AddGivensUntilEasy(TKavelo& Puzzle, const TKavelo& Chosen)
{
    const int32_t side = Puzzle.Side();
    int32_t empty = Puzzle.EmptyCount();
    std::vector<int32_t> cells(size_t(side) * size_t(side)); // entry X*side + Y is cell (X, Y)
    for (int32_t i = 0; i < side * side; ++i)
        cells[i] = i;
    while (empty > EasyEmptyCells && cells.size() > 1) {
        const int32_t i = DrawFrom(cells);
        if (Puzzle.FCells[i] == triUnset) {
            Puzzle.SetCell(i / side, i % side, Chosen.FCells[i], smFixed);
            --empty;
        }
    }
}

} // namespace

void TKavelo::Generate(TDifficulty Difficulty, const TPositionsArray& Groups,
    const TGenerateSettings& Settings, TProgress* Progress)
{
    UndoOnCancel(Progress, [&] { GenerateInPlace(Difficulty, Groups, Settings, Progress); });
}

void TKavelo::GenerateInPlace(TDifficulty Difficulty, const TPositionsArray& Groups,
    const TGenerateSettings& Settings, TProgress* Progress)
{
    RandomSeed(Settings.Seed ? *Settings.Seed : MillisecondTicks());
    Clear(*this);
    const TPositionsArray singles = Groups.empty() ? SingleCellGroups(Side()) : TPositionsArray();
    const TPositionsArray& groups = Groups.empty() ? singles : Groups;

    // Givens for whole groups, as the rule solver dictates or at random, kept solvable.
    TFillPhase(*this, groups, Progress).Run();
    // The half-made puzzle as a snapshot, before the solutions are enumerated.
    if (Settings.WriteSnapshot)
        Settings.WriteSnapshot(ToText());
    // One solution to aim at, and the guesses on the way to it as givens: it is then unique.
    const TSolutionList solutions = EnumerateSolutions(*this, Progress);
    const TKavelo& chosen = ChooseSolution(solutions, Difficulty, groups);
    FixGuessedCells(*this, chosen, solutions.size() >= size_t(SolutionListLimit));
    // The difficulty's pass.
    switch (Difficulty) {
    case dEasy:
        AddGivensUntilEasy(*this, chosen);
        break;
    case dNormal:
        break;
    case dHard:
        MinimizeInPlace(Progress);
        break;
    }
}
