#include "logic/solutionsearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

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
    const int32_t side = Side();
    for (int32_t X = 0; X < side; ++X)
        for (int32_t Y = 0; Y < side; ++Y)
            SetCell(X, Y, triUnset, smFixed);

    // Without symmetry every cell is a group of its own, number side*X + Y.
    TPositionsArray singles;
    if (Groups.empty())
        for (int32_t X = 0; X < side; ++X)
            for (int32_t Y = 0; Y < side; ++Y)
                singles.push_back({ { X, Y, false } });
    const TPositionsArray& groups = Groups.empty() ? singles : Groups;
    const int32_t groupCount = int32_t(groups.size());

    // Fill phase: whole groups at a time, at random where the rule solver leaves a choice; from a
    // quarter of the grid on, a fill that leaves no solution is taken back.
    const int32_t total = side * side;
    const int32_t quarter = total / 4;
    int32_t drawn = 0;
    int32_t covered = 0;
    std::vector<int32_t> pool(groupCount);
    for (int32_t i = 0; i < groupCount; ++i)
        pool[i] = i;
    std::unique_ptr<TKavelo> working = Clone();
    TSolutionSearch oracle;
    const bool disjoint = Disjoint(groups, side);
    while (!pool.empty()) {
        const TPositionGroup* G;
        trilean value;
        bool fill;
        do {
            G = &groups[DrawFrom(pool)];
            ++drawn;
            covered += int32_t(G->size());
            fill = CanFillGroup(*working, *G, value);
        } while (!fill && !pool.empty());
        if (value == triUnset)
            value = trilean(Random(2) + 1);
        if (Progress)
            Progress->Report(covered, total, "Felder belegt");

        for (const TCellPosition& P : *G)
            if (!Determined(*working, P))
                SetCell(P.X, P.Y, Invert(value, P.Inverted), smFixed);
        working = Clone();
        working->SolveLogically();

        // The working copy keeps what the count left in it, also after an undo. A count that
        // finds nothing leaves it as it was (it is at the rule solver's fixpoint already), so
        // the faster HasSolution may answer no in its place. A count that finds a solution
        // writes it back, yet from here on the working copy is read only at members of groups
        // not drawn yet: their methods are never smUnknown, so the write-back keeps them, and
        // with them the values of the determined ones. Unless groups share cells, the answer
        // is therefore all the count contributes, and HasSolution gives it far faster.
        if (covered >= quarter
            && !(oracle.HasSolution(*working, Progress)
                && (disjoint || working->CountSolutions(false, 0, nullptr, Progress) > 0)))
            for (const TCellPosition& P : *G)
                SetCell(P.X, P.Y, triUnset, smUnknown);
        if (drawn >= groupCount - 1 || covered >= total)
            break;
    }

    if (Progress)
        Progress->Report(total, total, "Felder belegt");

    // Snapshot of the half-made puzzle, before the solutions are enumerated.
    SaveSnapshot(Settings);

    working = Clone();
    TSolutionList solutions;
    working->CountSolutions(true, 0, &solutions, Progress);
    if (solutions.empty())
        throw EAssertionFailed("Ungültige Lösung generiert");

    // Choose: score nearest the difficulty's target, symmetry breaches weighing in; the first
    // of equal costs wins.
    std::vector<int32_t> scores;
    for (const auto& s : solutions)
        scores.push_back(s->DifficultyScore());
    int32_t target = scores[0];
    int64_t sum = 0;
    for (const int32_t score : scores) {
        sum += score;
        if (Difficulty == dEasy)
            target = std::min(target, score);
        else if (Difficulty == dHard)
            target = std::max(target, score);
    }
    if (Difficulty == dNormal)
        target = int32_t(sum / int64_t(scores.size()));
    const TKavelo* chosen = nullptr;
    int32_t bestCost = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < solutions.size(); ++i) {
        const int32_t cost
            = std::abs(scores[i] - target) + solutions[i]->SymmetryViolations(groups);
        if (cost < bestCost) {
            bestCost = cost;
            chosen = solutions[i].get();
        }
    }

    // Givens where the search had to guess. Past the list limit an smBacktracking1 mark no
    // longer proves that the other value failed, so those count as guesses too.
    const bool limitReached = solutions.size() >= size_t(SolutionListLimit);
    for (int32_t X = 0; X < side; ++X)
        for (int32_t Y = 0; Y < side; ++Y) {
            const TSolutionMethod m = chosen->GetMethod(X, Y);
            if (m == smBacktracking2 || (m == smBacktracking1 && limitReached))
                SetCell(X, Y, chosen->GetCell(X, Y), smFixed);
        }

    if (Difficulty == dEasy) {
        int32_t empty = 0;
        for (const trilean c : FCells)
            empty += c == triUnset;
        std::vector<int32_t> cells(total); // entry X*side + Y is cell (X, Y)
        for (int32_t i = 0; i < total; ++i)
            cells[i] = i;
        while (empty > 100 && cells.size() > 1) {
            const int32_t i = DrawFrom(cells);
            if (FCells[i] == triUnset) {
                SetCell(i / side, i % side, chosen->FCells[i], smFixed);
                --empty;
            }
        }
    } else if (Difficulty == dHard) {
        MinimizeInPlace(Progress);
    }
}
