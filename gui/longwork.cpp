#include "gui/longwork.h"

#include "files/files.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int PollInterval = 50; // milliseconds between two looks at the work's progress
constexpr int BarSteps = 1000;
const char* const CancelText = "Abbrechen";

// The window's input while work runs: keys, mouse and drops meant for Window are dropped, and
// no menu shortcut fires. Escape asks the work to stop, as it does in the progress dialog.
class TInputBlocker final : public QObject {
public:
    TInputBlocker(QWidget* Window, std::function<void()> OnEscape)
        : FWindow(Window)
        , FOnEscape(std::move(OnEscape))
    {
    }

protected:
    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        if (!IsInput(Event->type()))
            return false;
        if (Event->type() == QEvent::Shortcut)
            return qobject_cast<QAction*>(Receiver) != nullptr;
        const auto* Widget = qobject_cast<QWidget*>(Receiver);
        if (Widget == nullptr || Widget->window() != FWindow)
            return false;
        if (Event->type() == QEvent::ShortcutOverride)
            Event->accept(); // taken, so that the shortcut map tries nothing
        if (Event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
            FOnEscape();
        return true;
    }

private:
    static bool IsInput(QEvent::Type Type)
    {
        switch (Type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }

    QWidget* FWindow;
    std::function<void()> FOnEscape;
};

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

}

// Written by the worker, read by the window's thread.
class TLongWork::TSharedProgress final : public TProgress {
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

void TLongWork::Cancel()
{
    if (FProgress)
        FProgress->Cancel();
}

void TLongWork::RunOnWorker(
    QWidget* Window, const QString& Name, const std::function<void(TProgress&)>& Work)
{
    const auto Progress = std::make_shared<TSharedProgress>();
    FProgress = Progress;
    const auto Idle = qScopeGuard([this, Window] {
        FProgress.reset();
        // The window takes the keys again once the dialog has gone.
        if (Window->isVisible())
            Window->activateWindow();
    });

    // The dialog shows itself once ProgressDelay has passed; a bar once the work can be counted.
    QProgressDialog Dialog(Name, QString::fromUtf8(CancelText), 0, 0, Window);
    Dialog.setObjectName(QStringLiteral("ProgressDialog"));
    Dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    Dialog.setWindowModality(Qt::WindowModal);
    Dialog.setAutoReset(false);
    Dialog.setAutoClose(false);
    Dialog.setMinimumDuration(ProgressDelay);
    Dialog.setValue(0);
    QObject::connect(
        &Dialog, &QProgressDialog::canceled, &Dialog, [Progress] { Progress->Cancel(); });
    // Escape rejects the dialog, which need not pass through its close event and so need not
    // emit canceled: rejecting stops the work as well.
    QObject::connect(&Dialog, &QDialog::rejected, &Dialog, [Progress] { Progress->Cancel(); });
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Dialog, [&Dialog, &Name, &Progress] {
        const std::optional<TSharedProgress::TReport> Report = Progress->TakeReport();
        if (!Report || Progress->Cancelled())
            return;
        Dialog.setLabelText(Name + QLatin1Char('\n') + QString::number(Report->Done)
            + QLatin1Char(' ') + QString::fromStdString(Report->Text));
        if (Report->Total > 0) {
            Dialog.setMaximum(BarSteps);
            Dialog.setValue(static_cast<int>(
                std::min<int64_t>(BarSteps, Report->Done * BarSteps / Report->Total)));
        } else {
            Dialog.setRange(0, 0); // a phase that cannot be counted: the bar only moves
        }
    });
    Poll.start(PollInterval);
    TInputBlocker Blocker(Window, [Progress] { Progress->Cancel(); });
    qApp->installEventFilter(&Blocker);

    // The work runs on a thread of its own, not on Qt's global pool: Qt's painting queues its
    // own tasks there and waits for them, which on a machine with one processor (a pool of one
    // thread) would stop the window until the work ended. The worker's error travels back to
    // this thread and is thrown here.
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
    std::thread Worker([&Work, &Failure, &Ended, Progress] {
        try {
            Work(*Progress);
        } catch (...) {
            Failure = std::current_exception();
        }
        Ended.Raise();
    });
    Loop.exec();

    // The loop also ends when the application quits: the work stops before anything goes.
    if (!Finished)
        Progress->Cancel();
    Worker.join();
    qApp->removeEventFilter(&Blocker);
    if (Progress->Cancelled())
        throw ECancelled();
    if (Failure)
        std::rethrow_exception(Failure);
}
