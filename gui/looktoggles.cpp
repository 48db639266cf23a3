// The toggles of "Ansicht" that change how the board looks, not what it shows: colours a
// colour-blind player tells apart, and the chosen cell's row, column and block tinted.
#include "gui/gui.h"
#include "ui_gui.h"

void TKaveloForm::colourBlindClick()
{
    FColourBlind = Action("colourBlind")->isChecked();
    FForm->StringGrid1->SetColourBlind(FColourBlind);
    SaveSettings();
}

void TKaveloForm::highlightLinesClick()
{
    FHighlightLines = Action("highlightLines")->isChecked();
    FForm->StringGrid1->SetHighlightLines(FHighlightLines);
    SaveSettings();
}
