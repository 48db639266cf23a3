// Playing in the grid: 0 and 1 set the chosen cell at once, Space empties, a click plays the cell
// when "Mausklick setzt Werte" is on, givens keep their values while "Vorgaben schützen" is on,
// and everything beside the grid follows each change.
#include "gui/gui.h"
#include "ui_gui.h"

#include <QLabel>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const ProtectedText = "Vorgegebene Felder sind geschützt";
const char* const TypingStep = "Eingabe";

// A click's next value: left empty, 0, 1, empty; right the other way round.
trilean Cycled(trilean Value, bool Forward)
{
    static constexpr trilean Next[3] = { tri0, tri1, triUnset };
    static constexpr trilean Back[3] = { tri1, triUnset, tri0 };
    return Forward ? Next[Value] : Back[Value];
}

}

void TKaveloForm::SetUpPlaying()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    Grid->SetLocked([this](int Column, int Row) { return Protected(Column, Row); });
    connect(Grid, &TKaveloGrid::DigitPressed, this,
        [this](int Digit) { RunCommand([this, Digit] { DigitPressed(Digit); }); });
    connect(Grid, &TKaveloGrid::ClearPressed, this, [this] { Action("clearCells")->trigger(); });
    connect(Grid, &TKaveloGrid::CellClicked, this, [this](int Column, int Row, bool Forward) {
        RunCommand([this, Column, Row, Forward] { CellClicked(Column, Row, Forward); });
    });
    connect(Grid, &TKaveloGrid::LockedCellTouched, this,
        [this] { ShowAidMessage(Text(ProtectedText)); });
}

void TKaveloForm::StringGrid1EditingDone() { TakePlayersTexts(Text(TypingStep)); }

// The text of cell (X, Y) becomes Text, as the cell's editor would leave it, and is taken as
// typed text is.
void TKaveloForm::PlayCell(int32_t X, int32_t Y, const QString& Text)
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    if (X < 0 || Y < 0 || X >= CurrentPuzzle()->Side() || Y >= CurrentPuzzle()->Side())
        return;
    if (QTableWidgetItem* Item = Grid->item(Y, X))
        Item->setText(Text);
    else
        Grid->setItem(Y, X, new QTableWidgetItem(Text));
    StringGrid1EditingDone();
}

// As typing the digit and Return would: the same step, method and step number.
void TKaveloForm::DigitPressed(int Digit)
{
    const TKaveloGrid* Grid = FForm->StringGrid1;
    if (Grid->currentRow() < 0 || Grid->currentColumn() < 0)
        return;
    PlayCell(Grid->currentColumn(), Grid->currentRow(), QString::number(Digit));
    if (FAids->On(atAdvance))
        MoveOn();
}

void TKaveloForm::CellClicked(int X, int Y, bool Forward)
{
    if (X < CurrentPuzzle()->Side() && Y < CurrentPuzzle()->Side())
        PlayCell(X, Y, ValueText(Cycled(CurrentPuzzle()->GetCell(X, Y), Forward)));
}

void TKaveloForm::MoveOn()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int Side = Grid->columnCount();
    const int Next = Grid->currentRow() * Side + Grid->currentColumn() + 1;
    if (Next < Side * Grid->rowCount())
        Grid->setCurrentCell(Next / Side, Next % Side);
}

void TKaveloForm::TakePlayersTexts(const QString& Step)
{
    const TTaken Taken = TakeGridTexts(Step);
    if (Taken.Changed)
        AfterPlayersChange();
    if (Taken.Refused)
        ShowAidMessage(Text(ProtectedText));
}

void TKaveloForm::AfterPlayersChange()
{
    // A check's or hint's word was about the grid before; as after a command, its line stays,
    // so that the grid keeps its size.
    FAidMessage->clear();
    FAids->ForgetChangedMarks();
    ShowCounts();
    UpdateAids();
    FAids->NoticeSolved();
}

// ---- "Spielhilfen" --------------------------------------------------------------------------

void TKaveloForm::protectGivensClick() { SetToggle(atProtectGivens); }

void TKaveloForm::clickPlayClick() { SetToggle(atClickPlay); }

void TKaveloForm::advanceClick() { SetToggle(atAdvance); }
