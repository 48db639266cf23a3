#include "logic/logic.h"

#include <chrono>
#include <random>

namespace {

// The process-wide engine carries one stream through every call, whichever thread makes it; a
// thread that asked for its own engine draws from that one instead.
thread_local bool OwnEngine = false;

std::mt19937& Engine()
{
    static std::mt19937 shared;
    thread_local std::mt19937 own;
    return OwnEngine ? own : shared;
}

} // namespace

void RandomSeed(uint32_t Seed) { Engine().seed(Seed); }

void UseOwnRandomEngine() { OwnEngine = true; }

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
