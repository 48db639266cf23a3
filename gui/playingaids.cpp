/*
 * Keeps what accompanies a game beside its cells: the toggles, the marks of a check, the numbers
 * still missing, and the clock with the record of solved games. The puzzle itself is read through
 * the session, and changes are reported by signals, so nothing here touches the window. StartGame
 * or GoOnWithGame begins a game, and NoticeSolved ends it once the player's change has completed
 * the grid. The solved flag and the game's kind, set at the beginning, decide what the clock shows
 * and what is recorded.
 */
#include "gui/playingaids.h"
#include "gui/finishwave.h"
#include "gui/gamefile.h"
#include "gui/puzzlesession.h"
#include "gui/settings.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const PlayingText = "Zeit %1";
const char* const SolvedInText = "Gelöst in %1";
const char* const BestTimeText = "Gelöst in %1 – Bestzeit: %2";
const char* const NewBestText = "Gelöst in %1 – Neue Bestzeit!";
const char* const PausedText = "Pause";
const char* const LastGameName = "letztes-spiel.";

constexpr int ClockInterval = 1000; // milliseconds

struct TToggleSetting {
    // The table holds no copy of the key, so an entry needs a string object that lives as long as
    // the table.
    const QString& Key;
    bool Default;
};
// By TAidToggle.
const std::array<TToggleSetting, AidToggleCount> ToggleSettings = { {
    { SettingsKeys::RuleBreaks, true },
    { SettingsKeys::Remaining, false },
    { SettingsKeys::ProtectGivens, false },
    { SettingsKeys::ClickPlay, false },
    { SettingsKeys::Advance, false },
    { SettingsKeys::ColourBlind, false },
    { SettingsKeys::HighlightLines, false },
} };

}

TPlayingAids::TPlayingAids(const TPuzzleSession& Session, QObject* Parent)
    : QObject(Parent)
    , FSession(Session)
    , FClockTimer(new QTimer(this))
    , FFinishWave(new TFinishWave(this))
    , FGameFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
{
    for (size_t i = 0; i < AidToggleCount; ++i)
        FToggles[i] = ToggleSettings[i].Default;
    // Marks belong to the puzzle they were made on.
    connect(&Session, &TPuzzleSession::ShownChanged, this, &TPlayingAids::ForgetMarks);
    connect(FFinishWave, &QVariantAnimation::valueChanged, this, &TPlayingAids::LookChanged);
    // The end is passed on too, so that the cells are drawn once more after the wave has stopped.
    connect(FFinishWave, &QAbstractAnimation::finished, this, &TPlayingAids::LookChanged);
    FClockTimer->setInterval(ClockInterval);
    connect(FClockTimer, &QTimer::timeout, this, &TPlayingAids::ClockChanged);
    // Another program has the focus: after a while the clock holds (TGameClock).
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            FClock.SetAway(State != Qt::ApplicationActive);
            emit ClockChanged();
        });
}

// The session must have a current puzzle whenever this is called, for the pointer is not checked.
const TKavelo& TPlayingAids::Shown() const { return *FSession.CurrentPuzzle(); }

// ---- Toggles --------------------------------------------------------------------------------

void TPlayingAids::Set(TAidToggle Toggle, bool On)
{
    FToggles[Toggle] = On;
    emit LookChanged();
}

void TPlayingAids::RestoreSettings(const QSettings& Settings)
{
    // A key that was never saved gives the toggle's default. No signal is sent, so the caller has
    // to bring menu and grid into line.
    for (size_t i = 0; i < AidToggleCount; ++i)
        FToggles[i] = Settings.value(ToggleSettings[i].Key, ToggleSettings[i].Default).toBool();
}

void TPlayingAids::SaveSettings(QSettings& Settings) const
{
    for (size_t i = 0; i < AidToggleCount; ++i)
        Settings.setValue(ToggleSettings[i].Key, FToggles[i]);
}

// ---- Marks ----------------------------------------------------------------------------------

void TPlayingAids::MarkWrong(const std::vector<TGridCell>& Cells)
{
    // The step number is noted with the cell, so that ForgetChangedMarks can tell later whether
    // the cell was set again.
    for (const TGridCell& Cell : Cells)
        FCheckMarks.push_back({ Cell, Shown().GetStep(Cell.X, Cell.Y) });
    emit LookChanged();
}

std::vector<TGridCell> TPlayingAids::CheckMarks() const
{
    std::vector<TGridCell> Cells;
    for (const TCheckMark& Mark : FCheckMarks)
        Cells.push_back(Mark.Cell);
    return Cells;
}

void TPlayingAids::ForgetMarks()
{
    if (FCheckMarks.empty())
        return;
    FCheckMarks.clear();
    emit LookChanged();
}

void TPlayingAids::ForgetChangedMarks()
{
    // A mark noted at step 12 goes once its cell stands at step 15; marks on untouched cells stay.
    // No LookChanged is sent, so the caller repaints.
    std::erase_if(FCheckMarks, [this](const TCheckMark& Mark) {
        return Shown().GetStep(Mark.Cell.X, Mark.Cell.Y) != Mark.Step;
    });
}

TCellLook TPlayingAids::WithMarks(TCellLook Look, int32_t X, int32_t Y) const
{
    const int32_t Side = Shown().Side();
    // The grid may ask for a cell outside the puzzle; its look goes back unchanged, because the
    // lookups below need a valid cell.
    if (X >= Side || Y >= Side)
        return Look;
    Look.RuleBroken = On(atRuleBreaks) && Shown().Breaks(X, Y);
    Look.Finished = FFinishWave->Covers(X, Y, Side);
    Look.Wrong
        = std::any_of(FCheckMarks.begin(), FCheckMarks.end(), [X, Y](const TCheckMark& Mark) {
              return Mark.Cell == TGridCell { X, Y };
          });
    return Look;
}

bool TPlayingAids::Protected(int32_t X, int32_t Y) const
{
    // The bounds are tested before the cell is read. An empty cell is never protected, whatever
    // its method.
    const TKavelo& P = Shown();
    return On(atProtectGivens) && X < P.Side() && Y < P.Side() && P.GetCell(X, Y) != triUnset
        && P.GetMethod(X, Y) == smFixed;
}

// ---- Counts still missing -------------------------------------------------------------------

// A column's zeros over its ones, a row's in a line.
QStringList TPlayingAids::Remaining(TUnitKind Kind) const
{
    const TKavelo& P = Shown();
    const QChar Between = Kind == ukColumn ? QLatin1Char('\n') : QLatin1Char(' ');
    QStringList Lines;
    // Each digit fills FHalf cells of a unit: with FHalf 4, a column holding three zeros and a
    // single one gives 1 over 3.
    for (const TCountTriple& Counts : Kind == ukColumn ? P.FColCounts : P.FRowCounts)
        Lines << QString::number(P.FHalf - Counts[tri0]) + Between
                + QString::number(P.FHalf - Counts[tri1]);
    return Lines;
}

QString TPlayingAids::BlockRemaining(int32_t X, int32_t Y) const
{
    const TKavelo& P = Shown();
    // Blocks are numbered down first, then across: with FBlockSize 2, the cell X = 3, Y = 1 gives
    // (3 / 2) * 2 + 1 / 2 = 2.
    const TUnit Block { ukBlock, (X / P.FBlockSize) * P.FBlockSize + Y / P.FBlockSize };
    const TCountTriple& Counts = P.FBlockCounts[size_t(Block.Index)];
    return BlockRemainingText(
        QString::fromStdString(P.UnitName(Block)), P.FHalf - Counts[tri0], P.FHalf - Counts[tri1]);
}

// ---- The game -------------------------------------------------------------------------------

QString TPlayingAids::LastGameFile() const
{
    return QDir(FGameFolder).filePath(Text(LastGameName) + GameFileSuffix);
}

// The whole clock is replaced, so time already played is lost; set the source before a game
// begins.
void TPlayingAids::SetClockSource(TGameClock::TNow Now) { FClock = TGameClock(std::move(Now)); }

QString TPlayingAids::ClockText() const
{
    if (!FClock.Started())
        return QString();
    const QString Time = ElapsedText(FClock.Played());
    // Solved comes before paused, so a finished game keeps showing its time even while a pause is
    // held.
    if (FSolved)
        return Text(SolvedInText).arg(Time);
    if (FClock.Held(TGameClock::hPaused))
        return Text(PausedText);
    return Text(PlayingText).arg(Time);
}

void TPlayingAids::StartGame(std::optional<TGameKind> Kind)
{
    FGameKind = Kind;
    FSolved = false;
    // Without a kind the game runs on the clock but enters no statistics. The count goes under the
    // shown puzzle's block size, so the new puzzle must be in the session before this call.
    if (Kind) {
        QSettings Settings;
        CountStarted(Settings, { Shown().FBlockSize, *Kind });
    }
    SetPaused(false);
    FClock.Start();
    FClockTimer->start();
    emit ClockChanged();
}

void TPlayingAids::GoOnWithGame(int64_t PlayedMs, TGameKind Kind)
{
    // A game that was already solved comes back with its clock stopped at PlayedMs, and
    // NoticeSolved will not record it a second time. Nothing is counted as started here.
    FSolved = Shown().EmptyCount() == 0 && Shown().CheckStatus() == ssSolved;
    FGameKind = Kind;
    SetPaused(false);
    FClock.Start(PlayedMs);
    if (FSolved)
        FClock.Stop();
    FClockTimer->start();
    emit ClockChanged();
}

// Only the player's own last cell ends a game: a solver's does not count.
void TPlayingAids::NoticeSolved()
{
    const TKavelo& P = Shown();
    // FSolved lets a game be recorded only once: undoing the last cell and filling it again does
    // nothing until another game begins. The status is worked out only for a full grid.
    if (FSolved || P.EmptyCount() != 0 || P.CheckStatus() != ssSolved)
        return;
    FSolved = true;
    // The clock stops before Played() is read below, so that the recorded time is the one the
    // clock goes on showing.
    FClock.Stop();
    emit ClockChanged();
    emit Said(RecordSolved(FClock.Played()));
    // Starting an animation that is still running has no effect, so it is stopped first to run
    // from the beginning.
    FFinishWave->stop();
    FFinishWave->start();
}

// The time, and the best time of the game's kind before it; a game that is not counted has none.
QString TPlayingAids::RecordSolved(int64_t Played) const
{
    const QString Time = ElapsedText(Played);
    if (!FGameKind)
        return Text(SolvedInText).arg(Time);
    QSettings Settings;
    const std::optional<int64_t> Best
        = CountSolved(Settings, { Shown().FBlockSize, *FGameKind }, Played);
    // A time equal to the best is no new record: with a best of 90000 ms, 90000 shows the old best
    // and 89999 is new. The first solved game of its kind has no best before it and counts as new.
    if (Best && *Best <= Played)
        return Text(BestTimeText).arg(Time, ElapsedText(*Best));
    return Text(NewBestText).arg(Time);
}

void TPlayingAids::WriteGame(const QString& FileName) const
{
    // A game without a kind is written as gkOwn, so the file does not show that it was uncounted.
    WriteGameFile(FileName, Shown(), FClock.Played(), FGameKind.value_or(gkOwn));
}

// The empty grid of the start leaves the game kept before as it was.
void TPlayingAids::KeepLastGame() const
{
    // Both must hold: a grid without a kind is kept as soon as one cell is filled, and a started
    // game even while all its cells are empty.
    if (!FGameKind && Shown().EmptyCount() == Shown().Side() * Shown().Side())
        return;
    WriteGame(LastGameFile());
}

void TPlayingAids::SetPaused(bool On)
{
    // Pausing and minimizing are separate holds, so restoring the window does not lift the
    // player's pause.
    FClock.Hold(TGameClock::hPaused, On);
    emit PausedChanged(On);
    emit ClockChanged();
}

// Minimized, the game is not being played.
void TPlayingAids::SetMinimized(bool On)
{
    FClock.Hold(TGameClock::hMinimized, On);
    emit ClockChanged();
}
