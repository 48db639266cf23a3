// TPuzzleSession: the window's puzzles without the window. It holds the list of named entries,
// each owning its puzzle, which of them is shown, and the undo steps that change them, and it
// tells by signals what undo and redo changed. No widget is in it, so that tests drive it alone.
#pragma once

#include "logic/logic.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;
struct TShownPath;

class TPuzzleSession final : public QObject {
    Q_OBJECT
public:
    struct TEntry {
        QString Name;
        std::unique_ptr<TKavelo> Puzzle;
        // An entry of "Lösungsweg zeigen": the path it belongs to and its place in it.
        std::shared_ptr<const TShownPath> Path {};
        int32_t PathEntry = -1;
    };
    using TEntries = std::vector<TEntry>;

    static constexpr int UndoLimit = 100;

    // First is listed alone as "Kavelo" and shown; nothing is modified yet.
    explicit TPuzzleSession(std::unique_ptr<TKavelo> First, QObject* Parent = nullptr);

    // -- The list
    int32_t EntryCount() const { return static_cast<int32_t>(FEntries.size()); }
    const QString& EntryName(int32_t Index) const { return FEntries[Index].Name; }
    const TKavelo& EntryPuzzle(int32_t Index) const { return *FEntries[Index].Puzzle; }
    int32_t CurrentIndex() const { return FCurrentIndex; }
    // The shown entry's puzzle, owned by the entry; commands read it and make their changes on
    // copies, which come back through the changes below.
    TKavelo* CurrentPuzzle() const { return FEntries[FCurrentIndex].Puzzle.get(); }
    // The path of the shown entry, while its puzzle is as the path made it; else null. The
    // entry's place in it is ShownPathEntry().
    const TShownPath* ShownPath() const;
    size_t ShownPathEntry() const { return size_t(FEntries[FCurrentIndex].PathEntry); }
    // Entry Index becomes the shown one; no undo step.
    void Show(int32_t Index);

    // -- Changes: each is one undo step named Step, and none when nothing changes
    // Entries (at least one) become the list, the first shown.
    void ReplaceEntries(const QString& Step, TEntries Entries);
    // Puzzle alone, as "Kavelo".
    void ListAlone(const QString& Step, std::unique_ptr<TKavelo> Puzzle);
    // The shown puzzle alone, as "Kavelo".
    void ResetList();
    // Changed takes the place of the shown entry's puzzle.
    void ChangeShown(const QString& Step, std::unique_ptr<TKavelo> Changed);
    // Edit changes the shown puzzle in place; a step when it set a cell. Says whether it did.
    bool EditShown(const QString& Step, const std::function<void(TKavelo&)>& Edit);

    // -- Undo, and what is saved
    QUndoStack* UndoStack() const { return FUndo; }
    // The last step undone, or the last undone step done again; false when there was none.
    bool Undo();
    bool Redo();
    // True when the list or a puzzle changed since the last MarkSaved.
    bool Modified() const;
    void MarkSaved();

signals:
    // The entries are others: their count, names or puzzles.
    void ListChanged();
    // Another entry or another version of the shown entry's puzzle is shown.
    void ShownChanged();

private:
    void PushPuzzleStep(const QString& Step, std::unique_ptr<TKavelo> Other);

    TEntries FEntries;
    int32_t FCurrentIndex = 0;
    QUndoStack* FUndo = nullptr;
};
