// The linear relaxation of a partly filled grid: values in [0, 1] for the empty cells such that
// every row, column and block gets exactly the ones it still lacks. A grid whose relaxation has
// no solution has no completion either; counting arguments that span rows, columns and blocks
// at once, which no unit by itself shows, make it fail.
#pragma once

#include "logic/base/targetclones.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TProgress;

// Phase one of the bounded primal simplex method with an explicit basis inverse. The units are
// few (3 * side) and the cells many, each in exactly three units: pricing a cell costs three
// additions, and only the update of the inverse costs units squared.
class TLinearRelaxation {
public:
    enum TOutcome { Infeasible, Feasible, Unknown };

    // Units[j]: the three units of variable j. Need[u]: what the variables of unit u must sum
    // to. Start[j] (0 or 1): where variable j starts; a start close to a solution saves work.
    // Infeasible comes only with a checked Farkas certificate, so rounding can never make it
    // wrong; Unknown when the arithmetic could not settle the question. On Feasible, X holds a
    // solution. Progress, when given, is polled between pivots.
    TOutcome Solve(const std::vector<std::array<int32_t, 3>>& Units,
        const std::vector<int32_t>& Need, const std::vector<uint8_t>& Start, std::vector<double>& X,
        TProgress* Progress = nullptr);

    // After Infeasible: multipliers per unit that prove it; Certifies checks them on any other
    // problem of the same units.
    const std::vector<double>& Certificate() const { return FY; }
    // Whether Y proves that no values in [0, 1] meet the problem (a Farkas certificate).
    static bool Certifies(const std::vector<double>& Y,
        const std::vector<std::array<int32_t, 3>>& Units, const std::vector<int32_t>& Need);

private:
    enum TState : uint8_t { AtLower, AtUpper, Basic };

    const std::vector<std::array<int32_t, 3>>* FUnits = nullptr;
    const std::vector<int32_t>* FNeed = nullptr;
    int32_t FRows = 0; // m, one per unit
    int32_t FCells = 0; // n; artificial variable n + i belongs to row i
    std::vector<double> FInverse; // the basis inverse, m x m, column by column
    std::vector<int32_t> FBasic; // [row]: the variable basic in it
    std::vector<double> FValue; // [row]: value of that variable
    std::vector<uint8_t> FState; // [cell]: TState
    std::vector<double> FY; // simplex multipliers: c_B times the inverse
    std::vector<double> FAlpha; // the entering column in terms of the basis
    std::vector<uint8_t> FCharged; // [row]: its artificial costs one per unit, else it stays 0
    std::vector<std::pair<int32_t, double>> FSteps; // the ratio test's rows and their steps
    int32_t FPriceFrom = 0; // the cell the next pricing starts at
    std::vector<int32_t> FChargedRows; // Refresh's rows with a charged basic variable

    double* Column(int32_t C) { return &FInverse[std::size_t(C) * std::size_t(FRows)]; }
    bool Artificial(int32_t Variable) const { return Variable >= FCells; }
    bool Charged(int32_t Variable) const
    {
        return Artificial(Variable) && FCharged[Variable - FCells];
    }
    double Upper(int32_t Variable) const;
    std::vector<double> Residual() const;
    void StartBasis(const std::vector<uint8_t>& Start);
    void Refresh();
    int32_t Price(double& Gain);
    int32_t RatioTest(double Dir, double& Theta);
    // Built twice, for AVX2 and for any processor; the attribute must be on every declaration.
    KAVELO_TARGET_CLONES("avx2", "default")
    void Pivot(int32_t R, int32_t Q, double Dir, double Theta, double Cost);
    TOutcome Finish(std::vector<double>& X);
};
