#include "logic/logic.h"

#include <algorithm>

namespace {

// Copies the entries of a side x side array that exist in both sizes, so that (X, Y) keeps
// its meaning when the side changes.
template <typename T> void ResizeGrid(std::vector<T>& Grid, int32_t OldSide, int32_t NewSide)
{
    std::vector<T> resized(size_t(NewSide) * NewSide, T {});
    const int32_t common = std::min(OldSide, NewSide);
    for (int32_t X = 0; X < common; ++X)
        for (int32_t Y = 0; Y < common; ++Y)
            resized[size_t(X) * NewSide + Y] = Grid[size_t(X) * OldSide + Y];
    Grid = std::move(resized);
}

// Judges one tally: false when it is overfull; marks Result partly solved when it is short.
bool JudgeTally(int32_t Zeros, int32_t Ones, int32_t Half, TSolveStatus& Result)
{
    if (Ones > Half || Zeros > Half)
        return false;
    if (Ones < Half || Zeros < Half)
        Result = ssPartly;
    return true;
}

// Judges the blocks of a band of N columns from the band's tallies per row, which it empties
// for the next band.
bool JudgeBand(uint16_t* BandZeros, uint16_t* BandOnes, int32_t Side, int32_t N, int32_t Half,
    TSolveStatus& Result)
{
    for (int32_t Y0 = 0; Y0 < Side; Y0 += N) {
        int32_t blockZeros = 0, blockOnes = 0;
        for (int32_t Y = Y0; Y < Y0 + N; ++Y) {
            blockZeros += BandZeros[Y];
            blockOnes += BandOnes[Y];
        }
        if (!JudgeTally(blockZeros, blockOnes, Half, Result))
            return false;
    }
    std::fill(BandZeros, BandZeros + Side, uint16_t(0));
    std::fill(BandOnes, BandOnes + Side, uint16_t(0));
    return true;
}

} // namespace

TKavelo::TKavelo(int32_t N)
    : FBlockSize(N)
{
    AllocateArrays();
    EmptyGrid();
}

void TKavelo::EmptyGrid()
{
    const TCountTriple empty { 2 * FHalf, 0, 0 };
    std::fill(FCells.begin(), FCells.end(), triUnset);
    std::fill(FMethods.begin(), FMethods.end(), smUnknown);
    std::fill(FSteps.begin(), FSteps.end(), 0);
    FRowCounts.assign(FRowCounts.size(), empty);
    FColCounts.assign(FColCounts.size(), empty);
    FBlockCounts.assign(FBlockCounts.size(), empty);
}

std::unique_ptr<TKavelo> TKavelo::Create(int32_t N) { return std::make_unique<TKavelo>(N); }

void TKavelo::AllocateArrays()
{
    // The old side is read off the row counts, which always hold one entry per row.
    const int32_t oldSide = int32_t(FRowCounts.size());
    const int32_t side = Side();
    ResizeGrid(FCells, oldSide, side);
    ResizeGrid(FMethods, oldSide, side);
    ResizeGrid(FSteps, oldSide, side);
    FRowCounts.resize(side, TCountTriple {});
    FColCounts.resize(side, TCountTriple {});
    FBlockCounts.resize(size_t(FBlockSize) * FBlockSize, TCountTriple {});
    FHalf = side / 2;
}

void TKavelo::SetUserCell(int32_t X, int32_t Y, trilean Value) { SetCell(X, Y, Value, smUser); }

void TKavelo::CopyCellFrom(int32_t X, int32_t Y, const TKavelo& Source)
{
    SetCell(X, Y, Source.GetCell(X, Y), Source.GetMethod(X, Y));
    FSteps[Index(X, Y)] = Source.GetStep(X, Y);
}

void TKavelo::RestoreHistory(
    const std::vector<int32_t>& Methods, const std::vector<int32_t>& Steps, int32_t StepCounter)
{
    const size_t cells = FCells.size();
    if (Methods.size() != cells || Steps.size() != cells)
        throw EKaveloError("es sind nicht " + std::to_string(cells) + " Methoden und Schritte");
    for (size_t i = 0; i < cells; ++i) {
        if (Methods[i] < smUnknown || Methods[i] > smLogicCombined)
            throw EKaveloError("die Methode " + std::to_string(Methods[i]) + " gibt es nicht");
        if (Steps[i] < 0 || Steps[i] > StepCounter)
            throw EKaveloError("der Schritt " + std::to_string(Steps[i]) + " liegt nicht in 0 bis "
                + std::to_string(StepCounter));
    }
    for (size_t i = 0; i < cells; ++i) {
        FMethods[i] = TSolutionMethod(Methods[i]);
        FSteps[i] = Steps[i];
    }
    FStepCounter = StepCounter;
}

// Tallies afresh instead of trusting the counts, so that it also judges grids whose counts a
// caller has not kept. Listings judge every solution they print, so one pass over the cells,
// column by column as they lie in memory, tallies every unit: each row and the rows of the
// current block column keep running sums, which the compiler can add up many at a time.
TSolveStatus TKavelo::CheckStatus() const
{
    const int32_t side = Side();
    const int32_t N = FBlockSize;
    // [row]: zeros and ones of all columns so far, and of the current block column
    std::vector<uint16_t> tallies(4 * size_t(side));
    uint16_t* const rowZeros = tallies.data();
    uint16_t* const rowOnes = rowZeros + side;
    uint16_t* const bandZeros = rowOnes + side;
    uint16_t* const bandOnes = bandZeros + side;
    TSolveStatus result = ssSolved;
    const auto judge
        = [&](int32_t Zeros, int32_t Ones) { return JudgeTally(Zeros, Ones, FHalf, result); };
    for (int32_t X = 0; X < side; ++X) {
        const trilean* cells = &FCells[Index(X, 0)];
        int32_t zeros = 0, ones = 0;
        for (int32_t Y = 0; Y < side; ++Y) {
            const uint16_t zero = cells[Y] == tri0;
            const uint16_t one = cells[Y] == tri1;
            rowZeros[Y] += zero;
            rowOnes[Y] += one;
            bandZeros[Y] += zero;
            bandOnes[Y] += one;
            zeros += zero;
            ones += one;
        }
        if (!judge(zeros, ones))
            return ssWrong;
        if ((X + 1) % N == 0 && !JudgeBand(bandZeros, bandOnes, side, N, FHalf, result))
            return ssWrong;
    }
    for (int32_t Y = 0; Y < side; ++Y)
        if (!judge(rowZeros[Y], rowOnes[Y]))
            return ssWrong;
    return result;
}

TSolveStatus TKavelo::CountedStatus() const
{
    TSolveStatus result = ssSolved;
    for (const auto* units : { &FRowCounts, &FColCounts, &FBlockCounts })
        for (const TCountTriple& u : *units)
            if (!JudgeTally(u[tri0], u[tri1], FHalf, result))
                return ssWrong;
    return result;
}

std::unique_ptr<TKavelo> TKavelo::Clone() const
{
    std::unique_ptr<TKavelo> copy(new TKavelo);
    copy->CopyFrom(*this);
    return copy;
}

void TKavelo::CopyFrom(const TKavelo& Source)
{
    CopyValuesFrom(Source);
    FMethods = Source.FMethods;
    FSteps = Source.FSteps;
}

void TKavelo::CopyValuesFrom(const TKavelo& Source)
{
    FChanged = false;
    FBlockSize = Source.FBlockSize;
    FHalf = Source.FHalf;
    FStepCounter = Source.FStepCounter;
    FCells = Source.FCells;
    FRowCounts = Source.FRowCounts;
    FColCounts = Source.FColCounts;
    FBlockCounts = Source.FBlockCounts;
}

int32_t TKavelo::DifficultyScore() const
{
    static constexpr int32_t Weight[] = { -1, -1, 0, 50, 0, 1, 5 }; // by TSolutionMethod
    static_assert(std::size(Weight) == smLogicCombined + 1);
    int32_t score = 0;
    for (const TSolutionMethod method : FMethods) {
        if (Weight[method] < 0)
            throw EKaveloError("Fehler");
        score += Weight[method];
    }
    return score;
}
