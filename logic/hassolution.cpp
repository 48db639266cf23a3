#include "logic/solutionsearch.h"

#include <bit>

namespace {

constexpr uint64_t Bit(int32_t I)
{
    return uint64_t(1) << I;
}

constexpr uint64_t LowBits(int32_t Count)
{
    return Count >= 64 ? ~uint64_t(0) : Bit(Count) - 1;
}

int32_t Ones(uint64_t Mask)
{
    return std::popcount(Mask);
}

// A complete depth-first search on one grid of bit masks with an undo trail, in place of a clone
// per node. Value index v is 0 for tri0 and 1 for tri1. Units are numbered rows 0 ... side-1,
// columns side ... 2*side-1, then blocks bx*N + by; a unit is queued whenever one of its cells is
// set and is checked when it leaves the queue. It needs 2*FHalf = side (an even block size) and
// at most 64 cells per line.
//
//   row masks: bit X     column masks: bit Y     block masks: bit dx*N + dy, (dx, dy) in block
class TBitGrid {
public:
    explicit TBitGrid(const TKavelo& Puzzle)
        : FN(Puzzle.FBlockSize)
        , FSide(Puzzle.Side())
        , FHalf(Puzzle.FHalf)
        , FLineMask(LowBits(FSide))
        , FBlockMask(LowBits(FSide))
    {
        for (int32_t v = 0; v < 2; ++v) {
            FRow[v].assign(FSide, 0);
            FCol[v].assign(FSide, 0);
            FBlk[v].assign(FN * FN, 0);
        }
        for (int32_t i = 0; i < FSide; ++i) {
            FDiv.push_back(i / FN);
            FMod.push_back(i % FN);
        }
        for (int32_t dy = 0; dy < FN; ++dy) {
            uint64_t stripe = 0;
            for (int32_t dx = 0; dx < FN; ++dx)
                stripe |= Bit(dx * FN + dy);
            FStripe.push_back(stripe);
        }
        FQueued.assign(2 * FSide + FN * FN, 0);
        for (int32_t x = 0; x < FSide; ++x)
            for (int32_t y = 0; y < FSide; ++y)
                if (const trilean value = Puzzle.GetCell(x, y); value != triUnset)
                    Place(x, y, value - 1);
        for (int32_t u = 0; u < int32_t(FQueued.size()); ++u)
            Enqueue(u);
    }

    // True when the full grid Solution agrees with every filled cell.
    bool Agrees(const std::vector<uint64_t>& Solution) const
    {
        for (int32_t x = 0; x < FSide; ++x)
            if ((Solution[x] & FCol[0][x]) != 0 || (~Solution[x] & FCol[1][x]) != 0)
                return false;
        return true;
    }

    // After a successful Search: per column, the cells holding tri1.
    const std::vector<uint64_t>& SolutionOnes() const { return FCol[1]; }

    bool Search()
    {
        if (!Propagate())
            return false;
        if (FFilled == FSide * FSide)
            return true;
        int32_t x, y, v;
        ChooseBranch(x, y, v);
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
    const uint64_t FLineMask;
    const uint64_t FBlockMask;
    std::vector<uint64_t> FRow[2]; // [v][Y]
    std::vector<uint64_t> FCol[2]; // [v][X]
    std::vector<uint64_t> FBlk[2]; // [v][bx*N + by]
    std::vector<int32_t> FDiv; // i div N
    std::vector<int32_t> FMod; // i mod N
    std::vector<uint64_t> FStripe; // [dy]: the block cells of in-block row dy
    std::vector<int32_t> FTrail; // (X*side + Y)*2 + v of every cell placed
    int32_t FFilled = 0;
    std::vector<int32_t> FQueue;
    std::vector<uint8_t> FQueued;

    int32_t BlockOf(int32_t X, int32_t Y) const { return FDiv[X] * FN + FDiv[Y]; }

    void Enqueue(int32_t Unit)
    {
        if (!FQueued[Unit]) {
            FQueued[Unit] = 1;
            FQueue.push_back(Unit);
        }
    }

    void Place(int32_t X, int32_t Y, int32_t V)
    {
        const int32_t b = BlockOf(X, Y);
        FRow[V][Y] |= Bit(X);
        FCol[V][X] |= Bit(Y);
        FBlk[V][b] |= Bit(FMod[X] * FN + FMod[Y]);
        FTrail.push_back((X * FSide + Y) * 2 + V);
        ++FFilled;
        Enqueue(Y);
        Enqueue(FSide + X);
        Enqueue(2 * FSide + b);
    }

    void Undo(size_t Mark)
    {
        while (FTrail.size() > Mark) {
            const int32_t entry = FTrail.back();
            FTrail.pop_back();
            const int32_t v = entry & 1;
            const int32_t x = (entry >> 1) / FSide;
            const int32_t y = (entry >> 1) % FSide;
            FRow[v][y] &= ~Bit(x);
            FCol[v][x] &= ~Bit(y);
            FBlk[v][BlockOf(x, y)] &= ~Bit(FMod[x] * FN + FMod[y]);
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

    void FillRow(int32_t Y, uint64_t Cells, int32_t V)
    {
        for (; Cells != 0; Cells &= Cells - 1)
            Place(std::countr_zero(Cells), Y, V);
    }

    void FillCol(int32_t X, uint64_t Cells, int32_t V)
    {
        for (; Cells != 0; Cells &= Cells - 1)
            Place(X, std::countr_zero(Cells), V);
    }

    void FillBlock(int32_t B, uint64_t Cells, int32_t V)
    {
        const int32_t x0 = (B / FN) * FN;
        const int32_t y0 = (B % FN) * FN;
        for (; Cells != 0; Cells &= Cells - 1) {
            const int32_t k = std::countr_zero(Cells);
            Place(x0 + k / FN, y0 + k % FN, V);
        }
    }

    // A unit that holds all FHalf of one value takes the other in every empty cell; one that
    // holds more can not be completed.
    template <class TFill>
    bool Complete(const uint64_t& M0, const uint64_t& M1, uint64_t All, TFill Fill)
    {
        const int32_t zeros = Ones(M0);
        const int32_t ones = Ones(M1);
        if (zeros > FHalf || ones > FHalf)
            return false;
        const uint64_t empty = All & ~(M0 | M1);
        if (empty != 0 && zeros == FHalf)
            Fill(empty, 1);
        else if (empty != 0 && ones == FHalf)
            Fill(empty, 0);
        return true;
    }

    // A line and a block that cross in I (N cells). I can take at most need(line, v) more
    // values v, so at least e(I) - need(line, v) of its empty cells take o; once that covers
    // all the o the block still lacks, the block's empty cells outside I must be v. The same
    // holds with line and block exchanged. Sound on every grid that has a solution, and that
    // is all a complete search needs.
    bool Cross(bool IsRow, int32_t Line, int32_t B)
    {
        const std::vector<uint64_t>* lines = IsRow ? FRow : FCol;
        const uint64_t* line[2] = { &lines[0][Line], &lines[1][Line] };
        const uint64_t* block[2] = { &FBlk[0][B], &FBlk[1][B] };
        const int32_t blockStart = IsRow ? B / FN : B % FN; // along the line, in blocks
        const uint64_t inLine = LowBits(FN) << (blockStart * FN);
        const uint64_t inBlock = IsRow ? FStripe[FMod[Line]] : LowBits(FN) << (FMod[Line] * FN);
        for (int32_t v = 0; v < 2; ++v) {
            const int32_t o = 1 - v;
            const int32_t emptyI = Ones(inLine & ~(*line[0] | *line[1]));
            const int32_t needLineV = FHalf - Ones(*line[v]);
            const int32_t needBlockO = FHalf - Ones(*block[o]);
            if (needLineV < 0 || needBlockO < 0)
                return false;
            const uint64_t blockRest = FBlockMask & ~inBlock & ~(*block[0] | *block[1]);
            if (blockRest != 0 && emptyI - needLineV >= needBlockO)
                FillBlock(B, blockRest, v);
            const int32_t needBlockV = FHalf - Ones(*block[v]);
            const int32_t needLineO = FHalf - Ones(*line[o]);
            if (needBlockV < 0 || needLineO < 0)
                return false;
            const uint64_t lineRest = FLineMask & ~inLine & ~(*line[0] | *line[1]);
            if (lineRest != 0 && emptyI - needBlockV >= needLineO) {
                if (IsRow)
                    FillRow(Line, lineRest, v);
                else
                    FillCol(Line, lineRest, v);
            }
        }
        return true;
    }

    bool Check(int32_t Unit)
    {
        if (Unit < FSide) {
            const int32_t y = Unit;
            if (!Complete(FRow[0][y], FRow[1][y], FLineMask,
                    [&](uint64_t Cells, int32_t V) { FillRow(y, Cells, V); }))
                return false;
            for (int32_t bx = 0; bx < FN; ++bx)
                if (!Cross(true, y, bx * FN + FDiv[y]))
                    return false;
        } else if (Unit < 2 * FSide) {
            const int32_t x = Unit - FSide;
            if (!Complete(FCol[0][x], FCol[1][x], FLineMask,
                    [&](uint64_t Cells, int32_t V) { FillCol(x, Cells, V); }))
                return false;
            for (int32_t by = 0; by < FN; ++by)
                if (!Cross(false, x, FDiv[x] * FN + by))
                    return false;
        } else {
            const int32_t b = Unit - 2 * FSide;
            if (!Complete(FBlk[0][b], FBlk[1][b], FBlockMask,
                    [&](uint64_t Cells, int32_t V) { FillBlock(b, Cells, V); }))
                return false;
            for (int32_t d = 0; d < FN; ++d)
                if (!Cross(true, (b % FN) * FN + d, b) || !Cross(false, (b / FN) * FN + d, b))
                    return false;
        }
        return true;
    }

    // The fullest line, and in it the cell whose crossing line is fullest; first the value that
    // the cell's row, column and block lack most.
    void ChooseBranch(int32_t& X, int32_t& Y, int32_t& V) const
    {
        int32_t bestEmpty = FSide + 1;
        int32_t bestLine = 0;
        for (int32_t i = 0; i < 2 * FSide; ++i) {
            const uint64_t filled
                = i < FSide ? FRow[0][i] | FRow[1][i] : FCol[0][i - FSide] | FCol[1][i - FSide];
            const int32_t empty = FSide - Ones(filled);
            if (empty > 0 && empty < bestEmpty) {
                bestEmpty = empty;
                bestLine = i;
            }
        }
        const bool isRow = bestLine < FSide;
        const int32_t line = isRow ? bestLine : bestLine - FSide;
        const std::vector<uint64_t>* lines = isRow ? FRow : FCol;
        const std::vector<uint64_t>* crossing = isRow ? FCol : FRow;
        uint64_t cells = FLineMask & ~(lines[0][line] | lines[1][line]);
        int32_t bestCrossing = FSide + 1;
        int32_t at = 0;
        for (; cells != 0; cells &= cells - 1) {
            const int32_t k = std::countr_zero(cells);
            const int32_t empty = FSide - Ones(crossing[0][k] | crossing[1][k]);
            if (empty < bestCrossing) {
                bestCrossing = empty;
                at = k;
            }
        }
        X = isRow ? at : line;
        Y = isRow ? line : at;
        const int32_t b = BlockOf(X, Y);
        int32_t lack[2];
        for (int32_t v = 0; v < 2; ++v)
            lack[v] = 3 * FHalf - Ones(FRow[v][Y]) - Ones(FCol[v][X]) - Ones(FBlk[v][b]);
        V = lack[1] > lack[0] ? 1 : 0;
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
    TBitGrid grid(Puzzle);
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

bool TKavelo::HasSolution() const
{
    return TSolutionSearch().HasSolution(*this);
}
