// The game's items: a new one in one key, a game kept whole in a file of its own (also the one in
// progress when the program ends, which the next run continues), the pause and the statistics.
#include "gui/gamefile.h"
#include "gui/gui.h"
#include "gui/services.h"
#include "gui/statisticsdialog.h"

#include <QFileInfo>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const SaveGameTitle = "Spielstand speichern";
const char* const LoadGameTitle = "Spielstand laden";
const char* const NoLastGameText = "Es gibt noch kein letztes Spiel zum Fortsetzen";
const char* const ResetQuestion = "Die ganze Statistik zurücksetzen?";

}

// A kept game goes on where it stopped: its entries, its time, its kind.
void TKaveloForm::GoOnWithGame(TSavedGame Game, const QString& Step)
{
    FSession->ListAlone(Step, std::move(Game.Puzzle));
    FSession->MarkSaved();
    FAids->GoOnWithGame(Game.PlayedMs, Game.Kind);
    ShowEntry(-1);
}

// ---- "Verwaltung" ---------------------------------------------------------------------------

void TKaveloForm::newGameClick() { GenerateFromSettings("newGame"); }

void TKaveloForm::saveGameClick()
{
    if (const std::optional<QString> FileName
        = FServices.SaveFileName(this, Text(SaveGameTitle), GameFileSuffix)) {
        FAids->WriteGame(*FileName);
        FSession->MarkSaved();
    }
}

void TKaveloForm::loadGameClick()
{
    if (const std::optional<QString> FileName
        = FServices.OpenFileName(this, Text(LoadGameTitle), GameFileSuffix))
        GoOnWithGame(ReadGameFile(*FileName), ActionText("loadGame"));
}

void TKaveloForm::resumeGameClick()
{
    if (!QFileInfo::exists(LastGameFile())) {
        FServices.ShowMessage(this, Text(NoLastGameText));
        return;
    }
    GoOnWithGame(ReadGameFile(LastGameFile()), ActionText("resumeGame"));
}

// ---- "Spielhilfen" --------------------------------------------------------------------------

void TKaveloForm::pauseClick() { FAids->SetPaused(Action("pauseGame")->isChecked()); }

void TKaveloForm::statisticsClick()
{
    TStatisticsDialog Dialog([this] { return FServices.Ask(this, Text(ResetQuestion)); }, this);
    FServices.RunModal(Dialog);
}
