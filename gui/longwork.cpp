#include "gui/longwork.h"

#include "files/files.h"
#include "gui/workdialog.h"
#include "gui/workprogress.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Raised by the worker as its last act; the window's event loop notices it through a notifier
// of its own. Unlike a signal from the worker, this posts no event from the worker's thread: the
// window's event filter would read such an event with no order between its making and that
// reading that ThreadSanitizer can see, as Qt's locks are hidden from it. The eventfd's write
// and read are such an order.
class TEndSignal final {
public:
    TEndSignal()
        : FFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (FFd < 0)
            throw EKaveloError("Die Arbeit kann nicht beginnen: " + SystemErrorText(errno));
    }
    ~TEndSignal() { ::close(FFd); }
    TEndSignal(const TEndSignal&) = delete;
    TEndSignal& operator=(const TEndSignal&) = delete;

    int Fd() const { return FFd; }
    void Raise() const
    {
        const uint64_t One = 1;
        [[maybe_unused]] const ssize_t Written = ::write(FFd, &One, sizeof One);
    }
    void Take() const
    {
        uint64_t Count = 0;
        [[maybe_unused]] const ssize_t Read = ::read(FFd, &Count, sizeof Count);
    }

private:
    int FFd;
};

// The work runs on a thread of its own, not on Qt's global pool: Qt's painting queues its own
// tasks there and waits for them, which on a machine with one processor (a pool of one thread)
// would stop the window until the work ended. Meanwhile the window's events go on. The worker's
// error travels back to this thread.
std::exception_ptr WaitForWorker(
    const std::function<void(TProgress&)>& Work, TWorkProgress& Progress)
{
    std::exception_ptr Failure;
    const TEndSignal Ended;
    bool Finished = false;
    QEventLoop Loop;
    QSocketNotifier Notifier(Ended.Fd(), QSocketNotifier::Read);
    QObject::connect(&Notifier, &QSocketNotifier::activated, &Loop, [&] {
        Ended.Take();
        Finished = true;
        Loop.quit();
    });
    std::thread Worker([&Work, &Failure, &Ended, &Progress] {
        try {
            Work(Progress);
        } catch (...) {
            Failure = std::current_exception();
        }
        Ended.Raise();
    });
    Loop.exec();
    // The loop also ends when the application quits: the work stops before anything goes.
    if (!Finished)
        Progress.Cancel();
    Worker.join();
    return Failure;
}

}

void TLongWork::Cancel()
{
    if (FProgress)
        FProgress->Cancel();
}

void TLongWork::RunOnWorker(
    QWidget* Window, const QString& Name, const std::function<void(TProgress&)>& Work)
{
    const auto Progress = std::make_shared<TWorkProgress>();
    FProgress = Progress;
    const auto Idle = qScopeGuard([this, Window] {
        FProgress.reset();
        // The window takes the keys again once the dialog has gone.
        if (Window->isVisible())
            Window->activateWindow();
    });
    std::exception_ptr Failure;
    {
        const TWorkDialog Dialog(Window, Name, *Progress);
        Failure = WaitForWorker(Work, *Progress);
    }
    if (Progress->Cancelled())
        throw ECancelled();
    if (Failure)
        std::rethrow_exception(Failure);
}
