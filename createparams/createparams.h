// TCreateParamsDialog: the settings for "erzeugen...". One instance lives for the whole run and
// is only hidden between uses, so that it offers the last settings again.
#pragma once

#include "logic/logic.h"

#include <QDialog>
#include <QSettings>
#include <memory>
#include <optional>

class QComboBox;
namespace Ui {
class TCreateParamsDialog;
}

class TCreateParamsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TCreateParamsDialog(QWidget* Parent = nullptr);
    ~TCreateParamsDialog() override;

    // The text of "size" as a block size; nothing unless it is one of the offered 2, 4, 6.
    std::optional<int32_t> BlockSize() const;
    QString SizeText() const;
    TDifficulty Difficulty() const;
    // The chosen mirror symmetries of Puzzle, combined in the order of the boxes.
    TPositionsArray SymmetryGroups(const TKavelo& Puzzle) const;

    // The settings between runs; what is missing or out of range keeps the form's setting.
    void SaveSettings(QSettings& Settings) const;
    void RestoreSettings(const QSettings& Settings);

private slots:
    void Button1Click();
    void Button2Click();

private:
    void FitBoxes();
    void FitLabels();
    QList<QComboBox*> SymmetryBoxes() const;

    std::unique_ptr<Ui::TCreateParamsDialog> FForm;
};
