// The count that runs beside a listing for a sink, so that the listing learns early whether it
// stays below its limit.
#pragma once

#include "logic/logic.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

// A count of a puzzle's solutions up to the listing limit, on a copy, on a thread of its own,
// that starts after a delay; none runs when no thread can be had. It is asked to stop, and
// joined, when it goes out of scope.
class TCountBeside final : private TProgress {
public:
    TCountBeside(const TKavelo& Puzzle, std::chrono::milliseconds Delay);
    ~TCountBeside() override;
    bool Running() const { return FResult.valid(); } // not yet taken
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    uint64_t Take() { return FResult.get(); }

private:
    std::mutex FMutex;
    std::condition_variable FWake;
    std::atomic<bool> FStop = false, FDone = false;
    std::future<uint64_t> FResult;

    // Whether the count was asked to stop within Delay.
    bool Wait(std::chrono::milliseconds Delay);
    bool Cancelled() override { return FStop.load(std::memory_order_relaxed); }
    void Report(int64_t, int64_t, const std::string&) override { }
};
