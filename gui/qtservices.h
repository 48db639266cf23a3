// The desktop's own dialogs, message boxes and clipboard.
#pragma once

#include "gui/services.h"

class QTranslator;

// Loads Qt's own German texts (standard buttons, file dialogs) into Translator and installs it;
// false when the system has none.
bool InstallGermanQtTranslations(QTranslator& Translator);

class TQtServices final : public TGuiServices {
public:
    std::optional<QString> OpenFileName(
        QWidget* Parent, const QString& Title, const QString& Suffix = QString()) override;
    QStringList OpenFileNames(QWidget* Parent, const QString& Title) override;
    std::optional<QString> SaveFileName(
        QWidget* Parent, const QString& Title, const QString& Suffix = QString()) override;
    std::optional<QString> QueryText(
        QWidget* Parent, const QString& Caption, const QString& Prompt) override;
    bool RunModal(QDialog& Dialog) override;
    void ShowMessage(QWidget* Parent, const QString& Text) override;
    void ShowError(QWidget* Parent, const QString& Text) override;
    TSaveChoice AskToSave(QWidget* Parent, const QString& Question) override;
    bool Ask(QWidget* Parent, const QString& Question) override;
    void SetClipboardText(const QString& Text) override;
    QString ClipboardText() override;
};
