// TKaveloForm: the main window. It shows one puzzle of its list at a time in the grid, takes
// typed values into it, and runs every menu command on the shown puzzle.
//
//   +--------+-------------------------------+
//   | Panel2 | StringGrid1 (column X, row Y) |
//   | list   |                               |
//   +--------+-------------------------------+
//   | StatusBar1: empty count | "leere Felder" | score    ComboBox1 |
#pragma once

#include "logic/logic.h"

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
class TCreateParamsDialog;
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
    // Keeps only the shown puzzle, as the one entry "Kavelo"; redisplays nothing.
    void ResetList();
    TKavelo* CurrentPuzzle() const { return FCurrentPuzzle; }
    int32_t CurrentIndex() const { return FCurrentIndex; }
    int32_t EntryCount() const { return static_cast<int32_t>(FEntries.size()); }
    const TKavelo& EntryPuzzle(int32_t Index) const { return *FEntries[Index]; }

    // "laden..." after its dialog; also how a file named on the command line is opened.
    void LoadPuzzle(const QString& FileName);
    // A fixed seed makes "erzeugen..." reproducible; without one it seeds from the clock.
    void SetGenerateSeed(std::optional<uint32_t> Seed) { FGenerateSeed = Seed; }
    // Runs one command under the busy cursor; an error that leaves it is shown, and the window
    // goes on.
    void RunCommand(const std::function<void()>& Command);

private slots:
    // -- "Verwaltung"
    void createKaveloClick();
    void MenuItem4Click();
    void loadkaveloClick();
    void saveKaveloClick();
    void saveAllClick();
    void MenuItem3Click();
    // -- "Algorithmen"
    void singleSolveClick();
    void allSolveClick();
    void logicSolveClick();
    void minizeKaveloClick();
    void showStepsClick();
    void MenuItem5Click();
    // -- Components
    void kaveloListSelectionChange(bool User);
    void ComboBox1Select();
    void StringGrid1EditingDone();

private:
    struct TEntry {
        QString Name;
        std::unique_ptr<TKavelo> Puzzle;
    };

    void SetUpComponents();
    void FormCreate();
    void FormDestroy();
    // Releases every listed puzzle not among Entries, lists Entries (at least one) and makes
    // the first of them current.
    void ReplaceEntries(std::vector<TEntry> Entries);
    void ListAlone(std::unique_ptr<TKavelo> Puzzle); // as the one entry "Kavelo", list hidden
    QString CellText(int32_t X, int32_t Y) const;
    void ShowStatus(TSolveStatus Status);

    TGuiServices& FServices;
    std::unique_ptr<Ui::TKaveloForm> FForm;
    TCreateParamsDialog* FCreateParams = nullptr; // child window, hidden between uses
    std::array<QLabel*, 3> FStatusPanels {};
    std::vector<std::unique_ptr<TKavelo>> FEntries; // beside the list box's items, same order
    bool FListUpdating = false; // the list box is being changed by the program, not the user
    int32_t FCurrentIndex = 0;
    TKavelo* FCurrentPuzzle = nullptr; // FEntries[FCurrentIndex], not owned
    std::optional<uint32_t> FGenerateSeed;
};
