// The game: a new one in one key, its clock and pause, its finish and statistics, and a game kept
// whole in a file of its own, also the one in progress when the program ends, which the next run
// continues.
#include "gui/finishwave.h"
#include "gui/gamefile.h"
#include "gui/gui.h"
#include "gui/playingaids.h"
#include "gui/services.h"
#include "gui/statisticsdialog.h"
#include "ui_gui.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QTimer>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const ClockText = "Zeit %1";
const char* const SolvedInText = "Gelöst in %1";
const char* const BestTimeText = "Gelöst in %1 – Bestzeit: %2";
const char* const NewBestText = "Gelöst in %1 – Neue Bestzeit!";
const char* const PausedText = "Pause";
const char* const SaveGameTitle = "Spielstand speichern";
const char* const LoadGameTitle = "Spielstand laden";
const char* const NoLastGameText = "Es gibt noch kein letztes Spiel zum Fortsetzen";
const char* const ResetQuestion = "Die ganze Statistik zurücksetzen?";
const char* const LastGameName = "letztes-spiel.";

constexpr int ClockInterval = 1000; // milliseconds

int EmptyCount(const TKavelo& Puzzle)
{
    return int(std::count(Puzzle.FCells.begin(), Puzzle.FCells.end(), triUnset));
}

}

void TKaveloForm::SetUpGame()
{
    FClockTimer = new QTimer(this);
    FClockTimer->setInterval(ClockInterval);
    connect(FClockTimer, &QTimer::timeout, this, &TKaveloForm::ShowClock);
    // Another program has the focus: after a while the clock holds (TGameClock).
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            FClock.SetAway(State != Qt::ApplicationActive);
            ShowClock();
        });
}

QString TKaveloForm::LastGameFile() const
{
    return QDir(FGameFolder).filePath(Text(LastGameName) + GameFileSuffix);
}

void TKaveloForm::StartGame(std::optional<TGameKind> Kind)
{
    FGameKind = Kind;
    FSolved = false;
    if (Kind) {
        QSettings Settings;
        CountStarted(Settings, { CurrentPuzzle()->FBlockSize, *Kind });
    }
    SetPaused(false);
    FClock.Start();
    FClockTimer->start();
    ShowClock();
}

// A kept game goes on where it stopped: its entries, its time, its kind; one that was solved
// stays solved and is not counted again.
void TKaveloForm::GoOnWithGame(TSavedGame Game, const QString& Step)
{
    const TKavelo& Puzzle = *Game.Puzzle;
    FSolved = EmptyCount(Puzzle) == 0 && Puzzle.CheckStatus() == ssSolved;
    FSession->ListAlone(Step, std::move(Game.Puzzle));
    FSession->MarkSaved();
    FGameKind = Game.Kind;
    SetPaused(false);
    FClock.Start(Game.PlayedMs);
    if (FSolved)
        FClock.Stop();
    FClockTimer->start();
    ShowEntry(-1);
    ShowClock();
}

void TKaveloForm::ShowClock()
{
    if (!FClock.Started())
        return;
    const QString Time = ElapsedText(FClock.Played());
    if (FSolved)
        FClockPanel->setText(Text(SolvedInText).arg(Time));
    else if (FClock.Held(TGameClock::hPaused))
        FClockPanel->setText(Text(PausedText));
    else
        FClockPanel->setText(Text(ClockText).arg(Time));
    FClockPanel->show();
}

void TKaveloForm::SetPaused(bool On)
{
    FClock.Hold(TGameClock::hPaused, On);
    Action("pauseGame")->setChecked(On);
    FForm->StringGrid1->setVisible(!On);
    FPauseCover->setVisible(On);
    if (!On && isVisible())
        FForm->StringGrid1->setFocus();
    ShowClock();
}

// The game in progress is kept for the next run, unless there is none: the empty grid of the
// start leaves the game kept before as it was.
void TKaveloForm::KeepLastGame()
{
    const TKavelo& Puzzle = *CurrentPuzzle();
    if (!FGameKind && EmptyCount(Puzzle) == Puzzle.Side() * Puzzle.Side())
        return;
    WriteGameFile(LastGameFile(), Puzzle, FClock.Played(), FGameKind.value_or(gkOwn));
}

// Only the player's own last cell ends a game: a solver's does not count.
void TKaveloForm::NoticeSolved()
{
    const TKavelo& P = *CurrentPuzzle();
    if (FSolved || EmptyCount(P) != 0 || P.CheckStatus() != ssSolved)
        return;
    FSolved = true;
    FClock.Stop();
    ShowClock();
    ShowAidMessage(RecordSolved(FClock.Played()));
    FFinishWave->stop();
    FFinishWave->start();
}

// The time, and the best time of the game's kind before it; a game that is not counted has none.
QString TKaveloForm::RecordSolved(int64_t Played)
{
    const QString Time = ElapsedText(Played);
    if (!FGameKind)
        return Text(SolvedInText).arg(Time);
    QSettings Settings;
    const std::optional<int64_t> Best
        = CountSolved(Settings, { CurrentPuzzle()->FBlockSize, *FGameKind }, Played);
    if (Best && *Best <= Played)
        return Text(BestTimeText).arg(Time, ElapsedText(*Best));
    return Text(NewBestText).arg(Time);
}

// ---- "Verwaltung" ---------------------------------------------------------------------------

void TKaveloForm::newGameClick() { GenerateFromSettings("newGame"); }

void TKaveloForm::saveGameClick()
{
    if (const std::optional<QString> FileName
        = FServices.SaveFileName(this, Text(SaveGameTitle), GameFileSuffix)) {
        WriteGameFile(*FileName, *CurrentPuzzle(), FClock.Played(), FGameKind.value_or(gkOwn));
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

void TKaveloForm::pauseClick() { SetPaused(Action("pauseGame")->isChecked()); }

void TKaveloForm::statisticsClick()
{
    TStatisticsDialog Dialog([this] { return FServices.Ask(this, Text(ResetQuestion)); }, this);
    FServices.RunModal(Dialog);
}
