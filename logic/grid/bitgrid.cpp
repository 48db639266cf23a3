#include "logic/grid/bitgrid.h"

#include <algorithm>
#include <bit>

namespace {

// The most memory the count keeps finished grids in.
constexpr size_t CountMemoBytes = size_t(64) << 20;

// Per cell X*side + Y: its row, column and block, numbered as the grid numbers units.
std::vector<std::array<int32_t, 3>> CellUnits(int32_t N)
{
    const int32_t side = N * N;
    std::vector<std::array<int32_t, 3>> units;
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            units.push_back({ y, side + x, 2 * side + BlockIndex(N, x, y) });
    return units;
}

// [zeros*(Side+1) + ones]: for a unit holding so many, the ways to place its scarcer value in
// its empty cells as their rank among all such numbers (equal ways, equal ranks), above eight
// bits for the unit's number; FullUnitKey for a unit without an empty cell.
std::vector<uint32_t> UnitKeys(int32_t Side, int32_t Half, uint32_t FullUnitKey)
{
    std::vector<double> ways;
    for (int32_t empty = 0; empty <= Side; ++empty)
        for (int32_t scarce = 0; scarce <= Half; ++scarce) {
            double w = 1;
            for (int32_t k = 0; k < scarce; ++k)
                w = w * (empty - k) / (k + 1);
            ways.push_back(w);
        }
    std::vector<double> distinct = ways;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto rank = [&](int32_t Empty, int32_t Scarce) {
        const double w = ways[size_t(Empty * (Half + 1) + Scarce)];
        return uint32_t(std::lower_bound(distinct.begin(), distinct.end(), w) - distinct.begin());
    };
    std::vector<uint32_t> keys;
    for (int32_t zeros = 0; zeros <= Side; ++zeros)
        for (int32_t ones = 0; ones <= Side; ++ones) {
            const int32_t empty = Side - zeros - ones;
            const bool open = empty > 0 && zeros <= Half && ones <= Half;
            keys.push_back(open ? rank(empty, Half - std::max(zeros, ones)) << 8 : FullUnitKey);
        }
    return keys;
}

} // namespace

TBitGrid::TBitGrid(int32_t BlockSize, TProgress* Progress)
    : FProgress(Progress)
    , FN(BlockSize)
    , FSide(BlockSize * BlockSize)
    , FHalf(BlockSize * BlockSize / 2)
    , FUnitMask(LowBits(FSide))
    , FProofs(CellUnits(BlockSize), 3 * BlockSize * BlockSize, BlockSize * BlockSize / 2)
    , FCountMemo(KeyWords(), CountMemoBytes)
{
    const int32_t units = 3 * FSide;
    for (int32_t v = 0; v < 2; ++v) {
        FMask[v].assign(units, 0);
        FCount[v].assign(units, 0);
    }
    for (int32_t cell = 0; cell < FSide * FSide; ++cell) {
        FCellX.push_back(uint8_t(cell / FSide));
        FCellY.push_back(uint8_t(cell % FSide));
    }
    for (int32_t i = 0; i < FSide; ++i) {
        FDiv.push_back(i / FN);
        FMod.push_back(i % FN);
    }
    for (uint64_t cells = 0; cells < Bit(FN); ++cells)
        FPopCount.push_back(int8_t(std::popcount(cells)));
    for (int32_t dy = 0; dy < FN; ++dy) {
        uint64_t stripe = 0;
        for (int32_t dx = 0; dx < FN; ++dx)
            stripe |= Bit(dx * FN + dy);
        FStripe.push_back(stripe);
    }
    FQueued.assign(units, 0);
    FUnitKey = UnitKeys(FSide, FHalf, FullUnitKey);
}

void TBitGrid::Load(const TKavelo& Puzzle)
{
    Undo(0);
    for (int32_t x = 0; x < FSide; ++x)
        for (int32_t y = 0; y < FSide; ++y)
            if (const trilean value = Puzzle.GetCell(x, y); value != triUnset)
                Place(x, y, ValueIndex(value));
    for (int32_t u = 0; u < 3 * FSide; ++u)
        Enqueue(u);
}

// A plain depth-first search that gives up (Aborted) after Budget contradictions; with
// Budget 0 it does not start.
bool TBitGrid::Search(int64_t Budget)
{
    FDeadEnds = 0;
    FBudget = Budget;
    FAborted = Budget <= 0;
    return !FAborted && Descend();
}

void TBitGrid::Poll()
{
    if (++FPolls >= NodesPerPoll) {
        FPolls = 0;
        PollCancel(FProgress);
    }
}

// Cell number K of Unit (bit K of its masks).
void TBitGrid::CellOf(int32_t Unit, int32_t K, int32_t& X, int32_t& Y) const
{
    if (Unit < FSide) {
        X = K;
        Y = Unit;
    } else if (Unit < 2 * FSide) {
        X = Unit - FSide;
        Y = K;
    } else {
        X = ((Unit - 2 * FSide) / FN) * FN + FDiv[K];
        Y = ((Unit - 2 * FSide) % FN) * FN + FMod[K];
    }
}

void TBitGrid::Undo(size_t TrailLength)
{
    for (const int32_t u : FQueue)
        FQueued[u] = 0;
    FQueue.clear();
    while (FTrail.size() > TrailLength) {
        const int32_t entry = FTrail.back();
        FTrail.pop_back();
        const int32_t v = entry & 1;
        const int32_t x = FCellX[size_t(entry >> 1)];
        const int32_t y = FCellY[size_t(entry >> 1)];
        ToggleBits(v, Row(y), Bit(x), -1);
        ToggleBits(v, Col(x), Bit(y), -1);
        ToggleBits(v, Block(x, y), Bit(FMod[x] * FN + FMod[y]), -1);
        FProofs.Unset(entry >> 1, v);
        --FFilled;
    }
}

bool TBitGrid::Descend()
{
    Poll();
    if (!Propagate()) {
        FAborted = ++FDeadEnds >= FBudget;
        return false;
    }
    if (FFilled == FSide * FSide)
        return true;
    int32_t x = 0, y = 0;
    ChooseCell(x, y);
    const int32_t v = PreferredValue(x, y);
    const size_t trail = FTrail.size();
    for (const int32_t value : { v, 1 - v }) {
        Place(x, y, value);
        if (Descend())
            return true;
        Undo(trail);
        if (FAborted)
            return false;
    }
    return false;
}

[[gnu::flatten]] void TBitGrid::Fill(int32_t Unit, uint64_t Cells, int32_t V)
{
    for (; Cells != 0; Cells &= Cells - 1) {
        int32_t x, y;
        CellOf(Unit, std::countr_zero(Cells), x, y);
        Place(x, y, V);
    }
}

// A unit that holds all FHalf of one value takes the other in every empty cell; one that
// holds more can not be completed.
[[gnu::always_inline]] inline bool TBitGrid::Complete(int32_t Unit)
{
    if (FCount[0][Unit] > FHalf || FCount[1][Unit] > FHalf)
        return false;
    if (const uint64_t empty = EmptyCells(Unit); empty != 0) {
        if (FCount[0][Unit] == FHalf)
            Fill(Unit, empty, 1);
        else if (FCount[1][Unit] == FHalf)
            Fill(Unit, empty, 0);
    }
    return true;
}

// A line and a block that cross in I (N cells): line cells Shift ... Shift+N-1, the block
// cells InBlock. I can take at most need(line, v) more values v, so at least
// e(I) - need(line, v) of its empty cells take o; once that covers all the o the block still
// lacks, the block's empty cells outside I must be v. The same holds with line and block
// exchanged. Sound on every grid that has a solution, which is all a complete search needs: a
// unit holding more than half of one value is queued since its last cell was set, and its own
// check fails the propagation, whatever this filled meanwhile.
[[gnu::always_inline]] inline void TBitGrid::Cross(const TCrossing& C)
{
    const uint64_t inLine = LowBits(FN) << C.Shift;
    const int32_t emptyI = FPopCount[(EmptyCells(C.Line) & inLine) >> C.Shift];
    // Without an empty cell in I the rule asks for a target that holds all its o already,
    // which the target's own completion fills.
    if (emptyI == 0)
        return;
    for (int32_t v = 0; v < 2; ++v) {
        const int32_t o = 1 - v;
        if (emptyI - (FHalf - FCount[v][C.Line]) >= FHalf - FCount[o][C.Blk])
            if (const uint64_t rest = EmptyCells(C.Blk) & ~C.InBlock; rest != 0)
                Fill(C.Blk, rest, v);
        if (emptyI - (FHalf - FCount[v][C.Blk]) >= FHalf - FCount[o][C.Line])
            if (const uint64_t rest = EmptyCells(C.Line) & ~inLine; rest != 0)
                Fill(C.Line, rest, v);
    }
}

// The first crossing of Unit (see CrossingOf) where Cross may fill anything, or their number.
// Each test of Cross for a value v comes down to e(I) + (v in one unit) + (the other value in
// the other unit) >= side. Nothing is filled on the way, so the scan reads each mask once.
int32_t TBitGrid::FirstCrossing(int32_t Unit) const
{
    const uint64_t low = LowBits(FN);
    const auto may = [&](uint64_t LineEmpty, int32_t Shift, int32_t Line, int32_t Blk) {
        const int32_t emptyI = FPopCount[(LineEmpty >> Shift) & low];
        return emptyI > 0
            && emptyI + std::max(FCount[0][Line] + FCount[1][Blk], FCount[1][Line] + FCount[0][Blk])
            >= FSide;
    };
    if (Unit < 2 * FSide) {
        const uint64_t empty = EmptyCells(Unit);
        const bool row = Unit < FSide;
        const int32_t first = row ? Block(0, Unit) : Block(Unit - FSide, 0);
        const int32_t step = row ? FN : 1;
        for (int32_t k = 0; k < FN; ++k)
            if (may(empty, k * FN, Unit, first + k * step))
                return k;
        return FN;
    }
    const int32_t bx = (Unit - 2 * FSide) / FN, by = (Unit - 2 * FSide) % FN;
    for (int32_t d = 0; d < FN; ++d) {
        const int32_t row = Row(by * FN + d), column = Col(bx * FN + d);
        if (may(EmptyCells(row), bx * FN, row, Unit))
            return 2 * d;
        if (may(EmptyCells(column), by * FN, column, Unit))
            return 2 * d + 1;
    }
    return 2 * FN;
}

// The K-th crossing a check of Unit looks at: a line's blocks in order, a block's rows and
// columns in turn.
[[gnu::always_inline]] inline TBitGrid::TCrossing TBitGrid::CrossingOf(
    int32_t Unit, int32_t K) const
{
    const uint64_t stretch = LowBits(FN);
    if (Unit < FSide) {
        const int32_t y = Unit;
        return { Unit, K * FN, Block(K * FN, y), FStripe[FMod[y]] };
    }
    if (Unit < 2 * FSide) {
        const int32_t x = Unit - FSide;
        return { Unit, K * FN, Block(x, K * FN), stretch << (FMod[x] * FN) };
    }
    const int32_t bx = (Unit - 2 * FSide) / FN, by = (Unit - 2 * FSide) % FN;
    const int32_t d = K / 2;
    if (K % 2 == 0)
        return { Row(by * FN + d), bx * FN, Unit, FStripe[d] };
    return { Col(bx * FN + d), by * FN, Unit, stretch << (d * FN) };
}

// Nearly every crossing fills nothing; they are scanned without a fill until the first that
// may, and crossed in their order from there.
bool TBitGrid::Check(int32_t Unit)
{
    if (!Complete(Unit))
        return false;
    const int32_t crossings = Unit < 2 * FSide ? FN : 2 * FN;
    for (int32_t k = FirstCrossing(Unit); k < crossings; ++k)
        Cross(CrossingOf(Unit, k));
    return true;
}

// Fail first: the unit with the fewest ways left to place its scarcer value, and in it the
// cell whose row, column and block are fullest.
void TBitGrid::ChooseCell(int32_t& X, int32_t& Y) const
{
    const int32_t* const zeros = FCount[0].data();
    const int32_t* const ones = FCount[1].data();
    const uint32_t* const keys = FUnitKey.data();
    // The rank of its ways above the unit's number: the least is the first unit of the fewest
    // ways, found without a branch per unit.
    uint32_t fewest = UINT32_MAX;
    for (int32_t u = 0; u < 3 * FSide; ++u)
        fewest = std::min(fewest, keys[zeros[u] * (FSide + 1) + ones[u]] | uint32_t(u));
    const int32_t unit = int32_t(fewest & 0xFF);
    // The empties of the cell's row, column and block; the unit's own share is the same for
    // every cell and left out.
    const auto empty = [&](int32_t U) { return FSide - zeros[U] - ones[U]; };
    int32_t fewestEmpty = 3 * FSide + 1;
    for (uint64_t cells = EmptyCells(unit); cells != 0; cells &= cells - 1) {
        const int32_t k = std::countr_zero(cells);
        int32_t x, y, others;
        if (unit < FSide) {
            x = k;
            y = unit;
            others = empty(Col(x)) + empty(Block(x, y));
        } else if (unit < 2 * FSide) {
            x = unit - FSide;
            y = k;
            others = empty(Row(y)) + empty(Block(x, y));
        } else {
            CellOf(unit, k, x, y);
            others = empty(Row(y)) + empty(Col(x));
        }
        if (others < fewestEmpty) {
            fewestEmpty = others;
            X = x;
            Y = y;
        }
    }
}

// The guide's value, else the value that the row, column and block of (X, Y) lack most.
int32_t TBitGrid::PreferredValue(int32_t X, int32_t Y) const
{
    if (!FGuide.empty())
        return FGuide[X * FSide + Y];
    int32_t lack[2];
    for (int32_t v = 0; v < 2; ++v)
        lack[v] = 3 * FHalf - FCount[v][Row(Y)] - FCount[v][Col(X)] - FCount[v][Block(X, Y)];
    return lack[1] > lack[0] ? 1 : 0;
}
