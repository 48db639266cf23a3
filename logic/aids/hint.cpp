// Hints in words: the rule solver's next deduction, told as the user would reason it.
#include "logic/aids/words.h"
#include "logic/search/solutionsearch.h"

namespace {

// Tests each cell of the grid against both units through InUnit, so it works for a line with a
// block in either order without knowing how their cells are laid out.
int32_t EmptyWhereTheyMeet(const TKavelo& P, const TUnit& A, const TUnit& B)
{
    int32_t empty = 0;
    for (int32_t X = 0; X < P.Side(); ++X)
        for (int32_t Y = 0; Y < P.Side(); ++Y)
            empty += P.GetCell(X, Y) == triUnset && P.InUnit(A, X, Y) && P.InUnit(B, X, Y);
    return empty;
}

} // namespace

// Returns a reference to the grid's own counts, not a copy, so what a caller reads through it
// follows later changes to them.
const TCountTriple& TKavelo::UnitCounts(const TUnit& U) const
{
    switch (U.Kind) {
    case ukColumn:
        return FColCounts[size_t(U.Index)];
    case ukRow:
        return FRowCounts[size_t(U.Index)];
    case ukBlock:
        break;
    }
    return FBlockCounts[size_t(U.Index)];
}

bool TKavelo::InUnit(const TUnit& U, int32_t X, int32_t Y) const
{
    switch (U.Kind) {
    case ukColumn:
        return X == U.Index;
    case ukRow:
        return Y == U.Index;
    case ukBlock:
        break;
    }
    return BlockIndex(FBlockSize, X, Y) == U.Index;
}

// Blocks in reading order, left to right, then top to bottom.
std::string TKavelo::UnitName(const TUnit& U) const
{
    switch (U.Kind) {
    case ukColumn:
        return "Spalte " + std::to_string(U.Index + 1);
    case ukRow:
        return "Zeile " + std::to_string(U.Index + 1);
    case ukBlock:
        break;
    }
    const int32_t N = FBlockSize;
    // Block indexes run down the columns of blocks, so the name swaps the two parts: with N = 3,
    // index 5 is block column 1, block row 2, and becomes 2 * 3 + 1 + 1 = "Block 8".
    return "Block " + std::to_string((U.Index % N) * N + U.Index / N + 1);
}

std::vector<TUnit> TKavelo::OverfullUnits() const
{
    std::vector<TUnit> units;
    auto judge = [&](const TCountTriple& Counts, TUnit Unit) {
        // Exactly half is still allowed; only a count above it breaks the unit.
        if (Counts[tri0] > FHalf || Counts[tri1] > FHalf)
            units.push_back(Unit);
    };
    for (int32_t X = 0; X < Side(); ++X)
        judge(FColCounts[size_t(X)], { ukColumn, X });
    for (int32_t Y = 0; Y < Side(); ++Y)
        judge(FRowCounts[size_t(Y)], { ukRow, Y });
    for (int32_t b = 0; b < FBlockSize * FBlockSize; ++b)
        judge(FBlockCounts[size_t(b)], { ukBlock, b });
    return units;
}

std::string TKavelo::DeductionReason(const TDeduction& D) const
{
    const trilean v = D.Value;
    const trilean o = OppositeValue[v];
    if (D.Rule == lrTrivial)
        return UnitName(D.Unit) + " hat schon " + AmountText(FHalf, o);

    // The combined rule, in the source's and the target's own numbers.
    const int32_t need = FHalf - UnitCounts(D.Source)[v];
    // For example, a source that lacks 1 v and shares 3 free cells with the target must put at
    // least 3 - 1 = 2 o there. If the target lacks just 2 o, these use them up, and its free cells
    // outside the source get v.
    const int32_t free = EmptyWhereTheyMeet(*this, D.Source, D.Unit);
    const int32_t lacking = FHalf - UnitCounts(D.Unit)[o];
    const std::string source = UnitName(D.Source), target = UnitName(D.Unit);
    return "In " + source + (need == 1 ? " fehlt" : " fehlen") + " nur noch " + AmountText(need, v)
        + ", also stehen in " + PossessiveText(D.Source, "n") + " " + std::to_string(free)
        + " freien Feldern in " + target + " mindestens " + AmountText(free - need, o) + ". "
        + target + " braucht nur noch " + AmountText(lacking, o) + ": " + PossessiveText(D.Unit, "")
        + " übrigen freien Felder bekommen " + DigitText(v);
}

std::string TKavelo::ExplainDeduction(const TDeduction& D) const
{
    const std::string digit = DigitText(D.Value);
    // The trivial reason is a bare clause that a colon can continue; the combined one already
    // contains a colon, so the conclusion starts a new sentence.
    return DeductionReason(D)
        + (D.Rule == lrTrivial ? ": hier steht " + digit : ". Hier steht " + digit) + ".";
}

THint TKavelo::NextHint(TProgress* Progress) const
{
    if (const std::vector<TUnit> broken = OverfullUnits(); !broken.empty()) {
        const TCountTriple& counts = UnitCounts(broken.front());
        // Both values cannot exceed half of one unit, so when ones do not, zeros must be the
        // reason it was listed.
        const trilean over = counts[tri1] > FHalf ? tri1 : tri0;
        return { std::nullopt,
            "Die Eingaben verletzen eine Regel: " + UnitName(broken.front()) + " hat "
                + AmountText(counts[over], over) + ", erlaubt sind " + std::to_string(FHalf)
                + "." };
    }
    // Counts within their limits do not prove that a solution exists. This is asked before the
    // rules, which could otherwise deduce a cell on a grid that cannot be completed.
    if (!TSolutionSearch().HasSolution(*this, Progress))
        return { std::nullopt, "Die Eingaben lassen sich nicht mehr zu einer Lösung ergänzen." };
    if (const std::optional<TDeduction> next = FirstDeduction())
        return { next, ExplainDeduction(*next) };
    // Reached only when no deduction is left, which holds for a finished grid as well as for one
    // where the rules are stuck.
    if (CheckStatus() == ssSolved)
        return { std::nullopt, "Das Rätsel ist schon gelöst." };
    return { std::nullopt,
        "Die Regeln finden keinen weiteren Schritt; weiter hilft nur Probieren, wie es \u201eeine "
        "Lösung\u201c tut." };
}
