// The progress of long work: written by the worker, read and cancelled from the window's thread.
#pragma once

#include "logic/logic.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

class TWorkProgress final : public TProgress {
public:
    struct TReport {
        int64_t Done = 0;
        int64_t Total = 0;
        std::string Text;
    };

    bool Cancelled() override { return FCancelled.load(std::memory_order_relaxed); }
    void Report(int64_t Done, int64_t Total, const std::string& Text) override
    {
        const std::lock_guard Lock(FMutex);
        FLast.Done = Done;
        FLast.Total = Total;
        if (FLast.Text != Text)
            FLast.Text = Text;
        FFresh = true;
    }
    void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }
    // The last report, once; nothing when there was none since the last call.
    std::optional<TReport> TakeReport()
    {
        const std::lock_guard Lock(FMutex);
        if (!FFresh)
            return std::nullopt;
        FFresh = false;
        return FLast;
    }

private:
    std::atomic<bool> FCancelled = false;
    std::mutex FMutex;
    TReport FLast;
    bool FFresh = false;
};
