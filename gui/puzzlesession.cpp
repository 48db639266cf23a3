/*
 * Holds a list of puzzles with one shown and puts its changes on one undo stack. A change is put
 * in place first; then a step is pushed that holds the other version. Undo and redo run the same
 * swap, so the two versions trade places each time. Showing another entry is no step, so each step
 * remembers its own index.
 */
#include "gui/puzzlesession.h"
#include "gui/solutionpath.h"
#include "gui/swapstep.h"

#include <QUndoStack>
#include <algorithm>

namespace {

const char* const StartName = "Kavelo";

// Everything an undo step must give back: values, methods, steps and the step counter.
bool SamePuzzle(const TKavelo& A, const TKavelo& B)
{
    return A.FBlockSize == B.FBlockSize && A.FStepCounter == B.FStepCounter && A.FCells == B.FCells
        && A.FMethods == B.FMethods && A.FSteps == B.FSteps;
}

bool SameEntries(const TPuzzleSession::TEntries& A, const TPuzzleSession::TEntries& B)
{
    return A.size() == B.size()
        && std::equal(A.begin(), A.end(), B.begin(),
            [](const TPuzzleSession::TEntry& One, const TPuzzleSession::TEntry& Other) {
                return One.Name == Other.Name && SamePuzzle(*One.Puzzle, *Other.Puzzle);
            });
}

}

TPuzzleSession::TPuzzleSession(std::unique_ptr<TKavelo> First, QObject* Parent)
    : QObject(Parent)
    , FUndo(new QUndoStack(this))
{
    FEntries.push_back({ QString::fromUtf8(StartName), std::move(First) });
    // Qt takes a limit only while the stack is empty, so it is set before the first push.
    FUndo->setUndoLimit(UndoLimit);
}

void TPuzzleSession::Show(int32_t Index)
{
    if (Index == FCurrentIndex)
        return;
    FCurrentIndex = Index;
    emit ShownChanged();
}

const TShownPath* TPuzzleSession::ShownPath() const
{
    const TEntry& Entry = FEntries[FCurrentIndex];
    // An entry without a path has -1 as its place, so the pointer is tested before the index is
    // used. Undoing an edit brings back the puzzle with its old counter, and the path's marks with
    // it.
    if (!Entry.Path
        || Entry.Path->StepCounters[size_t(Entry.PathEntry)] != Entry.Puzzle->FStepCounter)
        return nullptr;
    return Entry.Path.get();
}

// The step keeps the list before and swaps it in and out.
void TPuzzleSession::ReplaceEntries(const QString& Step, TEntries Entries)
{
    if (SameEntries(Entries, FEntries)) {
        // Nothing changed: the list keeps its objects and the shown entry becomes the first.
        Show(0);
        return;
    }
    struct TKept {
        TEntries Entries;
        int32_t Index;
    };
    // Shared, because a lambda owning the entries' unique_ptrs itself could not be copied.
    // FEntries is moved from here and must be refilled before a signal lets a listener read it.
    auto Kept = std::make_shared<TKept>(TKept { std::move(FEntries), FCurrentIndex });
    FEntries = std::move(Entries);
    FCurrentIndex = 0;
    FUndo->push(new TSwapStep(Step, [this, Kept] {
        std::swap(FEntries, Kept->Entries);
        std::swap(FCurrentIndex, Kept->Index);
        emit ListChanged();
        emit ShownChanged();
    }));
    emit ListChanged();
    emit ShownChanged();
}

void TPuzzleSession::ListAlone(const QString& Step, std::unique_ptr<TKavelo> Puzzle)
{
    TEntries Entries;
    Entries.push_back({ QString::fromUtf8(StartName), std::move(Puzzle) });
    ReplaceEntries(Step, std::move(Entries));
}

void TPuzzleSession::ResetList()
{
    ListAlone(QString::fromUtf8(StartName), CurrentPuzzle()->Clone());
}

void TPuzzleSession::ChangeShown(const QString& Step, std::unique_ptr<TKavelo> Changed)
{
    std::swap(FEntries[FCurrentIndex].Puzzle, Changed);
    PushPuzzleStep(Step, std::move(Changed));
    emit ShownChanged();
}

bool TPuzzleSession::EditShown(const QString& Step, const std::function<void(TKavelo&)>& Edit)
{
    // Edit works on the shown puzzle itself, so the copy for undo must be taken first. It is
    // dropped when the step counter shows that no cell was set.
    std::unique_ptr<TKavelo> Before = CurrentPuzzle()->Clone();
    Edit(*CurrentPuzzle());
    if (CurrentPuzzle()->FStepCounter == Before->FStepCounter)
        return false;
    PushPuzzleStep(Step, std::move(Before));
    return true;
}

// The step keeps the other version of this entry's puzzle and swaps it in and out.
void TPuzzleSession::PushPuzzleStep(const QString& Step, std::unique_ptr<TKavelo> Other)
{
    struct TKept {
        std::unique_ptr<TKavelo> Puzzle;
        int32_t Index;
    };
    auto Kept = std::make_shared<TKept>(TKept { std::move(Other), FCurrentIndex });
    FUndo->push(new TSwapStep(Step, [this, Kept] {
        // Steps are undone in reverse order, so the index fits the list again. Setting it brings
        // the changed entry into view even when another was shown meanwhile.
        std::swap(FEntries[Kept->Index].Puzzle, Kept->Puzzle);
        FCurrentIndex = Kept->Index;
        emit ShownChanged();
    }));
}

bool TPuzzleSession::Undo()
{
    if (!FUndo->canUndo())
        return false;
    FUndo->undo();
    return true;
}

bool TPuzzleSession::Redo()
{
    if (!FUndo->canRedo())
        return false;
    FUndo->redo();
    return true;
}

// Undoing back to the saved state counts as unmodified again.
bool TPuzzleSession::Modified() const { return !FUndo->isClean(); }

void TPuzzleSession::MarkSaved() { FUndo->setClean(); }
