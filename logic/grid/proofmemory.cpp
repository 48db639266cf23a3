#include "logic/grid/proofmemory.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest multiplier after rounding: sums over a few thousand cells stay far inside 64 bits.
constexpr double Scale = 1 << 20;
} // namespace

TProofMemory::TProofMemory(
    std::vector<std::array<int32_t, 3>> CellUnits, int32_t Units, int32_t Half)
    : FCellUnits(std::move(CellUnits))
    , FUnits(Units)
    , FHalf(Half)
    , FDelta(FCellUnits.size() * 2 * Slots, 0)
{
    FSlack.fill(Unused);
}

// Asked after every unit a propagation checks: most grids are refuted by none, which a pass
// without a branch over all slots shows.
bool TProofMemory::Refutes()
{
    uint64_t any = 0;
    for (int32_t k = 0; k < Slots; ++k)
        any |= uint64_t(-FSlack[k]); // the top bit is set where the slack is positive
    if (!(any >> 63))
        return false;
    for (int32_t k = 0;; ++k)
        if (FSlack[k] > 0) {
            FUsed[k] = ++FClock;
            return true;
        }
}

void TProofMemory::Add(const std::vector<double>& Y, const std::vector<int32_t>& Trail)
{
    double largest = 0;
    for (const double y : Y)
        largest = std::max(largest, std::abs(y));
    if (largest == 0)
        return;
    std::vector<int64_t> y(FUnits);
    for (int32_t u = 0; u < FUnits; ++u)
        y[u] = std::llround(Y[u] / largest * Scale);

    // The slack of the empty grid, then the change of each filled cell.
    int64_t slack = 0;
    for (int32_t u = 0; u < FUnits; ++u)
        slack += y[u] * FHalf;
    std::vector<int64_t> delta(FCellUnits.size() * 2);
    for (size_t j = 0; j < FCellUnits.size(); ++j) {
        const std::array<int32_t, 3>& units = FCellUnits[j];
        const int64_t s = y[units[0]] + y[units[1]] + y[units[2]];
        slack -= std::max<int64_t>(0, s);
        delta[j * 2] = std::max<int64_t>(0, s);
        delta[j * 2 + 1] = std::max<int64_t>(0, -s);
    }
    for (const int32_t entry : Trail)
        slack += delta[size_t(entry)];
    if (slack <= 0)
        return; // rounding took the proof's margin

    const int32_t slot = FKept < Slots
        ? FKept++
        : int32_t(std::min_element(FUsed.begin(), FUsed.end()) - FUsed.begin());
    for (size_t i = 0; i < delta.size(); ++i)
        FDelta[i * Slots + size_t(slot)] = int32_t(delta[i]);
    FSlack[slot] = slack;
    FUsed[slot] = ++FClock;
}
