// Long work off the window's thread. Run hands the work to a thread of its own and keeps the
// window's events going until the work has ended: the window repaints, moves and resizes, but
// takes no input, so commands still run one at a time. After ProgressDelay a window-modal
// progress dialog shows the work's name, how far it is, and "Abbrechen", which (like Escape)
// stops the work within the time the work takes to notice.
#pragma once

#include "logic/logic.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QWidget;

class TLongWork {
public:
    static constexpr int ProgressDelay = 300; // milliseconds before the dialog shows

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
    class TSharedProgress;
    void RunOnWorker(
        QWidget* Window, const QString& Name, const std::function<void(TProgress&)>& Work);

    std::shared_ptr<TSharedProgress> FProgress; // while work runs
};
