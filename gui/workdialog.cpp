#include "gui/workdialog.h"
#include "gui/workprogress.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int PollInterval = 50; // milliseconds between two looks at the work's progress
constexpr int BarSteps = 1000;
const char* const CancelText = "Abbrechen";

bool IsInput(QEvent::Type Type)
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

}

TWorkDialog::TInputBlocker::TInputBlocker(QWidget* Window, std::function<void()> OnEscape)
    : FWindow(Window)
    , FOnEscape(std::move(OnEscape))
{
}

// Input meant for the window is dropped; the progress dialog is a window of its own.
bool TWorkDialog::TInputBlocker::eventFilter(QObject* Receiver, QEvent* Event)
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

// The dialog shows itself once ProgressDelay has passed; a bar once the work can be counted.
TWorkDialog::TWorkDialog(QWidget* Window, const QString& Name, TWorkProgress& Progress)
    : FName(Name)
    , FProgress(Progress)
    , FDialog(Name, QString::fromUtf8(CancelText), 0, 0, Window)
    , FBlocker(Window, [&Progress] { Progress.Cancel(); })
{
    FDialog.setObjectName(QStringLiteral("ProgressDialog"));
    FDialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    FDialog.setWindowModality(Qt::WindowModal);
    FDialog.setAutoReset(false);
    FDialog.setAutoClose(false);
    FDialog.setMinimumDuration(ProgressDelay);
    FDialog.setValue(0);
    QObject::connect(
        &FDialog, &QProgressDialog::canceled, &FDialog, [&Progress] { Progress.Cancel(); });
    // Escape rejects the dialog, which need not pass through its close event and so need not
    // emit canceled: rejecting stops the work as well.
    QObject::connect(&FDialog, &QDialog::rejected, &FDialog, [&Progress] { Progress.Cancel(); });
    QObject::connect(&FPoll, &QTimer::timeout, &FDialog, [this] { ShowReport(); });
    FPoll.start(PollInterval);
    qApp->installEventFilter(&FBlocker);
}

TWorkDialog::~TWorkDialog() { qApp->removeEventFilter(&FBlocker); }

void TWorkDialog::ShowReport()
{
    const std::optional<TWorkProgress::TReport> Report = FProgress.TakeReport();
    if (!Report || FProgress.Cancelled())
        return;
    FDialog.setLabelText(FName + QLatin1Char('\n') + QString::number(Report->Done)
        + QLatin1Char(' ') + QString::fromStdString(Report->Text));
    if (Report->Total > 0) {
        FDialog.setMaximum(BarSteps);
        FDialog.setValue(
            static_cast<int>(std::min<int64_t>(BarSteps, Report->Done * BarSteps / Report->Total)));
    } else {
        FDialog.setRange(0, 0); // a phase that cannot be counted: the bar only moves
    }
}
