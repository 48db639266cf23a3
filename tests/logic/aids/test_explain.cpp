// The solution path step by step: every rule step proved by the counts before it, every trial
// refuted by the plain search, the rules' steps first exactly as SolveLogically makes them, the
// path of a one-solution puzzle ending in its solution; and the grade under the symmetries that
// leave a puzzle's difficulty as it is.
#include "files/files.h"
#include "fixtures.h"
#include "search/plainsearch.h"
#include "tempfolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Grade1Of16
    = { "..1.0..0.....1.1", "1...00...1.1.111", "1...00...000..1.", ".0....00..00..0.",
          "1........0....00", "1.1.110.1..00000", "...0..01.00.....", ".1..11.1...10..0",
          ".01..1.1..0.....", "10.0............", "1...0.01.....1.1", "....000...0.01..",
          "..11....11...11.", "1.1..10.1.....0.", ".00...01..0.....", "0..0..0....00.0." };
const std::vector<std::string> Grade2Of16
    = { "1...1...111.1.1.", "...0......001...", "1..0...0.0.011..", ".....000...0.10.",
          "...0...0..0...0.", "10..........111.", ".00..1101.0.11..", ".0001.1...0.....",
          "11.0...01..0..0.", ".....0.0.00..0..", "..1......1.0....", "111.1...1.1....1",
          "1....1.0.11.11..", "......00...00...", ".0.01.1.1.1...0.", "..0.1...1.....00" };
const std::vector<std::string> Grade4Of16
    = { "11...1.....1..01", "..1...10..0.10..", "..1.0.1.1111...1", "....0...1...1...",
          "...0......001.0.", "..11.1...1.11...", "0...0...0.0...0.", "....0.1..1....0.",
          "11..01..........", ".0..00.00..00...", "1.11.11....11...", "..1.0.1....0.00.",
          ".0.00..0..0.....", "0..0...0010.1...", "1.1......1......", ".000.0.00.00...." };

// Column 1 lacks one zero, and its four free cells in block 1 would take at least three ones,
// which block 1 has no room for: a contradiction before any rule fills a cell.
const std::vector<std::string> AsksTooMuchOf16
    = { ".111............", ".111............", ".1..............", "................",
          "0...............", "0...............", "0...............", "0...............",
          "0...............", "0...............", "0...............", "................",
          "................", "................", "................", "................" };
// Wrong entries that the trivial rule alone shows up; the rules go on to fill cells with the
// combined rule in one order of them but not in another.
const std::vector<std::string> WrongEntriesOf16
    = { "0....0....0....0", "....1..0....1110", "0.0..0..0.00...0", ".1.1.0.0...0....",
          ".111..1....0..1.", "...0000...00...0", "0.0....0.0..1..0", ".1....1...00.1..",
          ".111.1.....01...", "....1..0.0..1..0", "...........011..", "01....00.0.0..0.",
          "010..000..0....0", ".1.1...0.1....0.", "......0.1.1..1..", ".1..0.00....1.00" };
// Several solutions, and one order of the rules sees a trial of depth 1 only as a crossing that
// asks too much.
const std::vector<std::string> SeveralOf16
    = { "1....0...1111..0", "1..0...011..10.0", "..0.00........0.", "111......1..1...",
          "........11...11.", ".0.000.0.....0..", "..0.0........1..", "......1.1.1....1",
          "......1.1.1.....", "..0.0.........0.", ".0.0001.1.1.1...", "100.....11...1.0",
          "111......1..1...", ".1..00....11..0.", "1..0..0011...0.0", "1..0000..111...0" };

// Rows with one character changed: a wrong entry, or a given taken away.
std::vector<std::string> Changed(std::vector<std::string> Rows, int32_t X, int32_t Y, char C)
{
    Rows[size_t(Y)][size_t(X)] = C;
    return Rows;
}

std::unique_ptr<TKavelo> Generated(int32_t N, TDifficulty Difficulty, uint32_t Seed)
{
    const TTempFolder folder;
    auto p = TKavelo::Create(N);
    p->Generate(Difficulty, {}, { SnapshotWriter({ (folder / "snapshot.txt").string() }), Seed });
    return p;
}

struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TKavelo>()> Make;
    TSolutionCount Solutions;
    int32_t Grade;
    int64_t TrialBudget = DeepTrialBudget;
};

const TCase Cases[] = {
    { "N2 trivial",
        [] {
            return Grid(2, { "..0.", "1...", "1...", "..0." });
        },
        scUnique, 1 },
    { "N2 combined",
        [] {
            return Grid(2, { "1...", "..0.", "...1", ".0.." });
        },
        scUnique, 2 },
    { "N2 empty", [] { return TKavelo::Create(2); }, scSeveral, 1 },
    { "N2 overfull", [] { return Grid(2, { "000." }); }, scNone, 1 },
    { "N2 full",
        [] {
            return Grid(2, { "0011", "1100", "0101", "1010" });
        },
        scUnique, 1 },
    { "N4 trivial", [] { return Grid(4, Grade1Of16); }, scUnique, 1 },
    { "N4 combined", [] { return Grid(4, Grade2Of16); }, scUnique, 2 },
    { "N4 trials", [] { return Grid(4, Grade3Of16); }, scUnique, 3 },
    { "N4 deeper trials", [] { return Grid(4, Grade4Of16); }, scUnique, 4 },
    // Without a budget for deeper trials the search refutes what they would.
    { "N4 searched", [] { return Grid(4, Grade4Of16); }, scUnique, 4, 0 },
    { "N4 searched on the way", [] { return Grid(4, Grade4Of16); }, scUnique, 4, 400 },
    { "N4 typed entries", [] { return Grid(4, Grade3Of16, smUser); }, scUnique, 3 },
    { "N4 a wrong entry", [] { return Grid(4, Changed(Grade3Of16, 0, 0, '1')); }, scNone, 3 },
    { "N4 asks too much", [] { return Grid(4, AsksTooMuchOf16); }, scNone, 1 },
    { "N4 wrong entries", [] { return Grid(4, WrongEntriesOf16, smUser); }, scNone, 1 },
    { "N4 several", [] { return Grid(4, SeveralOf16); }, scSeveral, 3 },
    { "N4 givens taken away",
        [] { return Grid(4, Changed(Changed(Grade3Of16, 1, 0, '.'), 4, 0, '.')); }, scSeveral, 3 },
    { "N6 trivial", [] { return Generated(6, dEasy, 1); }, scUnique, 1 },
    { "N6 combined", [] { return Generated(6, dNormal, 1); }, scUnique, 2 },
    { "N6 trials", [] { return Generated(6, dNormal, 2); }, scUnique, 3 },
    // No bit grid for an odd side: the rule solver tries the assumptions on a copy.
    { "N3 odd side",
        [] {
            return Grid(3,
                { ".1011..00", "001.0..11", "110001.01", "0.1010110", "0101.0110", "0110110.0",
                    "10.100101", "10001.011", "10110100." });
        },
        scNone, 3 },
};

// Whether the plain search finds a solution; it stops at the first.
bool Solvable(const TKavelo& P)
{
    auto copy = P.Clone();
    return plain::Solve(*copy, false, false).Solved;
}

// The cell's unit of the same kind as U.
bool InBoth(const TKavelo& P, const TUnit& A, const TUnit& B, int32_t X, int32_t Y)
{
    return P.InUnit(A, X, Y) && P.InUnit(B, X, Y);
}

// Each step checked on the grid the steps before it leave.
void CheckStep(const TKavelo& G, const TPathStep& S)
{
    ASSERT_EQ(G.GetCell(S.X, S.Y), triUnset);
    const trilean v = S.Value, o = OppositeValue[v];
    const int32_t H = G.FHalf, N = G.FBlockSize;
    switch (S.Reason) {
    case prTrivial:
        // The unit holds all of the other value.
        EXPECT_TRUE(G.InUnit(S.Unit, S.X, S.Y));
        EXPECT_EQ(G.UnitCounts(S.Unit)[o], H);
        return;
    case prCombined: {
        // A line and a block crossing; the cell in the target outside the crossing, and the
        // counts of the combined rule.
        EXPECT_NE(S.Unit.Kind == ukBlock, S.Source.Kind == ukBlock);
        EXPECT_TRUE(G.InUnit(S.Unit, S.X, S.Y));
        EXPECT_FALSE(G.InUnit(S.Source, S.X, S.Y));
        int32_t crossing = 0, empty = 0;
        for (int32_t X = 0; X < G.Side(); ++X)
            for (int32_t Y = 0; Y < G.Side(); ++Y)
                if (InBoth(G, S.Unit, S.Source, X, Y)) {
                    ++crossing;
                    empty += G.GetCell(X, Y) == triUnset;
                }
        EXPECT_EQ(crossing, N);
        const TCountTriple& source = G.UnitCounts(S.Source);
        const TCountTriple& target = G.UnitCounts(S.Unit);
        EXPECT_GT(source[v], H - N);
        EXPECT_LT(source[tri0] + source[tri1], 2 * H);
        EXPECT_GE(target[o] + empty - (H - source[v]), H);
        return;
    }
    case prSearch: {
        EXPECT_EQ(S.Assumed, o);
        EXPECT_EQ(S.Depth, 0);
        auto assumed = G.Clone();
        assumed->SetCell(S.X, S.Y, S.Assumed, smFixed);
        EXPECT_FALSE(Solvable(*assumed));
        return;
    }
    case prTrial: {
        EXPECT_EQ(S.Assumed, o);
        EXPECT_GE(S.Depth, 1);
        auto assumed = G.Clone();
        assumed->SetCell(S.X, S.Y, S.Assumed, smFixed);
        EXPECT_FALSE(Solvable(*assumed));
        // The rules alone refute a trial of depth 1, and the unit named breaks.
        if (S.Depth == 1) {
            assumed->SolveLogically();
            EXPECT_EQ(assumed->CheckStatus(), ssWrong);
            const TCountTriple& counts = assumed->UnitCounts(S.Unit);
            EXPECT_TRUE(counts[tri0] > H || counts[tri1] > H);
        }
        return;
    }
    }
}

// Whether the counting rules see that the grid has no completion: a unit holds more than half of
// one value, or a line and a block that cross must take more of one value in their shared free
// cells than one of them still lacks.
bool Contradictory(const TKavelo& G)
{
    if (G.CheckStatus() == ssWrong)
        return true;
    const int32_t N = G.FBlockSize, side = G.Side();
    for (int32_t b = 0; b < N * N; ++b) {
        const TUnit block { ukBlock, b };
        for (int32_t k = 0; k < N; ++k)
            for (const TUnit line :
                { TUnit { ukColumn, (b / N) * N + k }, TUnit { ukRow, (b % N) * N + k } }) {
                int32_t free = 0;
                for (int32_t X = 0; X < side; ++X)
                    for (int32_t Y = 0; Y < side; ++Y)
                        free += InBoth(G, line, block, X, Y) && G.GetCell(X, Y) == triUnset;
                const TCountTriple& l = G.UnitCounts(line);
                const TCountTriple& c = G.UnitCounts(block);
                if (l[tri0] + c[tri1] + free > side || l[tri1] + c[tri0] + free > side)
                    return true;
            }
    }
    return false;
}

// The cells SolveLogically fills, in the order of their steps.
std::vector<std::tuple<int32_t, int32_t, trilean>> RuleFills(const TKavelo& P)
{
    auto solved = P.Clone();
    solved->SolveLogically();
    std::vector<std::tuple<int32_t, int32_t, int32_t, trilean>> bySteps;
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            if (solved->GetStep(X, Y) > P.FStepCounter)
                bySteps.emplace_back(solved->GetStep(X, Y), X, Y, solved->GetCell(X, Y));
    std::sort(bySteps.begin(), bySteps.end());
    std::vector<std::tuple<int32_t, int32_t, trilean>> fills;
    for (const auto& [step, X, Y, value] : bySteps)
        fills.emplace_back(X, Y, value);
    return fills;
}

int32_t StepGrade(const TPathStep& S)
{
    switch (S.Reason) {
    case prTrivial:
        return GradeTrivial;
    case prCombined:
        return GradeCombined;
    case prTrial:
        return S.Depth == 1 ? GradeTrial : GradeDeepTrial;
    case prSearch:
        break;
    }
    return GradeDeepTrial;
}

} // namespace

TEST(SolutionPath, EveryStepFollowsFromTheGridBeforeIt)
{
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const auto puzzle = c.Make();
        const auto before = puzzle->Clone();
        const TSolutionPath path = puzzle->ExplainSolution(nullptr, c.TrialBudget);
        EXPECT_EQ(Rows(*puzzle), Rows(*before)); // the puzzle itself is not changed
        EXPECT_EQ(puzzle->FStepCounter, before->FStepCounter);
        EXPECT_EQ(path.Solutions, c.Solutions);
        EXPECT_EQ(path.Solutions == scNone, !Solvable(*puzzle));

        // The rules' steps come first, exactly as SolveLogically fills the cells.
        const auto fills = RuleFills(*puzzle);
        ASSERT_GE(path.Steps.size(), fills.size());
        for (size_t i = 0; i < fills.size(); ++i) {
            const TPathStep& s = path.Steps[i];
            EXPECT_EQ(std::make_tuple(s.X, s.Y, s.Value), fills[i]) << "step " << i + 1;
            EXPECT_NE(s.Reason, prTrial);
        }
        if (path.Steps.size() > fills.size()) {
            EXPECT_EQ(path.Steps[fills.size()].Reason, prTrial);
        }

        // The grade: the hardest step until the grid is seen to be contradictory.
        auto grid = puzzle->Clone();
        int32_t grade = GradeTrivial;
        size_t searched = 0;
        bool contradictory = Contradictory(*grid);
        for (size_t i = 0; i < path.Steps.size(); ++i) {
            searched += path.Steps[i].Reason == prSearch;
            SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << path.Steps[i].Text);
            ASSERT_NO_FATAL_FAILURE(CheckStep(*grid, path.Steps[i]));
            EXPECT_FALSE(path.Steps[i].Text.empty());
            grid->SetCell(path.Steps[i].X, path.Steps[i].Y, path.Steps[i].Value, smFixed);
            if (!contradictory)
                grade = std::max(grade, StepGrade(path.Steps[i]));
            contradictory = contradictory || Contradictory(*grid);
        }
        EXPECT_EQ(path.Grade, c.Grade);
        EXPECT_EQ(path.Grade, grade);
        EXPECT_EQ(searched > 0, c.TrialBudget < DeepTrialBudget);
        EXPECT_EQ(puzzle->Grade(), c.Grade);
        EXPECT_FALSE(path.Ending.empty());

        // One solution: the path ends in it. None: at a contradiction. Several: where every empty
        // cell can still take both values.
        auto solution = puzzle->Clone();
        switch (c.Solutions) {
        case scUnique:
            plain::Solve(*solution, false, false);
            EXPECT_EQ(Rows(*grid), Rows(*solution));
            EXPECT_TRUE(path.Solved);
            break;
        case scNone:
            EXPECT_TRUE(Contradictory(*grid));
            EXPECT_FALSE(path.Solved);
            break;
        case scSeveral:
            EXPECT_FALSE(path.Solved);
            for (int32_t X = 0; X < grid->Side(); ++X)
                for (int32_t Y = 0; Y < grid->Side(); ++Y)
                    for (const trilean v : { tri0, tri1 })
                        if (grid->GetCell(X, Y) == triUnset) {
                            auto open = grid->Clone();
                            open->SetCell(X, Y, v, smFixed);
                            EXPECT_TRUE(Solvable(*open)) << X << ", " << Y;
                        }
            break;
        }
    }
}

TEST(SolutionPath, TellsEachStepInWords)
{
    struct TWords {
        const char* Name;
        std::function<std::unique_ptr<TKavelo>()> Make;
        size_t Step; // from 1
        std::string Text;
    };
    const TWords cases[] = {
        { "trivial", [] { return Grid(4, { "1111111100000..." }); }, 1,
            "Zeile 1 hat schon 8 Einsen: Feld (14, 1) ist 0." },
        { "combined",
            [] {
                return Grid(2, { ".1..", "....", "0...", "...." });
            },
            1,
            "In Spalte 1 fehlt nur noch 1 Null, also stehen in ihren 2 freien Feldern in Block 1 "
            "mindestens 1 Eins. Block 1 braucht nur noch 1 Eins: seine übrigen freien Felder "
            "bekommen 0. Feld (2, 2) ist 0." },
        { "trial", [] { return Grid(4, Grade3Of16); }, 28,
            "Wäre Feld (4, 1) eine 0, hätte Spalte 13 nach den Regeln neun Nullen: also 1." },
        { "deeper trial", [] { return Grid(4, Grade4Of16); }, 43,
            "Wäre Feld (3, 1) eine 1, folgten aus weiteren Annahmen Feld (4, 1) = 0, Feld (7, 1) "
            "= 0, Feld (9, 1) = 0 und 20 weitere Felder, und dann hätte Block 4 nach den Regeln "
            "neun Nullen: also 0." },
        { "asks too much", [] { return Generated(4, dHard, 110); }, 35,
            "Wäre Feld (11, 1) eine 0, fehlte nach den Regeln in Block 9 nur noch 1 Null, seine 3 "
            "freien Felder in Spalte 2 bekämen also mindestens 2 Einsen, Spalte 2 braucht aber nur "
            "noch 1 Eins: also 1." },
        { "search", [] { return Grid(4, Grade4Of16); }, 43,
            "Wäre Feld (3, 1) eine 1, hätte das Rätsel keine Lösung; das zeigt erst tieferes "
            "Probieren: also 0." },
    };
    for (const TWords& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSolutionPath path = c.Make()->ExplainSolution(
            nullptr, c.Name == std::string("search") ? 0 : DeepTrialBudget);
        ASSERT_GE(path.Steps.size(), c.Step);
        EXPECT_EQ(path.Steps[c.Step - 1].Text, c.Text);
    }

    const struct {
        const char* Name;
        std::unique_ptr<TKavelo> Puzzle;
        std::string Ending;
    } endings[] = {
        { "solved", Grid(4, Grade2Of16), "Das Rätsel ist gelöst." },
        { "none", Grid(2, { "000." }),
            "Widerspruch: Spalte 4 hat 3 Nullen, erlaubt sind 2. Das Rätsel hat keine Lösung." },
        { "asks too much", Grid(4, AsksTooMuchOf16),
            "Widerspruch: In Spalte 1 fehlt nur noch 1 Null, ihre 4 freien Felder in Block 1 "
            "bekommen also mindestens 3 Einsen, Block 1 braucht aber nur noch 1 Eins. Das Rätsel "
            "hat keine Lösung." },
        { "several", TKavelo::Create(2),
            "Keine Regel und keine Annahme legt eines der 16 übrigen Felder fest: das Rätsel hat "
            "mehrere Lösungen." },
    };
    for (const auto& c : endings) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Puzzle->ExplainSolution().Ending, c.Ending);
    }
}

// The grade belongs to the puzzle, not to how it is written down: transposed, with 0 and 1
// swapped, or with two rows (or columns) of one band of blocks swapped, it stays the same. The
// rules visit the units in a fixed order, which each of these changes; on a grid without a
// solution different orders fill different cells.
TEST(SolutionPath, GradeKeepsToTheSymmetriesOfThePuzzle)
{
    using TRows = std::vector<std::string>;
    const std::function<TRows(const TRows&)> changes[] = {
        [](const TRows& R) {
            TRows t(R.size(), std::string(R.size(), '.'));
            for (size_t Y = 0; Y < R.size(); ++Y)
                for (size_t X = 0; X < R.size(); ++X)
                    t[X][Y] = R[Y][X];
            return t;
        },
        [](TRows R) {
            for (std::string& row : R)
                for (char& c : row)
                    c = c == '0' ? '1' : c == '1' ? '0' : c;
            return R;
        },
        [](TRows R) {
            std::swap(R[0], R[1]);
            return R;
        },
        [](TRows R) {
            for (std::string& row : R)
                std::swap(row[R.size() - 1], row[R.size() - 2]);
            return R;
        },
    };
    const char* const names[] = { "transposed", "0 and 1 swapped", "rows swapped in a band",
        "columns swapped in a band" };
    const struct {
        int32_t N;
        TRows Rows;
        int32_t Grade;
    } puzzles[] = {
        { 2, { "..0.", "1...", "1...", "..0." }, 1 },
        { 2, { "1...", "..0.", "...1", ".0.." }, 2 },
        { 4, Grade1Of16, 1 },
        { 4, Grade2Of16, 2 },
        { 4, Grade3Of16, 3 },
        { 4, Grade4Of16, 4 },
        { 4, Changed(Grade3Of16, 0, 0, '1'), 3 },
        { 4, Changed(Changed(Grade4Of16, 0, 0, '.'), 5, 0, '.'), 4 },
        { 4, AsksTooMuchOf16, 1 },
        { 4, WrongEntriesOf16, 1 },
        { 4, SeveralOf16, 3 },
    };
    for (const auto& p : puzzles)
        for (size_t k = 0; k < std::size(changes); ++k) {
            SCOPED_TRACE(testing::Message() << names[k] << " " << p.Rows.front());
            EXPECT_EQ(Grid(p.N, p.Rows)->Grade(), p.Grade);
            EXPECT_EQ(Grid(p.N, changes[k](p.Rows))->Grade(), p.Grade);
        }
}

TEST(SolutionPath, StopsWhenCancelled)
{
    struct TStop : TProgress {
        bool Cancelled() override { return true; }
        void Report(int64_t, int64_t, const std::string&) override { }
    } stop;
    const auto puzzle = Grid(4, Grade3Of16);
    EXPECT_THROW(puzzle->ExplainSolution(&stop), ECancelled);
    EXPECT_THROW(puzzle->Grade(&stop), ECancelled);
}
