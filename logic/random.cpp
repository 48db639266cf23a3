#include "logic/logic.h"

#include <chrono>
#include <random>

namespace {

// One engine per thread, so that puzzles made side by side each follow their own seed.
std::mt19937& Engine()
{
    thread_local std::mt19937 engine;
    return engine;
}

} // namespace

void RandomSeed(uint32_t Seed) { Engine().seed(Seed); }

// Rejection keeps the draw uniform and independent of the standard library's distributions.
uint32_t Random(uint32_t N)
{
    const uint64_t range = uint64_t(1) << 32;
    const uint64_t limit = range - range % N;
    uint64_t x;
    do
        x = Engine()();
    while (x >= limit);
    return uint32_t(x % N);
}

uint32_t MillisecondTicks()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
