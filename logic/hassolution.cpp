#include "logic/solutionsearch.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace {

constexpr uint64_t Bit(int32_t I) { return uint64_t(1) << I; }

constexpr uint64_t LowBits(int32_t Count) { return Count >= 64 ? ~uint64_t(0) : Bit(Count) - 1; }

// A complete depth-first search on one grid of bit masks with an undo trail, in place of a clone
// per node. Value index v is 0 for tri0 and 1 for tri1. Units are numbered rows 0 ... side-1,
// columns side ... 2*side-1, then blocks 2*side + bx*N + by; a unit is queued whenever one of its
// cells is set and is checked when it leaves the queue. It needs 2*FHalf = side (an even block
// size) and at most 64 cells per line.
//
//   bit k of a unit's mask:  row Y: cell (k, Y)   column X: cell (X, k)
//                            block (bx, by): cell (bx*N + k div N, by*N + k mod N)
class TBitGrid {
public:
    TBitGrid(const TKavelo& Puzzle, int64_t ProbeAfter)
        : FN(Puzzle.FBlockSize)
        , FSide(Puzzle.Side())
        , FHalf(Puzzle.FHalf)
        , FUnitMask(LowBits(FSide))
        , FProbeAfter(ProbeAfter)
    {
        const int32_t units = 3 * FSide;
        for (int32_t v = 0; v < 2; ++v) {
            FMask[v].assign(units, 0);
            FCount[v].assign(units, 0);
        }
        for (int32_t i = 0; i < FSide; ++i) {
            FDiv.push_back(i / FN);
            FMod.push_back(i % FN);
        }
        for (uint64_t cells = 0; cells < Bit(FN); ++cells)
            FOnes.push_back(int8_t(std::popcount(cells)));
        for (int32_t dy = 0; dy < FN; ++dy) {
            uint64_t stripe = 0;
            for (int32_t dx = 0; dx < FN; ++dx)
                stripe |= Bit(dx * FN + dy);
            FStripe.push_back(stripe);
        }
        FQueued.assign(units, 0);
        for (int32_t x = 0; x < FSide; ++x)
            for (int32_t y = 0; y < FSide; ++y)
                if (const trilean value = Puzzle.GetCell(x, y); value != triUnset)
                    Place(x, y, value - 1);
        for (int32_t u = 0; u < units; ++u)
            Enqueue(u);
    }

    // True when the full grid Solution agrees with every filled cell.
    bool Agrees(const std::vector<uint64_t>& Solution) const
    {
        for (int32_t x = 0; x < FSide; ++x)
            if ((Solution[x] & FMask[0][Col(x)]) != 0 || (~Solution[x] & FMask[1][Col(x)]) != 0)
                return false;
        return true;
    }

    // After a successful Search: per column X, the cells holding tri1.
    std::vector<uint64_t> SolutionOnes() const
    {
        return { FMask[1].begin() + Col(0), FMask[1].begin() + Col(FSide) };
    }

    bool Search()
    {
        if (!Propagate()) {
            ++FDeadEnds;
            return false;
        }
        if (FDeadEnds >= FProbeAfter && (!Transportable() || !Probe()))
            return false;
        if (FFilled == FSide * FSide)
            return true;
        int32_t x = 0, y = 0;
        if (FProbed >= 0) {
            x = FProbed / FSide;
            y = FProbed % FSide;
        } else
            ChooseCell(x, y);
        const int32_t v = PreferredValue(x, y);
        const size_t mark = FTrail.size();
        for (const int32_t value : { v, 1 - v }) {
            Place(x, y, value);
            if (Search())
                return true;
            Undo(mark);
        }
        return false;
    }

private:
    const int32_t FN;
    const int32_t FSide;
    const int32_t FHalf;
    const uint64_t FUnitMask; // every unit has side cells
    std::vector<uint64_t> FMask[2]; // [v][unit]
    std::vector<int32_t> FCount[2]; // [v][unit]: bits set in FMask
    std::vector<int32_t> FDiv; // i div N
    std::vector<int32_t> FMod; // i mod N
    std::vector<uint64_t> FStripe; // [dy]: the block bits of in-block row dy
    std::vector<int8_t> FOnes; // [cells]: bits set among N; the build has no popcount instruction
    std::vector<int32_t> FTrail; // (X*side + Y)*2 + v of every cell placed
    int32_t FFilled = 0;
    const int64_t FProbeAfter;
    int64_t FDeadEnds = 0; // contradictions met so far
    int32_t FProbed = -1; // X*side + Y of the cell whose probes set the most, or -1
    std::vector<int32_t> FQueue;
    std::vector<uint8_t> FQueued;

    int32_t Row(int32_t Y) const { return Y; }
    int32_t Col(int32_t X) const { return FSide + X; }
    int32_t Block(int32_t X, int32_t Y) const { return 2 * FSide + FDiv[X] * FN + FDiv[Y]; }
    int32_t Empty(int32_t Unit) const { return FSide - FCount[0][Unit] - FCount[1][Unit]; }
    uint64_t EmptyCells(int32_t Unit) const
    {
        return FUnitMask & ~(FMask[0][Unit] | FMask[1][Unit]);
    }

    // Cell number K of Unit.
    void CellOf(int32_t Unit, int32_t K, int32_t& X, int32_t& Y) const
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

    void Enqueue(int32_t Unit)
    {
        if (!FQueued[Unit]) {
            FQueued[Unit] = 1;
            FQueue.push_back(Unit);
        }
    }

    void Mark(int32_t V, int32_t Unit, uint64_t Bits, int32_t Delta)
    {
        FMask[V][Unit] ^= Bits;
        FCount[V][Unit] += Delta;
    }

    void Place(int32_t X, int32_t Y, int32_t V)
    {
        const int32_t b = Block(X, Y);
        Mark(V, Row(Y), Bit(X), 1);
        Mark(V, Col(X), Bit(Y), 1);
        Mark(V, b, Bit(FMod[X] * FN + FMod[Y]), 1);
        FTrail.push_back((X * FSide + Y) * 2 + V);
        ++FFilled;
        Enqueue(Row(Y));
        Enqueue(Col(X));
        Enqueue(b);
    }

    void Undo(size_t Mark)
    {
        while (FTrail.size() > Mark) {
            const int32_t entry = FTrail.back();
            FTrail.pop_back();
            const int32_t v = entry & 1;
            const int32_t x = (entry >> 1) / FSide;
            const int32_t y = (entry >> 1) % FSide;
            this->Mark(v, Row(y), Bit(x), -1);
            this->Mark(v, Col(x), Bit(y), -1);
            this->Mark(v, Block(x, y), Bit(FMod[x] * FN + FMod[y]), -1);
            --FFilled;
        }
    }

    bool Propagate()
    {
        while (!FQueue.empty()) {
            const int32_t unit = FQueue.back();
            FQueue.pop_back();
            FQueued[unit] = 0;
            if (!Check(unit)) {
                for (const int32_t u : FQueue)
                    FQueued[u] = 0;
                FQueue.clear();
                return false;
            }
        }
        return true;
    }

    // Failed literals: a value whose consequences contradict the rules can not be in any
    // solution, so the cell takes the other. Refutations that the counting rules alone leave to
    // the search, which takes exponential time over them, mostly fall to this in a few passes.
    // The probes also pick the branch: the cell whose two values both set the most cells
    // (product of the two counts) splits the search into the smallest subtrees.
    bool Probe()
    {
        FProbed = -1;
        for (bool changed = true; changed;) {
            changed = false;
            int64_t bestScore = -1;
            for (int32_t x = 0; x < FSide; ++x)
                for (uint64_t cells = EmptyCells(Col(x)); cells != 0; cells &= cells - 1) {
                    const int32_t y = std::countr_zero(cells);
                    if (((FMask[0][Col(x)] | FMask[1][Col(x)]) & Bit(y)) != 0)
                        continue;
                    int64_t score = 1;
                    for (int32_t v = 0; v < 2; ++v) {
                        const size_t mark = FTrail.size();
                        Place(x, y, v);
                        const bool holds = Propagate();
                        score *= int64_t(FTrail.size() - mark);
                        Undo(mark);
                        if (!holds) {
                            Place(x, y, 1 - v);
                            if (!Propagate())
                                return false;
                            changed = true;
                            score = -1;
                            break;
                        }
                    }
                    if (score > bestScore) {
                        bestScore = score;
                        FProbed = x * FSide + y;
                    }
                }
        }
        return true;
    }

    // The ones still missing must reach the empty cells so that rows, columns and blocks each
    // get theirs: three transport problems, rows to columns, rows to blocks, columns to blocks.
    // Each alone is a flow problem that counting per unit does not see.
    bool Transportable()
    {
        const auto need = [&](int32_t Unit) { return FHalf - FCount[1][Unit]; };
        std::vector<int32_t> cap(FSide * FSide);
        for (int32_t pair = 0; pair < 3; ++pair) {
            for (int32_t a = 0; a < FSide; ++a)
                for (int32_t b = 0; b < FSide; ++b)
                    cap[a * FSide + b] = Shared(pair, a, b);
            std::vector<int32_t> supply(FSide), demand(FSide);
            const int32_t firstA = pair == 2 ? Col(0) : Row(0);
            const int32_t firstB = pair == 0 ? Col(0) : Block(0, 0);
            for (int32_t i = 0; i < FSide; ++i) {
                supply[i] = need(firstA + i);
                demand[i] = need(firstB + i);
            }
            if (!Transport(cap, supply, demand))
                return false;
        }
        return true;
    }

    // Empty cells shared by unit A and unit B of a pair: 0 rows and columns, 1 rows and blocks,
    // 2 columns and blocks.
    int32_t Shared(int32_t Pair, int32_t A, int32_t B) const
    {
        const int32_t bx = B / FN, by = B % FN;
        switch (Pair) {
        case 0:
            return int32_t(EmptyCells(Row(A)) >> B & 1);
        case 1:
            return FDiv[A] != by ? 0 : FOnes[(EmptyCells(Row(A)) >> (bx * FN)) & LowBits(FN)];
        default:
            return FDiv[A] != bx ? 0 : FOnes[(EmptyCells(Col(A)) >> (by * FN)) & LowBits(FN)];
        }
    }

    // Whether supply can flow to demand, each pair (a, b) taking at most Cap[a*side + b]; sums
    // of supply and demand are equal. Greedy first, then augmenting paths. A source whose
    // supply finds no path never will, as nothing reachable from it can become unsaturated.
    bool Transport(const std::vector<int32_t>& Cap, std::vector<int32_t>& Supply,
        std::vector<int32_t>& Demand) const
    {
        const int32_t n = FSide;
        std::vector<int32_t> flow(n * n, 0);
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = 0; b < n && Supply[a] > 0; ++b) {
                const int32_t f = std::min({ Supply[a], Demand[b], Cap[a * n + b] });
                flow[a * n + b] += f;
                Supply[a] -= f;
                Demand[b] -= f;
            }
        std::vector<int32_t> fromA(n), fromB(n), queue;
        for (int32_t source = 0; source < n; ++source)
            while (Supply[source] > 0) {
                std::fill(fromA.begin(), fromA.end(), -1);
                std::fill(fromB.begin(), fromB.end(), -1);
                queue.assign(1, source);
                fromA[source] = n; // reached, from no column
                int32_t sink = -1;
                for (size_t q = 0; q < queue.size() && sink < 0; ++q) {
                    const int32_t a = queue[q];
                    for (int32_t b = 0; b < n && sink < 0; ++b) {
                        if (fromB[b] >= 0 || flow[a * n + b] >= Cap[a * n + b])
                            continue;
                        fromB[b] = a;
                        if (Demand[b] > 0)
                            sink = b;
                        for (int32_t a2 = 0; a2 < n && sink < 0; ++a2)
                            if (fromA[a2] < 0 && flow[a2 * n + b] > 0) {
                                fromA[a2] = b;
                                queue.push_back(a2);
                            }
                    }
                }
                if (sink < 0)
                    return false;
                // The path back from the sink: forward pairs gain, backward pairs lose.
                const auto walk = [&](const auto& Visit) {
                    for (int32_t b = sink;;) {
                        const int32_t a = fromB[b];
                        Visit(a * n + b, 1);
                        if (a == source)
                            return;
                        b = fromA[a];
                        Visit(a * n + b, -1);
                    }
                };
                int32_t f = std::min(Supply[source], Demand[sink]);
                walk([&](int32_t Pair, int32_t Dir) {
                    f = std::min(f, Dir > 0 ? Cap[Pair] - flow[Pair] : flow[Pair]);
                });
                walk([&](int32_t Pair, int32_t Dir) { flow[Pair] += Dir * f; });
                Supply[source] -= f;
                Demand[sink] -= f;
            }
        return true;
    }

    void Fill(int32_t Unit, uint64_t Cells, int32_t V)
    {
        for (; Cells != 0; Cells &= Cells - 1) {
            int32_t x, y;
            CellOf(Unit, std::countr_zero(Cells), x, y);
            Place(x, y, V);
        }
    }

    // A unit that holds all FHalf of one value takes the other in every empty cell; one that
    // holds more can not be completed.
    bool Complete(int32_t Unit)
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
    // lacks, the block's empty cells outside I must be v. The same holds with line and block exchanged. Sound on every grid
    // that has a solution, which is all a complete search needs.
    bool Cross(int32_t Line, int32_t Shift, int32_t Blk, uint64_t InBlock)
    {
        const uint64_t inLine = LowBits(FN) << Shift;
        const int32_t emptyI = FOnes[(EmptyCells(Line) & inLine) >> Shift];
        for (int32_t v = 0; v < 2; ++v) {
            const int32_t o = 1 - v;
            for (const auto& [source, target, inTarget] :
                { std::tuple { Line, Blk, InBlock }, std::tuple { Blk, Line, inLine } }) {
                const int32_t needV = FHalf - FCount[v][source];
                const int32_t needO = FHalf - FCount[o][target];
                if (needV < 0 || needO < 0)
                    return false;
                const uint64_t rest = EmptyCells(target) & ~inTarget;
                if (rest != 0 && emptyI - needV >= needO)
                    Fill(target, rest, v);
            }
        }
        return true;
    }

    bool Check(int32_t Unit)
    {
        if (!Complete(Unit))
            return false;
        const uint64_t stretch = LowBits(FN);
        if (Unit < FSide) {
            const int32_t y = Unit;
            for (int32_t bx = 0; bx < FN; ++bx)
                if (!Cross(Unit, bx * FN, Block(bx * FN, y), FStripe[FMod[y]]))
                    return false;
        } else if (Unit < 2 * FSide) {
            const int32_t x = Unit - FSide;
            for (int32_t by = 0; by < FN; ++by)
                if (!Cross(Unit, by * FN, Block(x, by * FN), stretch << (FMod[x] * FN)))
                    return false;
        } else {
            const int32_t bx = (Unit - 2 * FSide) / FN, by = (Unit - 2 * FSide) % FN;
            for (int32_t d = 0; d < FN; ++d)
                if (!Cross(Row(by * FN + d), bx * FN, Unit, FStripe[d])
                    || !Cross(Col(bx * FN + d), by * FN, Unit, stretch << (d * FN)))
                    return false;
        }
        return true;
    }

    // Fail first: the unit with the fewest ways left to place its scarcer value, and in it the
    // cell whose row, column and block are fullest.
    void ChooseCell(int32_t& X, int32_t& Y) const
    {
        double fewest = 0;
        int32_t unit = -1;
        for (int32_t u = 0; u < int32_t(FQueued.size()); ++u) {
            const int32_t empty = Empty(u);
            if (empty == 0)
                continue;
            const int32_t scarce = FHalf - std::max(FCount[0][u], FCount[1][u]);
            double ways = 1;
            for (int32_t k = 0; k < scarce; ++k)
                ways = ways * (empty - k) / (k + 1);
            if (unit < 0 || ways < fewest) {
                fewest = ways;
                unit = u;
            }
        }
        int32_t fewestEmpty = 3 * FSide + 1;
        for (uint64_t cells = EmptyCells(unit); cells != 0; cells &= cells - 1) {
            int32_t x, y;
            CellOf(unit, std::countr_zero(cells), x, y);
            const int32_t empty = Empty(Row(y)) + Empty(Col(x)) + Empty(Block(x, y));
            if (empty < fewestEmpty) {
                fewestEmpty = empty;
                X = x;
                Y = y;
            }
        }
    }

    // The value that the row, column and block of (X, Y) lack most.
    int32_t PreferredValue(int32_t X, int32_t Y) const
    {
        int32_t lack[2];
        for (int32_t v = 0; v < 2; ++v)
            lack[v] = 3 * FHalf - FCount[v][Row(Y)] - FCount[v][Col(X)] - FCount[v][Block(X, Y)];
        return lack[1] > lack[0] ? 1 : 0;
    }
};

} // namespace

bool TSolutionSearch::HasSolution(const TKavelo& Puzzle)
{
    // Odd block sizes have lines of side cells but only 2*FHalf = side-1 places for values, and
    // lines over 64 cells do not fit a mask: the reference search answers those.
    if (Puzzle.FBlockSize < 2 || Puzzle.FBlockSize % 2 != 0 || Puzzle.Side() > 64)
        return Puzzle.Clone()->CountSolutions(false, 0, nullptr) > 0;

    if (Puzzle.Side() != FSide) {
        FSolutions.clear();
        FNext = 0;
        FSide = Puzzle.Side();
    }
    TBitGrid grid(Puzzle, FProbeAfter);
    for (const std::vector<uint64_t>& solution : FSolutions)
        if (grid.Agrees(solution))
            return true;
    if (!grid.Search())
        return false;
    if (FSolutions.size() < RememberedSolutions)
        FSolutions.push_back(grid.SolutionOnes());
    else {
        FSolutions[FNext] = grid.SolutionOnes();
        FNext = (FNext + 1) % RememberedSolutions;
    }
    return true;
}

bool TKavelo::HasSolution() const { return TSolutionSearch().HasSolution(*this); }
