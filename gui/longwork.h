// Long work off the window's thread. Run hands the work to a thread of its own and waits, with
// the window's events going on, until the work has ended; meanwhile the window shows and takes
// what TWorkDialog says, and "Abbrechen" or Escape stops the work within the time the work takes
// to notice.
#pragma once

#include "logic/logic.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QWidget;
class TWorkProgress;

class TLongWork {
public:
    bool Running() const { return FProgress != nullptr; }
    // Asks the running work to stop; Run then throws ECancelled.
    void Cancel();

    // Runs Work(Progress) on a worker thread and returns its result once it has ended. Throws
    // ECancelled when the work was cancelled (whether or not it had finished), and the work's
    // own error when it failed. Work must touch nothing that the window's thread uses.
    template <class TWork> auto Run(QWidget* Window, const QString& Name, TWork Work)
    {
        using TResult = std::invoke_result_t<TWork&, TProgress&>;
        if constexpr (std::is_void_v<TResult>) {
            RunOnWorker(Window, Name, Work);
        } else {
            std::optional<TResult> Result;
            RunOnWorker(Window, Name, [&](TProgress& Progress) { Result.emplace(Work(Progress)); });
            return std::move(*Result);
        }
    }

private:
    void RunOnWorker(
        QWidget* Window, const QString& Name, const std::function<void(TProgress&)>& Work);

    std::shared_ptr<TWorkProgress> FProgress; // while work runs
};
