// TKaveloForm: the main window. It shows one puzzle of its list at a time in the grid, takes
// typed values into it, and runs every menu command on the shown puzzle. The puzzles and their
// undo steps are the session's (TPuzzleSession), what the playing features know is the aids'
// (TPlayingAids); the window holds the widgets, shows what those two hold, and runs the handlers.
//
//   +--------+-------------------------------+
//   | Panel2 | StringGrid1 (column X, row Y) |
//   | list   |                               |
//   +--------+-------------------------------+
//   | StatusBar1: empty count | "leere Felder" | score    ComboBox1 |
//
// Its files call downwards only: window.cpp (made, set up, closed) -> menus.cpp -> the handlers
// (gui.cpp, playing.cpp, aidcommands.cpp, gamecommands.cpp, papercommands.cpp) -> operations.cpp
// (what the handlers are made of).
#pragma once

#include "gui/celllook.h"
#include "gui/gameclock.h"
#include "gui/longwork.h"
#include "gui/playingaids.h"
#include "gui/puzzlesession.h"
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
class TCreateParamsDialog;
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
    void SetGameFolder(const QString& Folder) { FAids->SetGameFolder(Folder); }
    QString LastGameFile() const { return FAids->LastGameFile(); }
    // The time the game clock reads; a steady clock unless set (before the first game).
    void SetClockSource(TGameClock::TNow Now) { FAids->SetClockSource(std::move(Now)); }
    const TGameClock& Clock() const { return FAids->Clock(); }
    // Runs one command under the busy cursor; an error that leaves it is shown, and the window
    // goes on. Refused while a long command runs.
    void RunCommand(const std::function<void()>& Command);

    // -- What the aids show
    std::vector<TGridCell> CheckMarks() const { return FAids->CheckMarks(); }
    // What the grid's delegate paints for cell (X, Y), marks included.
    TCellLook ShownLook(int32_t X, int32_t Y) const;
    bool ShowsRuleBreaks() const { return FAids->On(atRuleBreaks); }
    bool ShowsRemaining() const { return FAids->On(atRemaining); }
    bool Protected(int32_t X, int32_t Y) const { return FAids->Protected(X, Y); }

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
    void entriesAsGivensClick(); // "Bearbeiten", aidcommands.cpp as the aids' items
    void ruleBreaksClick(); // "Ansicht"
    void remainingClick();
    void colourBlindClick();
    void highlightLinesClick();
    // -- "Spielhilfen"
    void checkEntriesClick();
    void hintClick();
    void newEmptyClick();
    void protectGivensClick(); // playing.cpp
    void clickPlayClick();
    void advanceClick();
    void pauseClick(); // gamecommands.cpp
    void statisticsClick();
    void showPathClick(); // aidcommands.cpp
    // -- "Hilfe"
    void rulesClick();
    void shortcutsClick();
    void aboutClick();
    // -- Components
    void kaveloListSelectionChange(bool User);
    void ComboBox1Select();
    void StringGrid1EditingDone(); // playing.cpp

private:
    using THandler = void (TKaveloForm::*)();

    // -- Made, set up and closed (window.cpp)
    void SetUpComponents();
    // The aids' widgets: the message below the grid, the pause's cover, the clock and the
    // block's counts in the status bar; they follow the aids' signals.
    void SetUpAids();
    void FormCreate();
    void FormDestroy();
    void FitWidths();
    // Without a remembered size: as the form gives it, widened until every menu title shows,
    // never beyond the screen.
    void FitFirstSize();
    void RestoreSettings();
    // Asks before unsaved changes are lost; false to keep the window open.
    bool MayClose();

    // -- Menus (menus.cpp)
    struct TMenuRow;
    static const TMenuRow MenuRows[]; // every menu and item, in menu order
    void BuildMenus();
    QAction* AddItem(QMenu* Menu, const TMenuRow& Row);
    void FinishMenus();

    // -- Parts of the commands (gui.cpp)
    // A new puzzle from the settings of "erzeugen...", as the command named Action.
    void GenerateFromSettings(const char* Action);
    void RememberFile(const QString& FileName);
    void FillRecentMenu();
    void OpenRecent(const QString& FileName);

    // -- Playing in the grid (playing.cpp)
    void SetUpPlaying();
    void PlayCell(int32_t X, int32_t Y, const QString& Text);
    void DigitPressed(int Digit);
    void CellClicked(int X, int Y, bool Forward);
    // The texts the player left in the grid go into the puzzle, and all that follows a change.
    void TakePlayersTexts(const QString& Step);
    // After every change the player made: counts, marks, messages and the finish.
    void AfterPlayersChange();
    void MoveOn(); // to the next cell in reading order

    // -- The game and paper (gamecommands.cpp, papercommands.cpp)
    void GoOnWithGame(TSavedGame Game, const QString& Step); // a kept game, as the list's one
    TBooklet LayOutPaper(const char* Name, bool Every, const TPaperOptions& Options);
    void ExportPaper(const char* Name, bool Every); // "exportieren..." and "alle exportieren..."

    // -- What the commands are made of (operations.cpp)
    void FillListBox();
    void SelectShownEntry(); // after undo and redo: the list's selection follows
    // Takes the grid's texts into the shown puzzle, as one undo step named Step; says whether a
    // cell changed. A protected given keeps its value, and its text is put back.
    struct TTaken {
        bool Changed = false;
        bool Refused = false; // a protected given was touched
    };
    TTaken TakeGridTexts(const QString& Step);
    QString CellText(int32_t X, int32_t Y) const;
    void ShowCounts(); // the status bar's empty count and score, as a redisplay shows them
    void ShowStatus(TSolveStatus Status);
    void ShowAidMessage(const QString& Text);
    void ShowCheck(const TEntryCheck& Check); // the marks and words of "Prüfen"
    void ShowPathEntry(); // the words below the grid and the grade, after every redisplay
    // After every redisplay and edit: counts beside the grid, the marks.
    void UpdateAids();
    void ShowRemaining();
    void ShowClock();
    void ShowPaused(bool On);
    // Toggle takes the state of its menu item, which is remembered.
    void SetToggle(TAidToggle Toggle);
    void ShowToggles(); // the menu items as the aids hold them
    void ApplyGridToggles(); // the toggles the grid itself follows
    void SaveSettings() const;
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
    TPlayingAids* FAids; // child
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
    QLabel* FAidMessage = nullptr; // messages of the aids, beside the specified panels
    QLabel* FClockPanel = nullptr; // the time played
    QLabel* FBlockRemaining = nullptr; // what the selected cell's block still lacks
    QLabel* FPauseCover = nullptr; // in the grid's place while the game is paused
    QLabel* FGradeLabel = nullptr; // the grade of the shown path, beside the score
    bool FPathWordsShown = false; // the message below the grid is a path's
};
