// What the window shows and takes while long work runs. It repaints, moves and resizes, but its
// keys, clicks and drops go nowhere and no menu shortcut fires, so that commands still run one at
// a time. After ProgressDelay a window-modal progress dialog shows the work's name, how far it
// is, and "Abbrechen", which (like Escape, in the dialog or the window) cancels the work.
#pragma once

#include <QObject>
#include <QProgressDialog>
#include <QTimer>
#include <functional>

class TWorkProgress;

class TWorkDialog final {
public:
    static constexpr int ProgressDelay = 300; // milliseconds before the dialog shows

    // From now until the object goes, for Window and the work named Name.
    TWorkDialog(QWidget* Window, const QString& Name, TWorkProgress& Progress);
    ~TWorkDialog();
    TWorkDialog(const TWorkDialog&) = delete;
    TWorkDialog& operator=(const TWorkDialog&) = delete;

private:
    class TInputBlocker final : public QObject {
    public:
        TInputBlocker(QWidget* Window, std::function<void()> OnEscape);

    protected:
        bool eventFilter(QObject* Receiver, QEvent* Event) override;

    private:
        QWidget* FWindow;
        std::function<void()> FOnEscape;
    };

    void ShowReport();

    const QString FName;
    TWorkProgress& FProgress;
    QProgressDialog FDialog;
    QTimer FPoll;
    TInputBlocker FBlocker;
};
