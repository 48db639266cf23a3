/*
 * Runs CountAllSolutions through std::async on a clone, passing this object as the progress sink,
 * so that one stop flag reaches both the initial wait and the count.
 */
#include "logic/search/countbeside.h"

#include <memory>
#include <system_error>

TCountBeside::TCountBeside(const TKavelo& Puzzle, std::chrono::milliseconds Delay)
{
    try {
        FResult = std::async(std::launch::async,
            [this, Delay, copy = std::shared_ptr<const TKavelo>(Puzzle.Clone())] {
                if (Wait(Delay))
                    throw ECancelled();
                const uint64_t count = copy->CountAllSolutions(SolutionListLimit, this);
                FDone.store(true, std::memory_order_release);
                return count;
            });
    } catch (const std::system_error&) {
    }
}

TCountBeside::~TCountBeside()
{
    {
        // Without the lock the store could fall between Wait's check of FStop and its going to
        // sleep, and the notification would be lost.
        const std::lock_guard lock(FMutex);
        FStop.store(true, std::memory_order_relaxed);
    }
    FWake.notify_one();
    if (FResult.valid())
        FResult.wait();
}

bool TCountBeside::Wait(std::chrono::milliseconds Delay)
{
    std::unique_lock lock(FMutex);
    return FWake.wait_for(lock, Delay, [this] { return FStop.load(std::memory_order_relaxed); });
}
