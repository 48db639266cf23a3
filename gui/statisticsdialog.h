// "Statistik...": the table of games started and solved with their best and median times, and a
// button that resets it once the player has confirmed.
#pragma once

#include "gui/statistics.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;

class TStatisticsDialog final : public QDialog {
    Q_OBJECT
public:
    // ConfirmReset asks the player before everything is forgotten; true to go on.
    TStatisticsDialog(std::function<bool()> ConfirmReset, QWidget* Parent);

private:
    void Fill();
    void ResetClick();

    std::function<bool()> FConfirmReset;
    QTableWidget* FTable = nullptr;
    QLabel* FNone = nullptr;
};
