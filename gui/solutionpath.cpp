// "Lösungsweg zeigen" and what the window shows of a path: the entries, the words below the grid,
// the marks of a step's cell and units, and the grade in the status bar.
#include "gui/solutionpath.h"
#include "gui/gui.h"
#include "ui_gui.h"

#include <QLabel>
#include <QStatusBar>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const StepName = "Schritt %1";
const char* const EndName = "Ende";
const char* const StepText = "Schritt %1 von %2: %3";
const char* const GradeText = "Grad %1";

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

const TPathStep* StepOf(const TShownPath& Shown, size_t Entry)
{
    return Entry < Shown.Path.Steps.size() ? &Shown.Path.Steps[Entry] : nullptr;
}

} // namespace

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

QString PathEntryText(const TShownPath& Shown, size_t Entry)
{
    if (const TPathStep* Step = StepOf(Shown, Entry))
        return Text(StepText)
            .arg(Entry + 1)
            .arg(Shown.Path.Steps.size())
            .arg(QString::fromStdString(Step->Text));
    return QString::fromStdString(Shown.Path.Ending);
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
    return Step != nullptr && Step->Reason != prSearch
        && (Puzzle.InUnit(Step->Unit, X, Y) || Puzzle.InUnit(Step->Source, X, Y));
}

// ---- The window ------------------------------------------------------------------------------

void TKaveloForm::SetUpPath()
{
    FGradeLabel = new QLabel(FForm->StatusBar1);
    FGradeLabel->setObjectName(QStringLiteral("PathGrade"));
    FForm->StatusBar1->addWidget(FGradeLabel);
    FGradeLabel->hide();
}

// A wrong entry stops the path before it starts, with the words and marks of "Prüfen".
void TKaveloForm::showPathClick()
{
    const std::unique_ptr<TKavelo> Work = FCurrentPuzzle->Clone();
    TEntryCheck Check;
    auto Shown = std::make_shared<TShownPath>();
    Long("showPath", [&](TProgress& Progress) {
        Check = Work->CheckEntries(&Progress);
        if (!Check.UniqueSolution || Check.Wrong.empty())
            Shown->Path = Work->ExplainSolution(&Progress);
    });
    if (Check.UniqueSolution && !Check.Wrong.empty()) {
        ShowCheck(Check);
        return;
    }
    std::vector<std::unique_ptr<TKavelo>> Puzzles = PathPuzzles(*Work, Shown->Path);
    std::vector<TEntry> Entries;
    for (size_t i = 0; i < Puzzles.size(); ++i) {
        Shown->StepCounters.push_back(Puzzles[i]->FStepCounter);
        const QString Name
            = i < Shown->Path.Steps.size() ? Text(StepName).arg(i + 1) : Text(EndName);
        Entries.push_back({ Name, std::move(Puzzles[i]), Shown, int32_t(i) });
    }
    ReplaceEntries(ActionText("showPath"), std::move(Entries));
    ShowEntry(0);
}

const TShownPath* TKaveloForm::ShownPath() const
{
    if (FCurrentPuzzle == nullptr || FCurrentIndex >= EntryCount())
        return nullptr;
    const TEntry& Entry = FEntries[size_t(FCurrentIndex)];
    if (!Entry.Path
        || Entry.Path->StepCounters[size_t(Entry.PathEntry)] != FCurrentPuzzle->FStepCounter)
        return nullptr;
    return Entry.Path.get();
}

void TKaveloForm::MarkPath(TCellLook& Look, int32_t X, int32_t Y) const
{
    if (const TShownPath* Shown = ShownPath()) {
        const size_t Entry = size_t(FEntries[size_t(FCurrentIndex)].PathEntry);
        Look.PathCell = MarksStepCell(*Shown, Entry, X, Y);
        Look.PathUnit = MarksStepUnit(*FCurrentPuzzle, *Shown, Entry, X, Y);
    }
}

// The words below the grid and the grade follow the shown entry; other messages stay.
void TKaveloForm::ShowPathEntry()
{
    const TShownPath* Shown = ShownPath();
    if (Shown == nullptr) {
        if (FPathWordsShown)
            ShowAidMessage(QString());
        FPathWordsShown = false;
        FGradeLabel->hide();
        return;
    }
    ShowAidMessage(PathEntryText(*Shown, size_t(FEntries[size_t(FCurrentIndex)].PathEntry)));
    FPathWordsShown = true;
    const int32_t Grade = Shown->Path.Grade;
    FGradeLabel->setText(Text(GradeText).arg(Grade));
    FGradeLabel->setToolTip(Text(GradeNames[Grade - 1].Label));
    FGradeLabel->show();
}
