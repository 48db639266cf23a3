// TKaveloForm: the main window. It shows one puzzle of its list at a time in the grid, takes
// typed values into it, and runs every menu command on the shown puzzle.
//
//   +--------+-------------------------------+
//   | Panel2 | StringGrid1 (column X, row Y) |
//   | list   |                               |
//   +--------+-------------------------------+
//   | StatusBar1: empty count | "leere Felder" | score    ComboBox1 |
#pragma once

#include "gui/celllook.h"
#include "gui/gameclock.h"
#include "gui/longwork.h"
#include "gui/puzzlesession.h"
#include "gui/statistics.h"
#include "logic/logic.h"
#include "paper/paperexport.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TKaveloForm;
}
class QLabel;
class QMenu;
class QTimer;
class TCreateParamsDialog;
class TFinishWave;
struct TSavedGame;
class TGuiServices;

class TKaveloForm final : public QMainWindow {
    Q_OBJECT
public:
    // Services answers every dialog and shows every message; it must outlive the window.
    explicit TKaveloForm(TGuiServices& Services, QWidget* Parent = nullptr);
    ~TKaveloForm() override;

    // -- Window operations the commands are made of
    // Makes entry Index current (unless -1), then redisplays grid, status bar and list panel.
    void ShowEntry(int32_t Index);
    // Keeps only the shown puzzle, as the one entry "Kavelo" (one undo step when that changes
    // the list); redisplays nothing.
    void ResetList();
    // The list and its shown entry, as the session holds them.
    TKavelo* CurrentPuzzle() const { return FSession->CurrentPuzzle(); }
    int32_t CurrentIndex() const { return FSession->CurrentIndex(); }
    int32_t EntryCount() const { return FSession->EntryCount(); }
    const TKavelo& EntryPuzzle(int32_t Index) const { return FSession->EntryPuzzle(Index); }
    const QString& EntryName(int32_t Index) const { return FSession->EntryName(Index); }
    // The empty cells the last redisplay counted (status panel 0 shows it).
    int32_t ShownEmptyCount() const { return FShownEmpty; }
    TDisplayMode DisplayMode() const { return FDisplayMode; }
    // Side of a grid cell in pixels: it fills the grid's room, at least the default size.
    int CellSize() const;
    // Width of the block lines, which grow with the cells.
    int LineWidth() const;
    // True while a long command runs on the worker. The window may be closed then (the work
    // stops and the window closes after it), but never deleted.
    bool Working() const { return FLongWork.Running(); }
    // True when the list or a puzzle changed since it was created, loaded or saved.
    bool Modified() const { return FSession->Modified(); }

    // "laden..." after its dialog; also how a file named on the command line is opened.
    void LoadPuzzle(const QString& FileName);
    // A fixed seed makes "erzeugen..." reproducible; without one it seeds from the clock.
    void SetGenerateSeed(std::optional<uint32_t> Seed) { FGenerateSeed = Seed; }
    // Where the game in progress is kept on quitting; the user's data folder unless set.
    void SetGameFolder(const QString& Folder) { FGameFolder = Folder; }
    QString LastGameFile() const;
    // The time the game clock reads; a steady clock unless set (before the first game).
    void SetClockSource(TGameClock::TNow Now) { FClock = TGameClock(std::move(Now)); }
    const TGameClock& Clock() const { return FClock; }
    // Runs one command under the busy cursor; an error that leaves it is shown, and the window
    // goes on. Refused while a long command runs.
    void RunCommand(const std::function<void()>& Command);

    // -- Playing aids (playingaids.cpp)
    // The cells the last "Prüfen" found wrong that nothing has changed since.
    std::vector<TGridCell> CheckMarks() const;
    // What the grid's delegate paints for cell (X, Y), marks included.
    TCellLook ShownLook(int32_t X, int32_t Y) const;
    bool ShowsRuleBreaks() const { return FShowRuleBreaks; }
    bool ShowsRemaining() const { return FShowRemaining; }
    // The cells a player cannot change while "Vorgaben schützen" is on: the filled givens.
    bool Protected(int32_t X, int32_t Y) const;

protected:
    void changeEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private slots:
    // -- "Verwaltung"
    void createKaveloClick();
    void newGameClick(); // gamecommands.cpp, as the other game items
    void MenuItem4Click();
    void loadkaveloClick();
    void saveKaveloClick();
    void saveAllClick();
    void MenuItem3Click();
    void saveGameClick();
    void loadGameClick();
    void resumeGameClick();
    void quitClick();
    // -- "Algorithmen"
    void singleSolveClick();
    void allSolveClick();
    void logicSolveClick();
    void minizeKaveloClick();
    void showStepsClick();
    void MenuItem5Click();
    // -- "Bearbeiten"
    void undoClick();
    void redoClick();
    void pasteClick();
    void clearCellsClick();
    // -- "Ansicht"
    void zoomInClick();
    void zoomOutClick();
    void zoomResetClick();
    void printClick(); // papercommands.cpp, as the other paper items
    void exportClick();
    void exportAllClick();
    void loadSeveralClick();
    void entriesAsGivensClick(); // "Bearbeiten"
    void ruleBreaksClick(); // "Ansicht"
    void remainingClick();
    // -- "Spielhilfen" (playingaids.cpp)
    void checkEntriesClick();
    void hintClick();
    void newEmptyClick();
    void protectGivensClick(); // playing.cpp
    void clickPlayClick();
    void advanceClick();
    void pauseClick(); // gamecommands.cpp
    void statisticsClick();
    // -- "Hilfe"
    void rulesClick();
    void shortcutsClick();
    void aboutClick();
    // -- Components
    void kaveloListSelectionChange(bool User);
    void ComboBox1Select();
    void StringGrid1EditingDone();

private:
    using THandler = void (TKaveloForm::*)();

    void SetUpComponents();
    void BuildMenus(); // every menu and item, in menu order (menus.cpp)
    void BuildManageMenu(QMenu* Menu);
    void BuildAlgorithmsMenu(QMenu* Menu);
    void BuildEditMenu(QMenu* Menu);
    void BuildViewMenu(QMenu* Menu);
    void BuildAidsMenu(QMenu* Menu);
    void BuildHelpMenu(QMenu* Menu);
    QAction* AddItem(QMenu* Menu, const char* Name, const char* Caption,
        const QList<QKeySequence>& Keys, THandler Handler);
    QAction* AddToggle(QMenu* Menu, const char* Name, const char* Caption,
        const QList<QKeySequence>& Keys, THandler Handler);
    void FormCreate();
    void FormDestroy();
    void FitWidths();
    // Without a remembered size: as the form gives it, widened until every menu title shows,
    // never beyond the screen.
    void FitFirstSize();

    // -- The list box and the grid's texts
    void FillListBox();
    void SelectShownEntry();
    // Takes the grid's texts into the shown puzzle, as one undo step named Step; says whether a
    // cell changed. A protected given keeps its value, and its text is put back.
    struct TTaken {
        bool Changed = false;
        bool Refused = false; // a protected given was touched
    };
    TTaken TakeGridTexts(const QString& Step);

    // -- Playing aids (playingaids.cpp)
    void SetUpAids(); // their status panels, the message below the grid, the pause's cover
    void ShowAidMessage(const QString& Text);
    // After every redisplay and edit: counts beside the grid, the marks.
    void UpdateAids();
    void ForgetChangedMarks(); // an edited cell loses its mark
    bool RuleBroken(int32_t X, int32_t Y) const;
    void ShowRemaining();
    // The score of a full grid; "Gelöst" for one the player completed. Throws the score's
    // error for a full grid that holds typed cells and breaks a rule.
    QString ScoreText(const TKavelo& Puzzle) const;

    // -- Playing in the grid (playing.cpp)
    void SetUpPlaying();
    void PlayCell(int32_t X, int32_t Y, const QString& Text);
    void DigitPressed(int Digit);
    void CellClicked(int X, int Y, bool Forward);
    // The texts the player left in the grid go into the puzzle, and all that follows a change.
    void TakePlayersTexts(const QString& Step);
    // After every change the player made: counts, marks, messages and the finish.
    void AfterPlayersChange();
    void ShowCounts(); // the status bar's empty count and score, as a redisplay shows them
    void MoveOn(); // to the next cell in reading order

    // -- The game (gamecommands.cpp)
    void SetUpGame(); // its clock
    // A new game of Kind begins on the shown puzzle, counted as started; none for a puzzle that
    // is only being typed in.
    void StartGame(std::optional<TGameKind> Kind);
    void GoOnWithGame(TSavedGame Game, const QString& Step); // a kept game, as the list's one
    void NoticeSolved(); // the player filled the last cell of a balanced grid
    // A counted game's time goes into the statistics; returns the finish's message.
    QString RecordSolved(int64_t Played);
    void KeepLastGame();
    void SetPaused(bool On);
    void ShowClock();
    // The puzzles "drucken..." and "exportieren..." (the shown one) or "alle exportieren..."
    // (every entry) put on paper.
    std::vector<TPaperEntry> PaperEntries(bool Every) const;

    // -- Files and settings
    void RememberFile(const QString& FileName);
    void FillRecentMenu();
    void OpenRecent(const QString& FileName);
    void RestoreSettings();
    void SaveSettings() const;
    // Asks before unsaved changes are lost; false to keep the window open.
    bool MayClose();

    QString CellText(int32_t X, int32_t Y) const;
    void ShowStatus(TSolveStatus Status);
    // A new puzzle from the settings of "erzeugen...", as the command named Action.
    void GenerateFromSettings(const char* Action);
    void SetZoom(int Steps);
    void FitCells();
    QString ActionText(const char* Name) const;
    QAction* Action(const char* Name) const;
    // Runs Work on the worker under the name of the menu item Name; see TLongWork::Run.
    template <class TWork> auto Long(const char* Name, TWork Work)
    {
        return FLongWork.Run(this, ActionText(Name), std::move(Work));
    }

    TGuiServices& FServices;
    std::unique_ptr<Ui::TKaveloForm> FForm;
    TCreateParamsDialog* FCreateParams = nullptr; // child window, hidden between uses
    TPuzzleSession* FSession; // child: the entries and their undo steps
    QMenu* FRecentMenu = nullptr;
    std::array<QLabel*, 3> FStatusPanels {};
    bool FListUpdating = false; // the list box is being changed by the program, not the user
    int32_t FShownEmpty = 0;
    TDisplayMode FDisplayMode = dmDigits;
    int FZoom = 0; // steps away from the size that fits the window
    QStringList FRecentFiles; // newest first
    std::optional<uint32_t> FGenerateSeed;
    TLongWork FLongWork;
    bool FCloseWhenIdle = false; // the window was closed while work ran

    // -- Playing aids
    struct TCheckMark {
        TGridCell Cell;
        int32_t Step; // the cell's step when it was checked: a later edit takes the mark away
    };
    std::vector<TCheckMark> FCheckMarks;
    bool FShowRuleBreaks = true;
    bool FShowRemaining = false;
    QLabel* FAidMessage = nullptr; // messages of the aids, beside the specified panels
    QLabel* FClockPanel = nullptr; // the time played
    QLabel* FBlockRemaining = nullptr; // what the selected cell's block still lacks
    QLabel* FPauseCover = nullptr; // in the grid's place while the game is paused
    QTimer* FClockTimer = nullptr;

    // -- Playing and the game
    bool FProtectGivens = false;
    bool FClickPlay = false;
    bool FAdvance = false; // a digit moves the selection on
    TGameClock FClock;
    std::optional<TGameKind> FGameKind; // none: no game is counted
    bool FSolved = false;
    TFinishWave* FFinishWave = nullptr;
    QString FGameFolder;
};
