// TPlayingAids: what the playing features know about the shown puzzle, without a widget: the
// toggles of "Ansicht" and "Spielhilfen", the marks of the last check, the counts still missing,
// and the game around the puzzle (its kind, its clock, its finish and the file that keeps it).
// It reads the shown puzzle from the session and tells by signals what changed; the window
// shows it. Beside it, the aids' texts that need no state.
#pragma once

#include "gui/celllook.h"
#include "gui/gameclock.h"
#include "gui/statistics.h"
#include "logic/logic.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QSettings;
class QTimer;
class TFinishWave;
class TPuzzleSession;

// -- Texts

// What a block still lacks, Zeros and Ones short of half the block (less than none: too many),
// in a line of German headed by the block's name.
QString BlockRemainingText(const QString& Block, int32_t Zeros, int32_t Ones);

// "m:ss", or "h:mm:ss" from an hour on.
QString ElapsedText(int64_t Milliseconds);

// What "Prüfen" found, in a line.
QString CheckText(const TEntryCheck& Check);

// The score of a full grid; "Gelöst" for one the player completed. Throws the score's error
// for a full grid that holds typed cells and breaks a rule.
QString ScoreText(const TKavelo& Puzzle);
// As ScoreText after the player's change, but empty for a grid with empty cells, and for a
// full one the player has filled wrongly, which has no score until it is mended.
QString PlayedScoreText(const TKavelo& Puzzle);

// -- The aids

enum TAidToggle : int32_t {
    atRuleBreaks,
    atRemaining,
    atProtectGivens,
    atClickPlay,
    atAdvance,
    atColourBlind, // the board's colours for colour-blind players
    atHighlightLines, // the chosen cell's row, column and block tinted
};
inline constexpr size_t AidToggleCount = atHighlightLines + 1;

class TPlayingAids final : public QObject {
    Q_OBJECT
public:
    // Session must outlive the aids.
    explicit TPlayingAids(const TPuzzleSession& Session, QObject* Parent = nullptr);

    // -- Toggles, remembered in the settings
    bool On(TAidToggle Toggle) const { return FToggles[Toggle]; }
    void Set(TAidToggle Toggle, bool On);
    void RestoreSettings(const QSettings& Settings);
    void SaveSettings(QSettings& Settings) const;

    // -- Marks of the shown puzzle's cells
    // The cells "Prüfen" found wrong; each keeps its mark until it changes.
    void MarkWrong(const std::vector<TGridCell>& Cells);
    std::vector<TGridCell> CheckMarks() const;
    void ForgetMarks();
    void ForgetChangedMarks();
    // Look with what the aids mark in cell (X, Y): a broken rule, a wrong entry, the finish.
    TCellLook WithMarks(TCellLook Look, int32_t X, int32_t Y) const;
    // The cells a player cannot change while "Vorgaben schützen" is on: the filled givens.
    bool Protected(int32_t X, int32_t Y) const;

    // -- Counts still missing
    // The zeros and the ones each column (ukColumn) or each row (ukRow) lacks, X or Y from 0.
    QStringList Remaining(TUnitKind Kind) const;
    // What the block of cell (X, Y) lacks.
    QString BlockRemaining(int32_t X, int32_t Y) const;

    // -- The game
    // Where the game in progress is kept on quitting.
    void SetGameFolder(const QString& Folder) { FGameFolder = Folder; }
    QString LastGameFile() const;
    // The time the game clock reads; a steady clock unless set (before the first game).
    void SetClockSource(TGameClock::TNow Now);
    const TGameClock& Clock() const { return FClock; }
    // "Zeit 1:05", "Pause" or "Gelöst in 3:12"; empty before the first game.
    QString ClockText() const;
    // A new game of Kind begins on the shown puzzle, counted as started; none for a puzzle that
    // is only being typed in.
    void StartGame(std::optional<TGameKind> Kind);
    // The shown puzzle is a kept game that goes on after PlayedMs: one that was solved stays
    // solved and is not counted again.
    void GoOnWithGame(int64_t PlayedMs, TGameKind Kind);
    // After the player's change: a completed balanced grid ends the game, records its time
    // and sets off the finish.
    void NoticeSolved();
    // The shown puzzle as a game, into FileName.
    void WriteGame(const QString& FileName) const;
    // The game in progress is kept for the next run, unless there is none.
    void KeepLastGame() const;
    void SetPaused(bool On);
    void SetMinimized(bool On);

signals:
    // Some cells look otherwise: a mark, a toggle, the finish's wave.
    void LookChanged();
    void ClockChanged();
    void PausedChanged(bool On);
    // A message for the line below the grid.
    void Said(const QString& Text);

private:
    // A counted game's time goes into the statistics; returns the finish's message.
    QString RecordSolved(int64_t Played) const;
    const TKavelo& Shown() const;

    struct TCheckMark {
        TGridCell Cell;
        int32_t Step; // the cell's step when it was checked: a later edit takes the mark away
    };

    const TPuzzleSession& FSession;
    std::array<bool, AidToggleCount> FToggles {};
    std::vector<TCheckMark> FCheckMarks;
    TGameClock FClock;
    QTimer* FClockTimer = nullptr;
    std::optional<TGameKind> FGameKind; // none: no game is counted
    bool FSolved = false;
    TFinishWave* FFinishWave = nullptr;
    QString FGameFolder;
};
