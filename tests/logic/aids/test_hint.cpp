/*
 * Tests the hints: their German wording, and their agreement with the rule solver. FirstFill
 * solves a copy to learn which cell the rules would fill first, and the step-by-step test compares
 * that with each hint before applying it to the puzzle. The last test fixes the order in which
 * overfull units are reported.
 */
#include "files/files.h"
#include "fixtures.h"
#include "tempfolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The cell SolveLogically fills first on a copy of P: (X, Y, value, method), or nothing.
std::optional<std::tuple<int32_t, int32_t, trilean, TSolutionMethod>> FirstFill(const TKavelo& P)
{
    // Solving a copy keeps P as it is, so the caller can go on to apply the hint itself.
    auto solved = P.Clone();
    solved->SolveLogically();
    std::optional<std::tuple<int32_t, int32_t, trilean, TSolutionMethod>> first;
    int32_t step = INT32_MAX;
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            if (solved->GetStep(X, Y) > P.FStepCounter && solved->GetStep(X, Y) < step) {
                step = solved->GetStep(X, Y);
                first = { X, Y, solved->GetCell(X, Y), solved->GetMethod(X, Y) };
            }
    return first;
}

} // namespace

TEST(Hint, ExplainsEachRuleInItsOwnNumbers)
{
    // In "column into block", column 1 has one zero of two, so its two free cells in block 1 take
    // at least one 1. That is the only 1 the block still lacks, which leaves 0 for (1, 1) counted
    // from zero. In "cannot be completed" no unit is overfull yet, but the first cell of the last
    // row must be 1 for its column and 0 for its row.
    struct TCase {
        const char* Name;
        int32_t N;
        std::vector<std::string> Rows;
        std::string Text;
    };
    const TCase cases[] = {
        { "row", 4, { "1111111100000..." }, "Zeile 1 hat schon 8 Einsen: hier steht 0." },
        { "column", 2, { "0...", "0..." }, "Spalte 1 hat schon 2 Nullen: hier steht 1." },
        { "column into block", 2, { ".1..", "....", "0...", "...." },
            "In Spalte 1 fehlt nur noch 1 Null, also stehen in ihren 2 freien Feldern in Block 1 "
            "mindestens 1 Eins. Block 1 braucht nur noch 1 Eins: seine übrigen freien Felder "
            "bekommen 0. Hier steht 0." },
        { "nothing to find", 4, {},
            "Die Regeln finden keinen weiteren Schritt; weiter hilft nur Probieren, wie es "
            "\u201eeine Lösung\u201c tut." },
        { "overfull row", 2, { "000." },
            "Die Eingaben verletzen eine Regel: Zeile 1 hat 3 Nullen, erlaubt sind 2." },
        { "cannot be completed", 2, { "1...", "0..0", "0.0.", "..11" },
            "Die Eingaben lassen sich nicht mehr zu einer Lösung ergänzen." },
        { "solved", 4, FullGrid16, "Das Rätsel ist schon gelöst." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto p = Grid(c.N, c.Rows);
        const THint hint = p->NextHint();
        EXPECT_EQ(hint.Text, c.Text);
        // Texts about broken, solved or stuck grids may come without a deduction.
        if (hint.Deduction) {
            EXPECT_EQ(hint.Deduction, p->FirstDeduction());
        }
    }
}

// Hint after hint on generated puzzles of every size: each sets the cell that SolveLogically
// would set first, and each text names the unit the deduction came from.
TEST(Hint, FollowsTheRuleSolverStepByStep)
{
    const TTempFolder folder;
    const std::string snapshot = (folder / "snapshot.txt").string();
    for (const int32_t N : { 2, 4, 6 })
        for (uint32_t seed = 1; seed <= (N == 6 ? 1u : 4u); ++seed) {
            SCOPED_TRACE(testing::Message() << "N=" << N << " seed=" << seed);
            auto p = TKavelo::Create(N);
            p->Generate(dNormal, {}, { SnapshotWriter({ snapshot }), seed });
            // No bound is needed: each round fills one empty cell, so the rules run out at the
            // latest when the grid is full.
            for (int32_t hints = 0;; ++hints) {
                const THint hint = p->NextHint();
                const auto fill = FirstFill(*p);
                // Must stop the test on a mismatch, because both optionals are dereferenced
                // further down.
                ASSERT_EQ(hint.Deduction.has_value(), fill.has_value()) << hint.Text;
                if (!hint.Deduction) {
                    // A puzzle without a single hint would let the loop pass without comparing
                    // anything.
                    EXPECT_GT(hints, 0);
                    break;
                }
                const TDeduction& d = *hint.Deduction;
                EXPECT_EQ(std::tie(d.X, d.Y, d.Value, d.Method), *fill);
                const char* unit = d.Source.Kind == ukColumn ? "Spalte "
                    : d.Source.Kind == ukRow                 ? "Zeile "
                                                             : "Block ";
                EXPECT_NE(hint.Text.find(unit), std::string::npos) << hint.Text;
                // Done last, since the hint and FirstFill have to judge the same grid.
                p->SetCell(d.X, d.Y, d.Value, d.Method);
            }
        }
}

TEST(Hint, OverfullUnitsInColumnRowBlockOrder)
{
    // The three zeros of column 1 and those of row 1 share the corner cell, and block 1 holds that
    // corner and one more from each, so all three units exceed the limit of two. The row 0011
    // below is exactly full, which is allowed.
    const auto p = Grid(2, { "000.", "0...", "0..." });
    EXPECT_EQ(
        p->OverfullUnits(), (std::vector<TUnit> { { ukColumn, 0 }, { ukRow, 0 }, { ukBlock, 0 } }));
    EXPECT_TRUE(Grid(2, { "0011" })->OverfullUnits().empty());
}
