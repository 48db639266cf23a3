#include "logic/grid/bitgrid.h"
#include "logic/grid/branchchoice.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t Bit(int32_t I) { return uint64_t(1) << I; }

constexpr uint64_t LowBits(int32_t Count) { return Count >= 64 ? ~uint64_t(0) : Bit(Count) - 1; }

// The most memory the count keeps finished grids in.
constexpr size_t CountMemoBytes = size_t(64) << 20;

// Nodes between two polls of the progress: a poll is a virtual call, a node a few nanoseconds.
constexpr uint32_t NodesPerPoll = 1024;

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

// The cells of Side columns that hold a one in Solution and a zero in Zeros, or the other way
// round. Built for processors with and without a popcount instruction; only this file calls it,
// so that the clones and the resolver that picks one lie in one object file.
[[gnu::target_clones("popcnt", "default")]] int32_t CountDisagreements(
    const uint64_t* Solution, const uint64_t* Zeros, const uint64_t* Ones, int32_t Side)
{
    int32_t count = 0;
    for (int32_t x = 0; x < Side; ++x)
        count += std::popcount((Solution[x] & Zeros[x]) | (~Solution[x] & Ones[x]));
    return count;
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
    std::vector<double> ways;
    for (int32_t empty = 0; empty <= FSide; ++empty)
        for (int32_t scarce = 0; scarce <= FHalf; ++scarce) {
            double w = 1;
            for (int32_t k = 0; k < scarce; ++k)
                w = w * (empty - k) / (k + 1);
            ways.push_back(w);
        }
    std::vector<double> distinct = ways;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto rank = [&](int32_t Empty, int32_t Scarce) {
        const double w = ways[size_t(Empty * (FHalf + 1) + Scarce)];
        return uint32_t(std::lower_bound(distinct.begin(), distinct.end(), w) - distinct.begin());
    };
    for (int32_t zeros = 0; zeros <= FSide; ++zeros)
        for (int32_t ones = 0; ones <= FSide; ++ones) {
            const int32_t empty = FSide - zeros - ones;
            const bool open = empty > 0 && zeros <= FHalf && ones <= FHalf;
            FUnitKey.push_back(
                open ? rank(empty, FHalf - std::max(zeros, ones)) << 8 : FullUnitKey);
        }
}

void TBitGrid::Load(const TKavelo& Puzzle)
{
    Undo(0);
    for (int32_t x = 0; x < FSide; ++x)
        for (int32_t y = 0; y < FSide; ++y)
            if (const trilean value = Puzzle.GetCell(x, y); value != triUnset)
                Place(x, y, value - 1);
    for (int32_t u = 0; u < 3 * FSide; ++u)
        Enqueue(u);
}

// Filled cells whose value the full grid Solution does not hold. A long memory of solutions
// asks this of every one of them for each question.
int32_t TBitGrid::Disagreements(const std::vector<uint64_t>& Solution) const
{
    return CountDisagreements(Solution.data(), &FMask[0][Col(0)], &FMask[1][Col(0)], FSide);
}

// After a successful Search: per column X, the cells holding tri1.
std::vector<uint64_t> TBitGrid::SolutionOnes() const
{
    return { FMask[1].begin() + Col(0), FMask[1].begin() + Col(FSide) };
}

// The four corners of a rectangle of empty cells whose values alternate around it can all
// change: each of its rows and columns holds one corner of each value. The blocks stay even
// when the two columns lie in one band of blocks, as the two corners in each row then share a
// block, or when the two rows do.
bool TBitGrid::SwapInto(const uint64_t* Solution, int32_t ColumnBits, int32_t X, int32_t Y,
    int32_t V, std::vector<uint64_t>& Swapped) const
{
    const auto column = [&](int32_t Column) {
        return Bits(Solution, size_t(Column) * size_t(ColumnBits), FSide);
    };
    // Per column, its empty cells that hold Value in Solution.
    const auto holding = [&](int32_t Column, uint64_t Ones, int32_t Value) {
        return (Value ? Ones : ~Ones) & EmptyCells(Col(Column));
    };
    const uint64_t band = LowBits(FN) << (FDiv[Y] * FN);
    const uint64_t across = holding(X, column(X), V) & ~Bit(Y); // the corners (X, y2) may lie in
    // The corners (x2, Y) lie in the empty cells of row Y.
    for (uint64_t others = EmptyCells(Row(Y)) & ~Bit(X); others != 0; others &= others - 1) {
        const int32_t x2 = std::countr_zero(others);
        const uint64_t ones = column(x2);
        if (int32_t(ones >> Y & 1) != V)
            continue;
        uint64_t rows = across & holding(x2, ones, 1 - V);
        if (FDiv[x2] != FDiv[X])
            rows &= band;
        if (rows == 0)
            continue;
        const uint64_t corners = Bit(Y) | Bit(std::countr_zero(rows));
        Swapped.resize(size_t(FSide));
        for (int32_t x = 0; x < FSide; ++x)
            Swapped[size_t(x)] = column(x);
        Swapped[size_t(X)] ^= corners;
        Swapped[size_t(x2)] ^= corners;
        return true;
    }
    return false;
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

// The search with the linear relaxation at every node: a node whose relaxation fails has no
// completion, and one whose relaxation comes out whole is a solution. Otherwise a short
// plain search led by the rounded relaxation tries to finish, and when it cannot, the cell
// that the relaxation leaves most undecided is branched on.
bool TBitGrid::SearchRelaxed()
{
    PollCancel(FProgress); // a node here solves a linear program: never many between polls
    if (!Propagate())
        return false;
    if (FFilled == FSide * FSide)
        return true;
    int32_t x = 0, y = 0, v = 0;
    switch (Relax(x, y, v)) {
    case TRelaxed::NoCompletion:
        return false;
    case TRelaxed::Completed:
        return true;
    case TRelaxed::Fractional: {
        const size_t trail = FTrail.size();
        if (Search(DiveBudget))
            return true;
        Undo(trail);
        if (!FAborted)
            return false;
        break;
    }
    case TRelaxed::Unsettled:
        ChooseCell(x, y);
        v = PreferredValue(x, y);
        break;
    }
    const size_t trail = FTrail.size();
    for (const int32_t value : { v, 1 - v }) {
        Place(x, y, value);
        if (SearchRelaxed())
            return true;
        Undo(trail);
    }
    return false;
}

void TBitGrid::BranchCell(bool PreferLastRow, bool PreferLastColumn, int32_t& X, int32_t& Y) const
{
    const auto filled = [this](int32_t Unit) { return FCount[0][Unit] + FCount[1][Unit]; };
    Y = FullestOpen(
        FSide, PreferLastRow, [&](int32_t y) { return filled(Row(y)) < FSide; },
        [&](int32_t y) { return filled(Row(y)); });
    X = FullestOpen(
        FSide, PreferLastColumn, [&](int32_t x) { return Value(x, Y) < 0; },
        [&](int32_t x) { return filled(Col(x)); });
}

// Values to prefer, [X*side + Y] 0 or 1: those of a known solution of a similar grid.
void TBitGrid::SetGuide(const std::vector<uint64_t>& Solution)
{
    FGuide.clear();
    if (Solution.empty())
        return;
    FGuide.resize(size_t(FSide) * size_t(FSide));
    for (int32_t x = 0; x < FSide; ++x)
        for (int32_t y = 0; y < FSide; ++y)
            FGuide[x * FSide + y] = uint8_t(Solution[x] >> y & 1);
}

// Cell number K of Unit.
void TBitGrid::Count(uint64_t Limit, uint64_t& Found)
{
    if (++FPolls >= NodesPerPoll) {
        FPolls = 0;
        PollCancel(FProgress);
        if (FProgress)
            FProgress->Report(int64_t(std::min<uint64_t>(Found, INT64_MAX)), 0, "Lösungen gezählt");
    }
    const size_t trail = TrailLength();
    if (!Propagate())
        ++FCountDeadEnds;
    else if (Full()) {
        if (Found < UINT64_MAX)
            ++Found;
        FCountDeadEnds = 0;
    } else {
        // The key stays on FKeys while the children are counted, each child's above it.
        const size_t key = FKeys.size();
        FKeys.resize(key + KeyWords());
        WriteKey(&FKeys[key]);
        uint64_t known = 0;
        if (FCountMemo.Find(&FKeys[key], known)) {
            Found = Limit - Found > known ? Found + known : Limit;
            if (known > 0)
                FCountDeadEnds = 0;
        } else {
            const uint64_t before = Found;
            int32_t x = 0, y = 0;
            ChooseCell(x, y);
            const size_t branch = TrailLength();
            for (int32_t v = 0; v < 2 && Found < Limit; ++v) {
                Place(x, y, v);
                // A subtree without a solution adds nothing. Once the count keeps meeting
                // contradictions, which hard grids make it do for ever, each value is first put
                // to the existence search and a dead one is passed over.
                if (FCountDeadEnds < CountThrashing || Completable())
                    Count(Limit, Found);
                Undo(branch);
            }
            if (Found < Limit) // counted to the end
                FCountMemo.Keep(&FKeys[key], Found - before);
        }
        FKeys.resize(key);
    }
    Undo(trail);
}

// The state of the grid that its number of completions depends on: per column the filled
// cells, then per unit the ones it holds, a byte each.
void TBitGrid::WriteKey(uint64_t* Key) const
{
    for (int32_t x = 0; x < FSide; ++x)
        Key[x] = FMask[0][Col(x)] | FMask[1][Col(x)];
    uint64_t* const ones = Key + FSide;
    std::fill(ones, Key + KeyWords(), 0);
    for (int32_t u = 0; u < 3 * FSide; ++u)
        ones[u / 8] |= uint64_t(FCount[1][u]) << (u % 8 * 8);
}

bool TBitGrid::Completable()
{
    const size_t trail = TrailLength();
    const bool found = FindCompletion();
    Undo(trail);
    return found;
}

// Propagation with the known proofs settles most grids without a completion at once, a short
// plain search most of the others, and the relaxed search the rest.
bool TBitGrid::FindCompletion(const std::vector<uint64_t>& Near)
{
    FNear = Near;
    struct TForget {
        std::vector<uint64_t>& Near;
        ~TForget() { Near.clear(); } // also when the search is cancelled
    } forget { FNear };
    if (!Propagate())
        return false;
    if (Full())
        return true;
    const size_t trail = TrailLength();
    if (Search(VetBudget))
        return true;
    if (!Aborted())
        return false;
    Undo(trail);
    return SearchRelaxed();
}

void TBitGrid::Poll()
{
    if (++FPolls >= NodesPerPoll) {
        FPolls = 0;
        PollCancel(FProgress);
    }
}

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

[[gnu::always_inline]] inline void TBitGrid::SetBits(int32_t X, int32_t Y, int32_t V)
{
    ToggleBits(V, Row(Y), Bit(X), 1);
    ToggleBits(V, Col(X), Bit(Y), 1);
    ToggleBits(V, Block(X, Y), Bit(FMod[X] * FN + FMod[Y]), 1);
    FTrail.push_back((X * FSide + Y) * 2 + V);
    FProofs.Set(X * FSide + Y, V);
    ++FFilled;
}

void TBitGrid::Place(int32_t X, int32_t Y, int32_t V)
{
    SetBits(X, Y, V);
    Enqueue(Row(Y));
    Enqueue(Col(X));
    Enqueue(Block(X, Y));
}

void TBitGrid::Take(int32_t X, int32_t Y, int32_t V)
{
    if (Value(X, Y) < 0)
        SetBits(X, Y, V);
}

// Kept proofs are asked before the first unit and after each: placing cells only strengthens a
// proof, so a value that one refutes fails before its propagation runs, and a grid that passes
// is refuted by none.
bool TBitGrid::Propagate()
{
    bool alive = !FProofs.Refutes();
    while (alive && !FQueue.empty()) {
        const int32_t unit = FQueue.back();
        FQueue.pop_back();
        FQueued[unit] = 0;
        // The proofs' slacks move only with the cells set, so a check that filled nothing
        // leaves the answer as it was.
        const int32_t filled = FFilled;
        alive = Check(unit) && (FFilled == filled || !FProofs.Refutes());
    }
    for (const int32_t u : FQueue)
        FQueued[u] = 0;
    FQueue.clear();
    return alive;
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

// The relaxation of the grid as it is: its empty cells as variables, and the ones each unit
// with empty cells still lacks. A full unit has nothing to say, and each row of the linear
// program costs every step of its simplex; a third or more of the units are full by the time
// the relaxation is asked.
void TBitGrid::BuildRelaxation()
{
    FRowOfUnit.assign(size_t(3 * FSide), -1);
    FNeed.clear();
    for (int32_t u = 0; u < 3 * FSide; ++u)
        if (EmptyCells(u) != 0) {
            FRowOfUnit[u] = int32_t(FNeed.size());
            FNeed.push_back(FHalf - FCount[1][u]);
        }
    FVariableRows.clear();
    FVariableCells.clear();
    FVariableStart.clear();
    for (int32_t x = 0; x < FSide; ++x)
        for (uint64_t empty = EmptyCells(Col(x)); empty != 0; empty &= empty - 1) {
            const int32_t y = std::countr_zero(empty);
            FVariableRows.push_back(
                { FRowOfUnit[Row(y)], FRowOfUnit[Col(x)], FRowOfUnit[Block(x, y)] });
            FVariableCells.push_back(x * FSide + y);
            FVariableStart.push_back(StartValue(x, y));
        }
}

// Where the relaxation starts at (X, Y): the value of FindCompletion's Near, else the guide's.
uint8_t TBitGrid::StartValue(int32_t X, int32_t Y) const
{
    if (!FNear.empty())
        return uint8_t(FNear[size_t(X)] >> Y & 1);
    return FGuide.empty() ? 0 : FGuide[X * FSide + Y];
}

// The relaxation's multipliers by unit; a full unit's is zero, as nothing of it is left to
// prove anything.
std::vector<double> TBitGrid::UnitMultipliers(const std::vector<double>& Rows) const
{
    std::vector<double> units(size_t(3 * FSide), 0.0);
    for (int32_t u = 0; u < 3 * FSide; ++u)
        if (FRowOfUnit[u] >= 0)
            units[u] = Rows[size_t(FRowOfUnit[u])];
    return units;
}

// Solves the relaxation of this node and takes its rounded values as the guide. On
// Fractional, (X, Y) is the cell nearest one half and V its rounded value.
TBitGrid::TRelaxed TBitGrid::Relax(int32_t& X, int32_t& Y, int32_t& V)
{
    BuildRelaxation();
    switch (FRelaxation.Solve(FVariableRows, FNeed, FVariableStart, FValues, FProgress)) {
    case TLinearRelaxation::Infeasible:
        FProofs.Add(UnitMultipliers(FRelaxation.Certificate()), FTrail);
        return TRelaxed::NoCompletion;
    case TLinearRelaxation::Unknown:
        return TRelaxed::Unsettled;
    case TLinearRelaxation::Feasible:
        break;
    }
    return FollowRelaxation(X, Y, V);
}

// The relaxation's Values of the empty Cells, rounded, become the guide. A whole relaxation is
// placed and checked as a solution; otherwise (X, Y) is the cell nearest one half.
TBitGrid::TRelaxed TBitGrid::FollowRelaxation(int32_t& X, int32_t& Y, int32_t& V)
{
    const std::vector<int32_t>& Cells = FVariableCells;
    const std::vector<double>& Values = FValues;
    FGuide.resize(size_t(FSide) * size_t(FSide));
    int32_t fractional = -1;
    double farthest = 1e-6; // distance from the nearest whole number
    for (size_t j = 0; j < Cells.size(); ++j) {
        FGuide[Cells[j]] = Values[j] > 0.5;
        if (const double d = std::min(Values[j], 1 - Values[j]); d > farthest) {
            farthest = d;
            fractional = int32_t(j);
        }
    }
    if (fractional < 0) {
        // Whole: each unit's Values sum to its need, so this is a solution; the checks of
        // the placed Values confirm it against rounding.
        const size_t trail = FTrail.size();
        for (const int32_t cell : Cells)
            Place(cell / FSide, cell % FSide, FGuide[cell]);
        if (Propagate() && FFilled == FSide * FSide)
            return TRelaxed::Completed;
        Undo(trail);
        return TRelaxed::Unsettled;
    }
    X = Cells[fractional] / FSide;
    Y = Cells[fractional] % FSide;
    V = FGuide[Cells[fractional]];
    return TRelaxed::Fractional;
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
