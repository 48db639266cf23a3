// What the commands are made of: showing an entry and the list, taking the grid's texts, the
// status bar, what the aids hold, the settings, the cells' size, and running a command.
#include "gui/gui.h"

#include "createparams/createparams.h"
#include "gui/services.h"
#include "gui/settings.h"
#include "gui/solutionpath.h"
#include "ui_gui.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

// A zoom step scales the cells by a quarter.
constexpr double ZoomFactor = 1.25;
constexpr int MostZoomSteps = 8;

// The menu item of each toggle, by TAidToggle.
constexpr std::array<const char*, AidToggleCount> ToggleItems = { "showRuleBreaks", "showRemaining",
    "protectGivens", "clickPlay", "advanceAfterDigit", "colourBlind", "highlightLines" };

const char* const RemainingTip = "Fehlende Nullen und Einsen: über den Spalten oben die Nullen, "
                                 "unten die Einsen; neben den Zeilen links die Nullen, rechts die "
                                 "Einsen";

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

class TBusyCursor {
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}

// ---- The shown entry and the list -----------------------------------------------------------

void TKaveloForm::ShowEntry(int32_t Index)
{
    if (Index != -1)
        FSession->Show(Index);
    const TKavelo& Puzzle = *CurrentPuzzle();
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int32_t Side = Puzzle.Side();
    if (Grid->columnCount() != Side) {
        Grid->setColumnCount(Side);
        Grid->setRowCount(Side);
        FitCells();
    }
    int32_t Empty = 0;
    for (int32_t X = 0; X < Side; ++X)
        for (int32_t Y = 0; Y < Side; ++Y) {
            const trilean Value = Puzzle.GetCell(X, Y);
            Empty += Value == triUnset;
            if (QTableWidgetItem* Item = Grid->item(Y, X))
                Item->setText(ValueText(Value));
            else
                Grid->setItem(Y, X, new QTableWidgetItem(ValueText(Value)));
        }
    FShownEmpty = Empty;
    FStatusPanels[0]->setText(QString::number(Empty));
    FStatusPanels[2]->setText(Empty != 0 ? QString() : ScoreText(Puzzle));
    FForm->Panel2->setVisible(EntryCount() > 1);
    UpdateAids();
}

void TKaveloForm::ResetList() { FSession->ResetList(); }

void TKaveloForm::FillListBox()
{
    const QScopedValueRollback Updating(FListUpdating, true);
    FForm->kaveloList->clear();
    for (int32_t i = 0; i < EntryCount(); ++i)
        FForm->kaveloList->addItem(EntryName(i));
    if (EntryCount() == 1)
        FForm->Panel2->hide();
}

// After undo and redo: the list's selection follows the shown entry.
void TKaveloForm::SelectShownEntry()
{
    const QScopedValueRollback Updating(FListUpdating, true);
    FForm->kaveloList->setCurrentRow(EntryCount() > 1 ? CurrentIndex() : -1);
}

// ---- The grid's texts and the status bar ----------------------------------------------------

// The whole grid is compared with the puzzle: a text that reads as -1, 0 or 1 (a text that is no
// number counts as -1) and differs from the cell sets it to empty, 0 or 1, by the user.
TKaveloForm::TTaken TKaveloForm::TakeGridTexts(const QString& Step)
{
    TTaken Taken;
    Taken.Changed = FSession->EditShown(Step, [this, &Taken](TKavelo& Puzzle) {
        const TKaveloGrid* Grid = FForm->StringGrid1;
        const int32_t Columns = std::min(Grid->columnCount(), Puzzle.Side());
        const int32_t Rows = std::min(Grid->rowCount(), Puzzle.Side());
        for (int32_t X = 0; X < Columns; ++X)
            for (int32_t Y = 0; Y < Rows; ++Y) {
                bool IsNumber = false;
                int T = CellText(X, Y).toInt(&IsNumber);
                if (!IsNumber)
                    T = -1;
                if (T + 1 == Puzzle.GetCell(X, Y) || T < -1 || T > 1)
                    continue;
                if (Protected(X, Y)) {
                    if (QTableWidgetItem* Item = Grid->item(Y, X))
                        Item->setText(ValueText(Puzzle.GetCell(X, Y)));
                    Taken.Refused = true;
                    continue;
                }
                Puzzle.SetUserCell(X, Y, static_cast<trilean>(T + 1));
            }
    });
    return Taken;
}

QString TKaveloForm::CellText(int32_t X, int32_t Y) const
{
    const QTableWidgetItem* Item = FForm->StringGrid1->item(Y, X);
    return Item != nullptr ? Item->text() : QString();
}

// As the redisplay counts, after a change in the grid; a full grid that the player has filled
// wrongly has no score until it is mended, and no error either.
void TKaveloForm::ShowCounts()
{
    FShownEmpty = CurrentPuzzle()->EmptyCount();
    FStatusPanels[0]->setText(QString::number(FShownEmpty));
    FStatusPanels[2]->setText(PlayedScoreText(*CurrentPuzzle()));
}

void TKaveloForm::ShowStatus(TSolveStatus Status)
{
    FServices.ShowMessage(this, Text(SolveStatusNames[Status].Message));
}

// ---- What the aids hold ---------------------------------------------------------------------

void TKaveloForm::ShowAidMessage(const QString& Text)
{
    FAidMessage->setText(Text);
    FAidMessage->setVisible(!Text.isEmpty());
}

void TKaveloForm::ShowCheck(const TEntryCheck& Check)
{
    FAids->MarkWrong(Check.Wrong);
    UpdateAids();
    ShowAidMessage(CheckText(Check));
}

TCellLook TKaveloForm::ShownLook(int32_t X, int32_t Y) const
{
    TCellLook Look
        = FAids->WithMarks(CellLook(CurrentPuzzle(), X, Y, FDisplayMode, LineWidth()), X, Y);
    if (const TShownPath* Shown = FSession->ShownPath()) {
        const size_t Entry = FSession->ShownPathEntry();
        Look.PathCell = MarksStepCell(*Shown, Entry, X, Y);
        Look.PathUnit = MarksStepUnit(*CurrentPuzzle(), *Shown, Entry, X, Y);
    }
    return Look;
}

// Above each column the zeros over the ones it still lacks, beside each row both in a line.
void TKaveloForm::ShowRemaining()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    const bool Shown = FAids->On(atRemaining);
    Grid->horizontalHeader()->setVisible(Shown);
    Grid->verticalHeader()->setVisible(Shown);
    FBlockRemaining->setVisible(Shown);
    if (!Shown)
        return;
    Grid->setHorizontalHeaderLabels(FAids->Remaining(ukColumn));
    Grid->setVerticalHeaderLabels(FAids->Remaining(ukRow));
    for (QHeaderView* Header : { Grid->horizontalHeader(), Grid->verticalHeader() })
        Header->setToolTip(Text(RemainingTip));
    const int32_t X = std::max(0, Grid->currentColumn()), Y = std::max(0, Grid->currentRow());
    if (X < CurrentPuzzle()->Side() && Y < CurrentPuzzle()->Side())
        FBlockRemaining->setText(FAids->BlockRemaining(X, Y));
}

void TKaveloForm::UpdateAids()
{
    ShowRemaining();
    ShowPathEntry();
    FForm->StringGrid1->viewport()->update();
}

// The words below the grid and the grade follow the shown entry; other messages stay.
void TKaveloForm::ShowPathEntry()
{
    const TShownPath* Shown = FSession->ShownPath();
    if (Shown == nullptr) {
        if (FPathWordsShown)
            ShowAidMessage(QString());
        FPathWordsShown = false;
        FGradeLabel->hide();
        return;
    }
    ShowAidMessage(PathEntryText(*Shown, FSession->ShownPathEntry()));
    FPathWordsShown = true;
    FGradeLabel->setText(PathGradeText(*Shown));
    FGradeLabel->setToolTip(PathGradeTip(*Shown));
    FGradeLabel->show();
}

void TKaveloForm::ShowClock()
{
    if (const QString Time = FAids->ClockText(); !Time.isEmpty()) {
        FClockPanel->setText(Time);
        FClockPanel->show();
    }
}

void TKaveloForm::ShowPaused(bool On)
{
    Action("pauseGame")->setChecked(On);
    FForm->StringGrid1->setVisible(!On);
    FPauseCover->setVisible(On);
    if (!On && isVisible())
        FForm->StringGrid1->setFocus();
}

void TKaveloForm::SetToggle(TAidToggle Toggle)
{
    FAids->Set(Toggle, Action(ToggleItems[Toggle])->isChecked());
    ApplyGridToggles();
    SaveSettings();
    UpdateAids();
}

void TKaveloForm::ShowToggles()
{
    for (size_t i = 0; i < AidToggleCount; ++i)
        Action(ToggleItems[i])->setChecked(FAids->On(TAidToggle(i)));
    ApplyGridToggles();
}

void TKaveloForm::ApplyGridToggles()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    Grid->SetClickPlay(FAids->On(atClickPlay));
    Grid->SetColourBlind(FAids->On(atColourBlind));
    Grid->SetHighlightLines(FAids->On(atHighlightLines));
}

// ---- Settings and the cells' size ------------------------------------------------------------

void TKaveloForm::SaveSettings() const
{
    QSettings Settings;
    Settings.setValue(SettingsKeys::Geometry, saveGeometry());
    Settings.setValue(SettingsKeys::DisplayMode, int(FDisplayMode));
    Settings.setValue(SettingsKeys::RecentFiles, FRecentFiles);
    FCreateParams->SaveSettings(Settings);
    FAids->SaveSettings(Settings);
}

int TKaveloForm::CellSize() const
{
    const TKaveloGrid* Grid = FForm->StringGrid1;
    const int Side = std::max(1, Grid->columnCount());
    const QSize Room = Grid->CellRoom();
    const int Fit = std::max(DefaultCellSize, std::min(Room.width(), Room.height()) / Side);
    const auto Zoomed = std::lround(Fit * std::pow(ZoomFactor, FZoom));
    return std::max(DefaultCellSize, static_cast<int>(Zoomed));
}

int TKaveloForm::LineWidth() const { return BoardLineWidth(CellSize()); }

void TKaveloForm::FitCells()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int Size = CellSize();
    if (Grid->horizontalHeader()->defaultSectionSize() == Size)
        return;
    for (QHeaderView* Header : { Grid->horizontalHeader(), Grid->verticalHeader() }) {
        Header->setMinimumSectionSize(Size);
        Header->setDefaultSectionSize(Size);
    }
    // Digits grow with the cells, from the window's own font at the default size.
    Grid->setFont(CellFont(font(), Size));
}

void TKaveloForm::SetZoom(int Steps)
{
    FZoom = std::clamp(Steps, -MostZoomSteps, MostZoomSteps);
    FitCells();
}

// ---- Menu items and commands ----------------------------------------------------------------

QAction* TKaveloForm::Action(const char* Name) const
{
    return findChild<QAction*>(QLatin1String(Name));
}

// The caption as the menu shows it, without its mnemonic and the keys after the tab.
QString TKaveloForm::ActionText(const char* Name) const
{
    const QAction* Item = Action(Name);
    return Item != nullptr ? Item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                           : QString();
}

void TKaveloForm::RunCommand(const std::function<void()>& Command)
{
    if (Working())
        return;
    FForm->StringGrid1->FinishEditing();
    {
        const TBusyCursor Busy;
        try {
            Command();
        } catch (const ECancelled&) {
            // The user stopped it: nothing changed, and nothing is said.
        } catch (const std::exception& Error) {
            FServices.ShowError(this, QString::fromUtf8(Error.what()));
        }
    }
    if (FCloseWhenIdle) {
        FCloseWhenIdle = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}
