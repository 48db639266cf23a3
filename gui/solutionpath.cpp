// What the window shows of a path: the entries, the words below the grid, the marks of a step's
// cell and units, and the grade.
#include "gui/solutionpath.h"

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const StepName = "Schritt %1";
const char* const EndName = "Ende";
const char* const StepText = "Schritt %1 von %2: %3";
const char* const GradeText = "Grad %1";

// Needs no default case: a searched value, or a reason not listed, ends at the method below the
// switch.
TSolutionMethod MethodOf(const TPathStep& Step)
{
    switch (Step.Reason) {
    case prTrivial:
        return smLogicTrivial;
    case prCombined:
        return smLogicCombined;
    case prTrial:
        return smBacktracking1;
    case prSearch:
        break;
    }
    return smBacktracking2;
}

// Null for the end entry, whose index equals the number of steps; callers use this to tell it from
// a step.
const TPathStep* StepOf(const TShownPath& Shown, size_t Entry)
{
    return Entry < Shown.Path.Steps.size() ? &Shown.Path.Steps[Entry] : nullptr;
}

} // namespace

// Gives one puzzle more than there are steps. Each is cloned from the one before, so the steps
// must be in the order they were found.
std::vector<std::unique_ptr<TKavelo>> PathPuzzles(const TKavelo& Puzzle, const TSolutionPath& Path)
{
    std::vector<std::unique_ptr<TKavelo>> Puzzles;
    Puzzles.push_back(Puzzle.Clone());
    for (const TPathStep& Step : Path.Steps) {
        Puzzles.push_back(Puzzles.back()->Clone());
        Puzzles.back()->SetCell(Step.X, Step.Y, Step.Value, MethodOf(Step));
    }
    return Puzzles;
}

TPuzzleSession::TEntries PathEntries(const TKavelo& Puzzle, TSolutionPath Path)
{
    // One object serves all entries. It is still being filled while the first entries already
    // point to it, and is complete on return.
    auto Shown = std::make_shared<TShownPath>();
    Shown->Path = std::move(Path);
    std::vector<std::unique_ptr<TKavelo>> Puzzles = PathPuzzles(Puzzle, Shown->Path);
    TPuzzleSession::TEntries Entries;
    for (size_t i = 0; i < Puzzles.size(); ++i) {
        // Read before the puzzle is moved into its entry below, which leaves Puzzles[i] null.
        // ShownPath compares this number later.
        Shown->StepCounters.push_back(Puzzles[i]->FStepCounter);
        // With two steps, entries 0 and 1 become "Schritt 1" and "Schritt 2", and entry 2 "Ende".
        const QString Name
            = i < Shown->Path.Steps.size() ? Text(StepName).arg(i + 1) : Text(EndName);
        Entries.push_back({ Name, std::move(Puzzles[i]), Shown, int32_t(i) });
    }
    return Entries;
}

QString PathEntryText(const TShownPath& Shown, size_t Entry)
{
    // The step's own text is filled in last, so that a "%1" in it is not taken for a placeholder.
    if (const TPathStep* Step = StepOf(Shown, Entry))
        return Text(StepText)
            .arg(Entry + 1)
            .arg(Shown.Path.Steps.size())
            .arg(QString::fromStdString(Step->Text));
    return QString::fromStdString(Shown.Path.Ending);
}

QString PathGradeText(const TShownPath& Shown) { return Text(GradeText).arg(Shown.Path.Grade); }

QString PathGradeTip(const TShownPath& Shown)
{
    // Grades count from 1 and the table from 0: grade 3 reads GradeNames[2].
    return Text(GradeNames[Shown.Path.Grade - 1].Label);
}

bool MarksStepCell(const TShownPath& Shown, size_t Entry, int32_t X, int32_t Y)
{
    const TPathStep* Step = StepOf(Shown, Entry);
    return Step != nullptr && Step->X == X && Step->Y == Y;
}

bool MarksStepUnit(
    const TKavelo& Puzzle, const TShownPath& Shown, size_t Entry, int32_t X, int32_t Y)
{
    const TPathStep* Step = StepOf(Shown, Entry);
    // A searched value marks its cell alone; for other reasons a cell in either of the step's two
    // units is enough.
    return Step != nullptr && Step->Reason != prSearch
        && (Puzzle.InUnit(Step->Unit, X, Y) || Puzzle.InUnit(Step->Source, X, Y));
}
