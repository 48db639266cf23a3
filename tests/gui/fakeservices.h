// A scripted stand-in for the desktop's dialogs: answers come from queues, and everything the
// window asks or shows is recorded, in order, in Log.
#pragma once

#include "gui/services.h"

#include <QDialog>
#include <QGuiApplication>
#include <QStringList>
#include <deque>
#include <functional>

class TFakeServices final : public TGuiServices {
public:
    // Answers, taken front first; an empty queue answers as the user's cancel would.
    std::deque<QString> FileNames;
    std::deque<QString> Texts;
    std::deque<std::function<bool(QDialog&)>> Dialogs;
    std::deque<TSaveChoice> SaveChoices; // none left: "Abbrechen"
    std::deque<QStringList> FileLists; // for OpenFileNames
    std::deque<bool> Answers; // true: "Ja"
    QString PasteText; // what the clipboard offers

    // "open: <title>", "save: <title>" (both followed by " (*.<suffix>)" when the dialog offers
    // a suffix), "query: <caption> | <prompt>", "modal: <object name>", "message: <text>",
    // "error: <text>", "save?: <question>", "ask: <question>", "open several: <title>",
    // "clipboard", "paste"
    QStringList Log;
    QStringList Messages;
    QStringList Errors;
    QString Clipboard;
    bool BusyWhileAsked = true; // every question came while the busy cursor was up

    std::optional<QString> OpenFileName(
        QWidget*, const QString& Title, const QString& Suffix = QString()) override
    {
        return Answer(FileNames, "open: " + Title + Offered(Suffix));
    }
    QStringList OpenFileNames(QWidget*, const QString& Title) override
    {
        Record("open several: " + Title);
        if (FileLists.empty())
            return {};
        QStringList Front = std::move(FileLists.front());
        FileLists.pop_front();
        return Front;
    }
    std::optional<QString> SaveFileName(
        QWidget*, const QString& Title, const QString& Suffix = QString()) override
    {
        return Answer(FileNames, "save: " + Title + Offered(Suffix));
    }
    std::optional<QString> QueryText(
        QWidget*, const QString& Caption, const QString& Prompt) override
    {
        return Answer(Texts, "query: " + Caption + " | " + Prompt);
    }
    bool RunModal(QDialog& Dialog) override
    {
        Record("modal: " + Dialog.objectName());
        if (Dialogs.empty())
            return false;
        const std::function<bool(QDialog&)> Answer = std::move(Dialogs.front());
        Dialogs.pop_front();
        return Answer(Dialog);
    }
    void ShowMessage(QWidget*, const QString& Text) override
    {
        Record("message: " + Text);
        Messages << Text;
    }
    void ShowError(QWidget*, const QString& Text) override
    {
        Record("error: " + Text);
        Errors << Text;
    }
    TSaveChoice AskToSave(QWidget*, const QString& Question) override
    {
        Record("save?: " + Question);
        if (SaveChoices.empty())
            return TSaveChoice::Cancel;
        const TSaveChoice Answer = SaveChoices.front();
        SaveChoices.pop_front();
        return Answer;
    }
    bool Ask(QWidget*, const QString& Question) override
    {
        Record("ask: " + Question);
        if (Answers.empty())
            return false;
        const bool Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    QString ClipboardText() override
    {
        Record("paste");
        return PasteText;
    }
    void SetClipboardText(const QString& Text) override
    {
        Record("clipboard");
        Clipboard = Text;
    }

private:
    static QString Offered(const QString& Suffix)
    {
        return Suffix.isEmpty() ? QString() : " (*." + Suffix + ")";
    }
    void Record(const QString& Entry)
    {
        Log << Entry;
        const QCursor* Cursor = QGuiApplication::overrideCursor();
        BusyWhileAsked = BusyWhileAsked && Cursor != nullptr && Cursor->shape() == Qt::WaitCursor;
    }
    std::optional<QString> Answer(std::deque<QString>& Queue, const QString& Entry)
    {
        Record(Entry);
        if (Queue.empty())
            return std::nullopt;
        QString Front = std::move(Queue.front());
        Queue.pop_front();
        return Front;
    }
};
