#include "logic/logic.h"

#include <chrono>
#include <random>

namespace {

// The process's engine, and the one a thread may have taken for itself (TOwnRandomEngine).
std::mt19937 SharedEngine;
thread_local std::mt19937* ThreadEngine = nullptr;

std::mt19937& Engine() { return ThreadEngine ? *ThreadEngine : SharedEngine; }

} // namespace

TOwnRandomEngine::TOwnRandomEngine()
    : FPrevious(ThreadEngine)
{
    ThreadEngine = &FEngine;
}

TOwnRandomEngine::~TOwnRandomEngine() { ThreadEngine = FPrevious; }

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
