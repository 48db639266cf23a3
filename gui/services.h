// What the windows take from the desktop: dialogs, message boxes and the clipboard. The program
// passes TQtServices; the tests pass a scripted double, so every answer a user would give can be
// queued and every text shown can be checked.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

// The answers to the question before unsaved changes would be lost.
enum class TSaveChoice { Save, Discard, Cancel };

class TGuiServices {
public:
    virtual ~TGuiServices() = default;

    // The chosen full path, or nothing on cancel. No filter and no default extension unless
    // Suffix is given: then the dialog offers files ending in it, and a saved name without an
    // extension gets it. Every file dialog starts in the folder of the last file chosen.
    virtual std::optional<QString> OpenFileName(
        QWidget* Parent, const QString& Title, const QString& Suffix = QString())
        = 0;
    // Several existing files at once, in the order chosen; empty on cancel.
    virtual QStringList OpenFileNames(QWidget* Parent, const QString& Title) = 0;
    // As OpenFileName; an existing file is not asked about before it is overwritten.
    virtual std::optional<QString> SaveFileName(
        QWidget* Parent, const QString& Title, const QString& Suffix = QString())
        = 0;
    // One-line text query starting empty; the text on OK, nothing on cancel.
    virtual std::optional<QString> QueryText(
        QWidget* Parent, const QString& Caption, const QString& Prompt)
        = 0;
    // Shows an already built dialog modally; true when it ended with OK.
    virtual bool RunModal(QDialog& Dialog) = 0;
    // Information box with an OK button; returns when the user has closed it.
    virtual void ShowMessage(QWidget* Parent, const QString& Text) = 0;
    // The default error display for an error that left a command.
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    // Asks what becomes of unsaved changes: "Speichern", "Verwerfen" or "Abbrechen".
    virtual TSaveChoice AskToSave(QWidget* Parent, const QString& Question) = 0;
    // A question answered with "Ja" (true) or "Nein".
    virtual bool Ask(QWidget* Parent, const QString& Question) = 0;
    virtual void SetClipboardText(const QString& Text) = 0;
    virtual QString ClipboardText() = 0;
};
