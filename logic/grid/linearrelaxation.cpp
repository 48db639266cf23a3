#include "logic/grid/linearrelaxation.h"
#include "logic/logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double CostTolerance = 1e-9; // reduced costs below this count as zero
constexpr double PivotTolerance = 1e-9; // entries of the pivot column below this are ignored
constexpr double BoundTolerance = 1e-9; // how far the Harris ratio test lets values overshoot
constexpr double FeasibleResidual = 1e-7; // artificials summing to less leave a solution
constexpr double CertificateMargin = 1e-6; // a Farkas certificate must beat rounding by this
constexpr int32_t RefreshEvery = 64; // iterations between recomputations from the inverse
constexpr int32_t PricedParts = 8; // pricing looks at this share of the cells at a time
constexpr int32_t MinPricedPart = 32; // but at no fewer cells

} // namespace

TLinearRelaxation::TOutcome TLinearRelaxation::Solve(
    const std::vector<std::array<int32_t, 3>>& Units, const std::vector<int32_t>& Need,
    const std::vector<uint8_t>& Start, std::vector<double>& X, TProgress* Progress)
{
    for (const int32_t need : Need)
        if (need < 0)
            return Infeasible; // sums of values in [0, 1] are never negative
    FUnits = &Units;
    FNeed = &Need;
    FRows = int32_t(Need.size());
    FCells = int32_t(Units.size());
    StartBasis(Start);

    // Degenerate steps can cycle; a search that takes this long gives up with Unknown.
    const int64_t limit = 20 * int64_t(FRows + FCells);
    for (int64_t iteration = 0;; ++iteration) {
        if (iteration >= limit)
            return Unknown;
        if (iteration % RefreshEvery == 0) {
            PollCancel(Progress);
            if (iteration > 0)
                Refresh();
        }
        double gain;
        const int32_t q = Price(gain);
        if (q < 0)
            break;
        const double* const a = Column(Units[q][0]);
        const double* const b = Column(Units[q][1]);
        const double* const c = Column(Units[q][2]);
        for (int32_t i = 0; i < FRows; ++i)
            FAlpha[i] = a[i] + b[i] + c[i];
        const double dir = FState[q] == AtLower ? 1.0 : -1.0; // the entering cell rises or falls
        double theta;
        const int32_t r = RatioTest(dir, theta);
        for (int32_t i = 0; i < FRows; ++i)
            FValue[i] -= dir * theta * FAlpha[i];
        if (r < 0)
            FState[q] = FState[q] == AtLower ? AtUpper : AtLower; // a bound flip, same basis
        else
            Pivot(r, q, dir, theta, dir > 0 ? -gain : gain);
    }
    Refresh();
    return Finish(X);
}

// Every row starts with its artificial variable basic, signed so that it takes the row's
// residual at the start values; an artificial that leaves the basis is gone for good. Only the
// artificials of rows that start out of balance are charged for; the others are held at zero,
// so that pricing looks only where the start is wrong. With this inverse the multipliers are
// the charged rows' signs, exactly as Refresh would compute them, so the first step needs none.
void TLinearRelaxation::StartBasis(const std::vector<uint8_t>& Start)
{
    FPriceFrom = 0;
    FState.resize(FCells);
    for (int32_t j = 0; j < FCells; ++j)
        FState[j] = Start[j] ? AtUpper : AtLower;
    const std::vector<double> residual = Residual();
    FInverse.assign(size_t(FRows) * size_t(FRows), 0.0);
    FBasic.resize(FRows);
    FValue.resize(FRows);
    FY.resize(FRows);
    FAlpha.resize(FRows);
    FCharged.resize(FRows);
    for (int32_t i = 0; i < FRows; ++i) {
        const double sign = residual[i] < 0 ? -1.0 : 1.0;
        Column(i)[i] = sign;
        FBasic[i] = FCells + i;
        FValue[i] = sign * residual[i];
        FCharged[i] = residual[i] != 0;
        FY[i] = FCharged[i] ? sign : 0.0; // what Refresh makes of this inverse
    }
}

// b minus the columns of the cells at their upper bound: what the basic variables must make up.
std::vector<double> TLinearRelaxation::Residual() const
{
    std::vector<double> residual(FNeed->begin(), FNeed->end());
    for (int32_t j = 0; j < FCells; ++j)
        if (FState[j] == AtUpper)
            for (const int32_t u : (*FUnits)[j])
                residual[u] -= 1.0;
    return residual;
}

// Recomputes what the updates carry along, so that rounding errors do not pile up:
// y = c_B B^-1 and x_B = B^-1 (b - the columns at their upper bound). The rows whose basic
// variable is charged are found first, so that both sums run without a branch per entry; each
// still adds its terms in the same order.
void TLinearRelaxation::Refresh()
{
    const std::vector<double> rhs = Residual();
    FChargedRows.clear();
    for (int32_t i = 0; i < FRows; ++i)
        if (Charged(FBasic[i]))
            FChargedRows.push_back(i);
    double* __restrict value = FValue.data();
    std::fill(value, value + FRows, 0.0);
    for (int32_t c = 0; c < FRows; ++c) {
        const double* __restrict column = Column(c);
        for (int32_t i = 0; i < FRows; ++i)
            value[i] += column[i] * rhs[c];
        double y = 0;
        for (const int32_t i : FChargedRows)
            y += column[i];
        FY[c] = y;
    }
}

// Dantzig's rule on a part of the cells at a time: the cell whose move lowers the artificials'
// sum fastest among the next eighth of the cells, from where the last pricing stopped, or among
// as many further parts as it takes to find one; -1 when no cell does. Pricing every cell made
// most of a step's cost, and the best of a part serves nearly as well. A cell at its lower bound
// gains its reduced cost's negation by rising, one at its upper bound the reduced cost by
// falling, a basic cell nothing; a sign per state spares a branch per cell.
int32_t TLinearRelaxation::Price(double& Gain)
{
    static constexpr double GainSign[] = { 1.0, -1.0, 0.0 }; // [TState]
    int32_t best = -1;
    Gain = CostTolerance;
    const std::array<int32_t, 3>* units = FUnits->data();
    const double* y = FY.data();
    const int32_t part = std::max(MinPricedPart, (FCells + PricedParts - 1) / PricedParts);
    int32_t j = FPriceFrom < FCells ? FPriceFrom : 0;
    for (int32_t priced = 0; priced < FCells && best < 0;) {
        for (const int32_t end = std::min(FCells, j + part); j < end; ++j, ++priced) {
            const auto& u = units[j];
            const double gain = GainSign[FState[j]] * (y[u[0]] + y[u[1]] + y[u[2]]);
            if (gain > Gain) {
                Gain = gain;
                best = j;
            }
        }
        if (j == FCells)
            j = 0;
    }
    FPriceFrom = j;
    return best;
}

// 1 for a cell, none for a charged artificial, 0 for one held at zero; every lower bound is 0.
double TLinearRelaxation::Upper(int32_t Variable) const
{
    if (!Artificial(Variable))
        return 1.0;
    return Charged(Variable) ? std::numeric_limits<double>::infinity() : 0.0;
}

// Harris's two passes: the longest step that keeps every basic value within its bounds up to
// the tolerance, then, among the rows that bind within it, the largest pivot, which keeps the
// inverse well conditioned. -1 when the entering cell reaches its other bound first. The first
// pass keeps each row's exact step for the second.
int32_t TLinearRelaxation::RatioTest(double Dir, double& Theta)
{
    FSteps.clear();
    double longest = 1.0; // the entering cell's own range
    for (int32_t i = 0; i < FRows; ++i) {
        if (std::abs(FAlpha[i]) <= PivotTolerance)
            continue;
        const double rate = -Dir * FAlpha[i];
        const double room = rate < 0 ? FValue[i] : Upper(FBasic[i]) - FValue[i];
        const double speed = rate < 0 ? -rate : rate;
        longest = std::min(longest, (room + BoundTolerance) / speed);
        FSteps.push_back({ i, (room + 0.0) / speed });
    }
    int32_t r = -1;
    double bestPivot = 0;
    Theta = 1.0;
    for (const auto& [i, room] : FSteps) {
        const double step = std::max(0.0, room);
        if (step <= longest && std::abs(FAlpha[i]) > bestPivot) {
            bestPivot = std::abs(FAlpha[i]);
            r = i;
            Theta = step;
        }
    }
    if (r < 0 || Theta >= 1.0) {
        Theta = 1.0;
        return -1;
    }
    return r;
}

// Cell Q enters in row R. The update of the inverse is most of the work of a search that relaxes,
// so it is also built for processors with wider vector units, picked when the program starts. The
// inverse is updated row by row; the multipliers move with the pivot row so that Q's reduced cost
// Cost becomes zero.
KAVELO_TARGET_CLONES("avx2", "default")
void TLinearRelaxation::Pivot(int32_t R, int32_t Q, double Dir, double Theta, double Cost)
{
    const int32_t leaving = FBasic[R];
    if (!Artificial(leaving))
        FState[leaving] = Dir * FAlpha[R] > 0 ? AtLower : AtUpper;
    FBasic[R] = Q;
    FState[Q] = Basic;
    FValue[R] = Dir > 0 ? Theta : 1.0 - Theta;

    const double pivot = FAlpha[R];
    const double* __restrict alpha = FAlpha.data();
    for (int32_t c = 0; c < FRows; ++c) {
        double* __restrict column = Column(c);
        // The pivot row of the inverse is mostly zeros; those columns stay, without a division.
        if (column[R] == 0)
            continue;
        const double p = column[R] / pivot; // the pivot row's entry in this column
        if (p == 0)
            continue;
        FY[c] += Cost * p;
        for (int32_t i = 0; i < FRows; ++i)
            column[i] -= alpha[i] * p;
        column[R] = p;
    }
}

TLinearRelaxation::TOutcome TLinearRelaxation::Finish(std::vector<double>& X)
{
    double artificial = 0;
    for (int32_t i = 0; i < FRows; ++i)
        if (Artificial(FBasic[i]))
            artificial += std::max(0.0, FValue[i]);
    if (artificial < FeasibleResidual) {
        X.assign(FCells, 0.0);
        for (int32_t j = 0; j < FCells; ++j)
            if (FState[j] == AtUpper)
                X[j] = 1.0;
        for (int32_t i = 0; i < FRows; ++i)
            if (!Artificial(FBasic[i]))
                X[FBasic[i]] = std::clamp(FValue[i], 0.0, 1.0);
        return Feasible;
    }

    return Certifies(FY, *FUnits, *FNeed) ? Infeasible : Unknown;
}

// Farkas: every x in [0, 1] gives y A x <= the sum of the positive entries of y A, so a y b
// beyond that proves that no x meets A x = b, whatever rounding led to y. Most proofs tried do
// not apply: the sum in double precision stops as soon as it shows that, and only a proof that
// seems to hold is summed again in long double.
bool TLinearRelaxation::Certifies(const std::vector<double>& Y,
    const std::vector<std::array<int32_t, 3>>& Units, const std::vector<int32_t>& Need)
{
    constexpr double Slack = 1e-9; // far beyond the rounding of a few thousand terms near 1
    double quickYb = 0;
    for (size_t i = 0; i < Need.size(); ++i)
        quickYb += Y[i] * Need[i];
    const double failAt = quickYb - CertificateMargin + Slack;
    double quickBound = 0;
    for (const auto& u : Units)
        if (quickBound += std::max(0.0, Y[u[0]] + Y[u[1]] + Y[u[2]]); quickBound >= failAt)
            return false;
    long double yb = 0, bound = 0;
    for (size_t i = 0; i < Need.size(); ++i)
        yb += (long double)Y[i] * Need[i];
    for (const auto& u : Units)
        bound += std::max(0.0L, (long double)Y[u[0]] + Y[u[1]] + Y[u[2]]);
    return yb - bound > CertificateMargin;
}
