/*
 * Turns a flat array of solution values into text on several threads and hands it to a callback on
 * the calling thread, in the order of the solutions. Workers claim piece numbers from a shared
 * counter, build the text unlocked and store it. The caller waits for each piece in turn, and its
 * progress lets the workers claim more.
 */
#include "cli/solutiontexts.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr size_t PieceSolutions = 32; // some 64 KiB of text at the largest size

// Pieces of text made by worker threads in any order and printed in theirs. A worker stays at
// most a few pieces ahead of the printing, so that the text in memory stays small.
class TPieces {
public:
    TPieces(const TKavelo& Puzzle, const std::vector<uint64_t>& Values)
        : FPuzzle(Puzzle)
        , FValues(Values)
        , FWords(Puzzle.ValueWords())
        , FSolutions(Values.size() / FWords)
        , FText((FSolutions + PieceSolutions - 1) / PieceSolutions)
        , FReady(FText.size(), false)
    {
    }

    void Print(const std::function<void(const std::string&)>& Print)
    {
        FThreads = std::min<size_t>(std::thread::hardware_concurrency(), FText.size());
        std::vector<std::thread> workers;
        // Threads that did start are enough; with none, also when the hardware count is 0, the
        // caller makes the pieces itself.
        try {
            for (size_t t = 0; t < FThreads; ++t)
                workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
        try {
            PrintInOrder(Print, !workers.empty());
        } catch (...) {
            // Workers may be waiting for printing to advance, and destroying a joinable thread
            // would terminate the program.
            Stop();
            for (std::thread& worker : workers)
                worker.join();
            throw;
        }
        for (std::thread& worker : workers)
            worker.join();
    }

private:
    const TKavelo& FPuzzle;
    const std::vector<uint64_t>& FValues;
    // Declared before FText and FReady, whose sizes are computed from them.
    const size_t FWords, FSolutions;
    std::vector<std::string> FText; // [piece]
    // Packed bits share words, so even different pieces need FMutex here.
    std::vector<bool> FReady; // [piece]
    size_t FThreads = 0;
    size_t FNext = 0; // the next piece to make
    size_t FPrinted = 0; // pieces printed
    bool FStopped = false;
    std::exception_ptr FError;
    std::mutex FMutex;
    std::condition_variable FChanged;

    std::string Piece(size_t K) const
    {
        // With 70 solutions there are 3 pieces, and the last, K = 2, covers 64 up to 70.
        const size_t first = K * PieceSolutions;
        const size_t end = std::min(FSolutions, first + PieceSolutions);
        return FPuzzle.TextsWithValues(&FValues[first * FWords], end - first);
    }
    // With 3 threads and 5 pieces printed, claims stop once FNext is 17. Called with FMutex held.
    bool Ahead() const { return FNext >= FPrinted + 4 * FThreads; }
    void Work()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [this] { return FStopped || FNext == FText.size() || !Ahead(); });
            if (FStopped || FNext == FText.size())
                return;
            const size_t k = FNext++;
            lock.unlock();
            std::string text;
            std::exception_ptr error;
            try {
                text = Piece(k);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            FText[k] = std::move(text);
            // Set after a failure too, or the printer would wait forever for this piece.
            FReady[k] = true;
            if (error && !FError)
                FError = error;
            FChanged.notify_all();
        }
    }
    void PrintInOrder(const std::function<void(const std::string&)>& Print, bool Workers)
    {
        for (size_t k = 0; k < FText.size(); ++k) {
            std::string text;
            if (Workers) {
                std::unique_lock lock(FMutex);
                FChanged.wait(lock, [&] { return bool(FReady[k]); });
                if (FError)
                    std::rethrow_exception(FError);
                text = std::move(FText[k]);
                // Counted before Print runs, so that workers can claim more during a slow write.
                FPrinted = k + 1;
                FChanged.notify_all();
            } else
                text = Piece(k);
            Print(text);
        }
    }
    void Stop()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopped = true;
        }
        FChanged.notify_all();
    }
};

} // namespace

void PrintSolutionTexts(const TKavelo& Puzzle, const std::vector<uint64_t>& Values,
    const std::function<void(const std::string&)>& Print)
{
    TPieces(Puzzle, Values).Print(Print);
}
