#include "logic/logic.h"

#include <bit>

namespace {

[[gnu::always_inline]] inline int32_t Filled(const TCountTriple& U) { return U[tri0] + U[tri1]; }

// The trivial rule: a unit that already holds all H of value v (and is still open) must get the
// other value in every empty cell, as it holds exactly H of each once full. A unit with more than
// H of v is left alone.
[[gnu::always_inline]] inline bool HoldsAllOf(const TCountTriple& U, trilean v, int32_t H)
{
    return U[v] == H && U[OppositeValue[v]] < H;
}

// A source of the combined rule must lack fewer than N values v and still be open. The first
// condition is part of the rule as deduction order relies on it, not only a shortcut.
[[gnu::always_inline]] inline bool UsableSource(
    const TCountTriple& S, trilean v, int32_t H, int32_t N)
{
    return S[v] > H - N && Filled(S) < 2 * H;
}

// The combined rule for a source S and a target T that cross in an intersection I with e empty
// cells. I can take at most need(S, v) = H - S[v] further values v, so at least
// e - need(S, v) of its empty cells must take o. When that reaches what T still lacks of o,
// every o of T lies in I and T's empty cells outside I must be v.
[[gnu::always_inline]] inline bool ForcesTarget(
    const TCountTriple& S, const TCountTriple& T, trilean v, int32_t H, int32_t e)
{
    const trilean o = OppositeValue[v];
    return T[o] + e - (H - S[v]) >= H && Filled(T) + e < 2 * H;
}

// ForcesTarget's two tests with the bounds N and 0 for e: false where no e can make it true, so
// that e is counted only when it can matter.
[[gnu::always_inline]] inline bool MayForceTarget(
    const TCountTriple& S, const TCountTriple& T, trilean v, int32_t H, int32_t N)
{
    const trilean o = OppositeValue[v];
    return T[o] + N - (H - S[v]) >= H && Filled(T) < 2 * H;
}

// The order of visits, laid down in this class alone: every cell the rules fill takes the next
// step number, the window replays cells in step order, and each test reads the counts as the
// fills before it left them. So the order below decides both which cells are found and their
// step numbers.
//
//   trivial stage:  pass v = tri0 (writes ones), then v = tri1 (writes zeros), again while
//                   the second pass filled a cell; each pass visits columns, rows, blocks
//   combined sweep: pass v = tri0 (writes zeros), then v = tri1 (writes ones); each visits
//                   A  columns as sources for the blocks they cross, top to bottom
//                   B  rows as sources for the blocks they cross, left to right
//                   C  blocks (bx outer, by inner) as sources for their columns, then rows
//   repeat both while the sweep filled a cell or the trivial stage's second passes did
//
// Walks the rules over a puzzle and hands every empty cell they force, as a TDeduction, to
// Found, which returns false to end the walk; each pass returns false once ended. Counts and
// cells are read when each test is made, so whatever Found fills counts for every later test.
// The walk runs at every node of the search: what a test needs is inlined by force.
//
// A grid the walk has left has nothing more to give: every test fails or fills only filled
// cells. A test reads nothing but the counts and cells of its own units, and cells are only
// ever filled, so after a few cells are set only some tests can find anything new: the
// trivial test with value v on a unit that got a v since, and the combined test with v on a
// source that got a v or a target that got an o (other fills only lower the left side of
// ForcesTarget). The dirty walk (Dirty = true) skips all other tests and marks the units of
// each cell it fills by value; it visits the remaining tests in the same order, so it fills
// the same cells with the same steps.
template <typename Sink, bool Dirty = false> class TRuleWalk {
public:
    TRuleWalk(const TKavelo& Puzzle, Sink& Receiver)
        : P(Puzzle)
        , Found(Receiver)
        , N(Puzzle.FBlockSize)
        , H(Puzzle.FHalf)
        , Side(Puzzle.Side())
    {
        if constexpr (Dirty)
            for (int32_t bx = 0; bx < N; ++bx)
                FBlockColumn |= uint64_t(1) << (bx * N);
    }

    // (X, Y) was set to Value since the grid was last left by a walk; the dirty walk marks each
    // cell it fills the same way.
    void MarkChanged(int32_t X, int32_t Y, trilean Value)
    {
        const trilean w = Value, other = OppositeValue[Value];
        const int32_t bx = X / N, by = Y / N;
        const uint64_t column = uint64_t(1) << X, row = uint64_t(1) << Y;
        const uint64_t block = uint64_t(1) << (bx * N + by);
        const uint64_t blockByRow = uint64_t(1) << (by * N + bx);
        const uint64_t columnBand = Stretch(bx * N), rowBand = Stretch(by * N);
        const uint64_t crossing = Stretch(bx * N) | FBlockColumn << by;
        for (TChanges* changes : { &FSince[0], &FSince[1], &FSince[2], &FSince[3], &FView }) {
            changes->Columns[w] |= column;
            changes->Rows[w] |= row;
            changes->Blocks[w] |= block;
            changes->BlocksByRow[w] |= blockByRow;
            changes->ColumnSources[w] |= column;
            changes->RowSources[w] |= row;
            changes->BlockSources[w] |= block;
            changes->ColumnSources[other] |= columnBand;
            changes->RowSources[other] |= rowBand;
            changes->BlockSources[other] |= crossing;
        }
    }

    // The rounds of the rules until a round finds nothing; Changed is the flag that Found raises
    // with every fill (SetCell's FChanged). Only the second trivial pass of a cycle counts
    // towards repeating it, as the first can never enable its own kind again.
    bool UntilNothingFound(bool& Changed)
    {
        do {
            bool any = false;
            do {
                Changed = false;
                if (!TrivialPass(tri0))
                    return false;
                Changed = false;
                if (!TrivialPass(tri1))
                    return false;
                any = any || Changed;
            } while (Changed);
            Changed = any;
            if (!CombinedPass(tri0) || !CombinedPass(tri1))
                return false;
        } while (Changed);
        return true;
    }

    // Trivial pass with value v: columns, then rows, then blocks; every qualifying unit gets o.
    [[gnu::always_inline]] bool TrivialPass(trilean v)
    {
        Begin(v == tri0 ? 0 : 1);
        const trilean o = OppositeValue[v];
        // The count arrays held in locals: through the walk, every fill would have them fetched
        // again for each unit tested after it.
        const TCountTriple* const cols = P.FColCounts.data();
        const TCountTriple* const rows = P.FRowCounts.data();
        const TCountTriple* const blocks = P.FBlockCounts.data();
        for (int32_t X = Next(FView.Columns[v], 0); X < Side; X = Next(FView.Columns[v], X + 1))
            if (HoldsAllOf(cols[X], v, H))
                for (int32_t Y = 0; Y < Side; ++Y)
                    if (!Offer(X, Y, o, lrTrivial, Column(X), Column(X)))
                        return false;
        for (int32_t Y = Next(FView.Rows[v], 0); Y < Side; Y = Next(FView.Rows[v], Y + 1))
            if (HoldsAllOf(rows[Y], v, H))
                for (int32_t X = 0; X < Side; ++X)
                    if (!Offer(X, Y, o, lrTrivial, Row(Y), Row(Y)))
                        return false;
        return ForBlocks(FView.Blocks[v], [&](int32_t bx, int32_t by) {
            if (HoldsAllOf(blocks[bx * N + by], v, H))
                for (int32_t X = bx * N; X < bx * N + N; ++X)
                    for (int32_t Y = by * N; Y < by * N + N; ++Y)
                        if (!Offer(X, Y, o, lrTrivial, Block(bx, by), Block(bx, by)))
                            return false;
            return true;
        });
    }

    // Combined pass with value v: lines as sources for the blocks they cross (A, B), then
    // blocks as sources for the lines that cross them (C). Fills never touch the source, so a
    // source's counts stay as tested while its targets are visited.
    [[gnu::always_inline]] bool CombinedPass(trilean v)
    {
        Begin(v == tri0 ? 2 : 3);
        const TCountTriple* const cols = P.FColCounts.data(); // in locals, as in TrivialPass
        const TCountTriple* const rows = P.FRowCounts.data();
        const TCountTriple* const blocks = P.FBlockCounts.data();
        const trilean o = OppositeValue[v];
        for (int32_t X = Next(FView.ColumnSources[v], 0); X < Side;
             X = Next(FView.ColumnSources[v], X + 1))
            if (UsableSource(cols[X], v, H, N)) {
                const int32_t bx = X / N;
                for (uint64_t t = Targets(FView.Columns[v] >> X, FView.Blocks[o] >> (bx * N)); t;
                     t &= t - 1)
                    if (!ColumnIntoBlock(X, std::countr_zero(t), v))
                        return false;
            }
        for (int32_t Y = Next(FView.RowSources[v], 0); Y < Side;
             Y = Next(FView.RowSources[v], Y + 1))
            if (UsableSource(rows[Y], v, H, N)) {
                const int32_t by = Y / N;
                for (uint64_t t = Targets(FView.Rows[v] >> Y, FView.BlocksByRow[o] >> (by * N)); t;
                     t &= t - 1)
                    if (!RowIntoBlock(Y, std::countr_zero(t), v))
                        return false;
            }
        // Left to itself, the compiler keeps this body out of line, a call per block source;
        // the attribute has to take the GNU form to reach a lambda's call operator.
        return ForBlocks(
            FView.BlockSources[v], [&](int32_t bx, int32_t by) __attribute__((always_inline)) {
                if (!UsableSource(blocks[bx * N + by], v, H, N))
                    return true;
                const uint64_t source = FView.Blocks[v] >> (bx * N + by);
                for (uint64_t t = Targets(source, FView.Columns[o] >> (bx * N)); t; t &= t - 1)
                    if (!BlockIntoColumn(bx, by, bx * N + std::countr_zero(t), v))
                        return false;
                for (uint64_t t = Targets(source, FView.Rows[o] >> (by * N)); t; t &= t - 1)
                    if (!BlockIntoRow(bx, by, by * N + std::countr_zero(t), v))
                        return false;
                return true;
            });
    }

private:
    const TKavelo& P;
    Sink& Found;
    const int32_t N;
    const int32_t H;
    const int32_t Side;
    // Dirty walk only. The changes a pass must look at, by the value w that was filled ([w] for
    // w = tri0, tri1; [triUnset] stays empty): the units that got a w, and the sources that the
    // combined rule tests in the pass of w (one that got a w) or in the pass of the other value
    // (one that crosses a target that got a w). Lines and blocks each fit one 64-bit mask;
    // block (bx, by) is bit bx*N + by, so the blocks of column band bx are N bits in a row and
    // those of row band by are N bits apart.
    struct TChanges {
        uint64_t Columns[3] = {};
        uint64_t Rows[3] = {};
        uint64_t Blocks[3] = {};
        uint64_t BlocksByRow[3] = {}; // block (bx, by) as bit by*N + bx
        uint64_t ColumnSources[3] = {};
        uint64_t RowSources[3] = {};
        uint64_t BlockSources[3] = {};
    };
    // A test that found nothing finds nothing again until one of its units changes, so each
    // kind of pass (trivial and combined, each for both values) looks only at the changes since
    // it last began, and at those it makes itself as it goes (FView).
    TChanges FSince[4];
    TChanges FView;
    uint64_t FBlockColumn = 0; // bits 0, N, 2N, ...: the blocks of row band 0

    [[gnu::always_inline]] void Begin(int32_t Kind)
    {
        if constexpr (Dirty) {
            FView = FSince[Kind];
            FSince[Kind] = {};
        }
    }
    [[gnu::always_inline]] uint64_t Stretch(int32_t First) const
    {
        return ((uint64_t(1) << N) - 1) << First;
    }
    // The first unit from From on that a pass visits: From itself in a full walk, else the
    // first in Units. Fills add units as a pass goes, so each step reads the mask afresh.
    [[gnu::always_inline]] int32_t Next(uint64_t Units, int32_t From) const
    {
        if constexpr (!Dirty)
            return From;
        const uint64_t later = From >= 64 ? 0 : Units >> From << From;
        return later != 0 ? std::countr_zero(later) : Side;
    }
    // Body(bx, by) for the blocks a pass visits, bx outer and by inner, until it returns false:
    // every block in a full walk, the blocks in Blocks (read afresh at each step) in a dirty one.
    template <typename TBody>
    [[gnu::always_inline]] bool ForBlocks(const uint64_t& Blocks, TBody Body) const
    {
        if constexpr (Dirty) {
            for (int32_t b = Next(Blocks, 0); b < N * N; b = Next(Blocks, b + 1))
                if (!Body(b / N, b % N))
                    return false;
        } else
            for (int32_t bx = 0; bx < N; ++bx)
                for (int32_t by = 0; by < N; ++by)
                    if (!Body(bx, by))
                        return false;
        return true;
    }
    // The targets 0 ... N-1 a source is tested against: all when the walk is full or the
    // source (bit 0 of Source) is dirty, else the dirty ones. Fills for one target never make
    // another one dirty, so the set is taken once.
    [[gnu::always_inline]] uint64_t Targets(uint64_t Source, uint64_t DirtyTargets) const
    {
        const uint64_t all = (uint64_t(1) << N) - 1;
        return !Dirty || (Source & 1) ? all : DirtyTargets & all;
    }

    static TUnit Column(int32_t X) { return { ukColumn, X }; }
    static TUnit Row(int32_t Y) { return { ukRow, Y }; }
    TUnit Block(int32_t bx, int32_t by) const { return { ukBlock, bx * N + by }; }
    [[gnu::always_inline]] const TCountTriple& BlockCounts(int32_t bx, int32_t by) const
    {
        return P.FBlockCounts[bx * N + by];
    }
    [[gnu::always_inline]] bool Empty(int32_t X, int32_t Y) const
    {
        return P.FCells[P.Index(X, Y)] == triUnset;
    }

    // Hands (X, Y) on when it is still empty; false when the walk is to end.
    [[gnu::always_inline]] bool Offer(
        int32_t X, int32_t Y, trilean Value, TLogicRule Rule, TUnit Unit, TUnit Source)
    {
        if (!Empty(X, Y))
            return true;
        const TSolutionMethod method = Rule == lrTrivial ? smLogicTrivial : smLogicCombined;
        if (!Found(TDeduction { X, Y, Value, method, Rule, Unit, Source }))
            return false;
        if constexpr (Dirty)
            MarkChanged(X, Y, Value);
        return true;
    }

    [[gnu::always_inline]] int32_t EmptyInColumn(int32_t X, int32_t Y0) const
    {
        int32_t e = 0;
        for (int32_t Y = Y0; Y < Y0 + N; ++Y)
            e += Empty(X, Y);
        return e;
    }
    [[gnu::always_inline]] int32_t EmptyInRow(int32_t X0, int32_t Y) const
    {
        int32_t e = 0;
        for (int32_t X = X0; X < X0 + N; ++X)
            e += Empty(X, Y);
        return e;
    }

    // The four ways the combined rule pairs a source with a target. Each tests inline, as it runs
    // for every pair at every search node, and fills out of line, as that is rare.

    // A: column X into block (X div N, by).
    [[gnu::always_inline]] bool ColumnIntoBlock(int32_t X, int32_t by, trilean v)
    {
        const TCountTriple& S = P.FColCounts[X];
        const TCountTriple& T = BlockCounts(X / N, by);
        return !MayForceTarget(S, T, v, H, N) || !ForcesTarget(S, T, v, H, EmptyInColumn(X, by * N))
            || FillBlockBesideColumn(X, by, v);
    }

    // B: row Y into block (bx, Y div N).
    [[gnu::always_inline]] bool RowIntoBlock(int32_t Y, int32_t bx, trilean v)
    {
        const TCountTriple& S = P.FRowCounts[Y];
        const TCountTriple& T = BlockCounts(bx, Y / N);
        return !MayForceTarget(S, T, v, H, N) || !ForcesTarget(S, T, v, H, EmptyInRow(bx * N, Y))
            || FillBlockBesideRow(Y, bx, v);
    }

    // C1: block (bx, by) into column X.
    [[gnu::always_inline]] bool BlockIntoColumn(int32_t bx, int32_t by, int32_t X, trilean v)
    {
        const TCountTriple& S = BlockCounts(bx, by);
        const TCountTriple& T = P.FColCounts[X];
        return !MayForceTarget(S, T, v, H, N) || !ForcesTarget(S, T, v, H, EmptyInColumn(X, by * N))
            || FillColumnOutsideBlock(bx, by, X, v);
    }

    // C2: block (bx, by) into row Y.
    [[gnu::always_inline]] bool BlockIntoRow(int32_t bx, int32_t by, int32_t Y, trilean v)
    {
        const TCountTriple& S = BlockCounts(bx, by);
        const TCountTriple& T = P.FRowCounts[Y];
        return !MayForceTarget(S, T, v, H, N) || !ForcesTarget(S, T, v, H, EmptyInRow(bx * N, Y))
            || FillRowOutsideBlock(bx, by, Y, v);
    }

    // The fills, each in the order its cells take their step numbers.

    // The block of column X, row by row, skipping the column.
    [[gnu::noinline]] bool FillBlockBesideColumn(int32_t X, int32_t by, trilean v)
    {
        const int32_t bx = X / N;
        for (int32_t Y = by * N; Y < by * N + N; ++Y)
            for (int32_t X2 = bx * N; X2 < bx * N + N; ++X2)
                if (X2 != X && !Offer(X2, Y, v, lrLineToBlock, Block(bx, by), Column(X)))
                    return false;
        return true;
    }

    // The block of row Y, column by column, skipping the row.
    [[gnu::noinline]] bool FillBlockBesideRow(int32_t Y, int32_t bx, trilean v)
    {
        const int32_t by = Y / N;
        for (int32_t X = bx * N; X < bx * N + N; ++X)
            for (int32_t Y2 = by * N; Y2 < by * N + N; ++Y2)
                if (Y2 != Y && !Offer(X, Y2, v, lrLineToBlock, Block(bx, by), Row(Y)))
                    return false;
        return true;
    }

    // Column X top to bottom, outside block (bx, by).
    [[gnu::noinline]] bool FillColumnOutsideBlock(int32_t bx, int32_t by, int32_t X, trilean v)
    {
        for (int32_t Y = 0; Y < Side; ++Y)
            if (Y / N != by && !Offer(X, Y, v, lrBlockToLine, Column(X), Block(bx, by)))
                return false;
        return true;
    }

    // Row Y left to right, outside block (bx, by).
    [[gnu::noinline]] bool FillRowOutsideBlock(int32_t bx, int32_t by, int32_t Y, trilean v)
    {
        for (int32_t X = 0; X < Side; ++X)
            if (X / N != bx && !Offer(X, Y, v, lrBlockToLine, Row(Y), Block(bx, by)))
                return false;
        return true;
    }
};

// Fills every cell the walk hands on, and lists it in Filled when there is one; Note, when
// there is one, hears of each deduction on the grid it was found on. With StopWhenBroken the
// walk ends at a fill that gives a unit more than half of one value: counts only grow, so the
// grid can then only be wrong.
struct TFill {
    TKavelo& Puzzle;
    std::vector<int32_t>* Filled = nullptr;
    bool StopWhenBroken = false;
    const TDeductionNote* Note = nullptr;
    bool operator()(const TDeduction& D) const
    {
        if (Note)
            (*Note)(D);
        Puzzle.SetCell(D.X, D.Y, D.Value, D.Method);
        if (Filled)
            Filled->push_back(Puzzle.Index(D.X, D.Y));
        return !StopWhenBroken || !Puzzle.Breaks(D.X, D.Y);
    }
};

} // namespace

void TKavelo::SolveLogically()
{
    const TFill fill { *this };
    TRuleWalk(*this, fill).UntilNothingFound(FChanged);
}

bool TKavelo::SolveLogicallyNoting(const TDeductionNote& Note, bool StopWhenBroken)
{
    const TFill fill { *this, nullptr, StopWhenBroken, &Note };
    return TRuleWalk(*this, fill).UntilNothingFound(FChanged);
}

bool TKavelo::SolveLogicallyAfter(int32_t X, int32_t Y, std::vector<int32_t>* Filled)
{
    if (Filled)
        Filled->clear();
    if (Breaks(X, Y))
        return false;
    const TFill fill { *this, Filled, true };
    if (Side() > 64)
        return TRuleWalk(*this, fill).UntilNothingFound(FChanged);
    TRuleWalk<const TFill, true> walk(*this, fill);
    walk.MarkChanged(X, Y, GetCell(X, Y));
    return walk.UntilNothingFound(FChanged);
}

std::optional<TDeduction> TKavelo::FirstDeduction() const
{
    std::optional<TDeduction> first;
    const auto take = [&first](const TDeduction& D) {
        first = D;
        return false;
    };
    bool changed = false; // stays false: nothing is filled on the way
    TRuleWalk(*this, take).UntilNothingFound(changed);
    return first;
}
