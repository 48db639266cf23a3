// The errors and the progress that the puzzle logic and the file library share: logic.h and
// files/files.h include it, so that a file error is an EKaveloError like every other.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Every error a user can cause; the message is the German text shown to the user.
class EKaveloError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ends an operation whose TProgress asked it to stop. Not an EKaveloError: nothing went wrong,
// and the puzzle the operation was called on is as it was before the call.
class ECancelled : public std::runtime_error {
public:
    ECancelled()
        : std::runtime_error("Abgebrochen")
    {
    }
};

// Long operations poll Cancelled() often enough to stop within a few milliseconds, and report
// how far they are: Done out of Total (Total 0 when the work cannot be counted in advance).
// Both are called on the thread that runs the operation.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual bool Cancelled() = 0;
    virtual void Report(int64_t Done, int64_t Total, const std::string& Text) = 0;
};

// Throws ECancelled when Progress (which may be null) asks to stop.
inline void PollCancel(TProgress* Progress)
{
    if (Progress && Progress->Cancelled())
        throw ECancelled();
}
