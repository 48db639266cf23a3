// The aids' items of "Spielhilfen", "Bearbeiten" and "Ansicht": the check, the hint, a new empty
// puzzle, givens from typed cells, and the toggles that show broken rules and missing counts.
#include "gui/gui.h"
#include "gui/services.h"
#include "gui/solutionpath.h"
#include "ui_gui.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const NewEmptyTitle = "Neues leeres Rätsel";
const char* const NewEmptyLabel = "Blockgröße:";

// The size dialog of "Neues leeres Rätsel...": 2, 4 or 6, the default size first chosen.
class TNewEmptyDialog final : public QDialog {
public:
    explicit TNewEmptyDialog(QWidget* Parent)
        : QDialog(Parent)
    {
        setObjectName(QStringLiteral("NewEmptyDialog"));
        setWindowTitle(Text(NewEmptyTitle));
        auto* Form = new QFormLayout(this);
        FSize = new QComboBox(this);
        FSize->setObjectName(QStringLiteral("NewEmptySize"));
        for (const int32_t N : CreatableBlockSizes)
            FSize->addItem(QString::number(N), N);
        FSize->setCurrentIndex(FSize->findData(4));
        Form->addRow(Text(NewEmptyLabel), FSize);
        auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        Form->addRow(Buttons);
    }
    int32_t BlockSize() const { return FSize->currentData().toInt(); }

private:
    QComboBox* FSize = nullptr;
};

} // namespace

// ---- "Spielhilfen" --------------------------------------------------------------------------

void TKaveloForm::checkEntriesClick()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    ShowCheck(
        Long("checkEntries", [&](TProgress& Progress) { return Work->CheckEntries(&Progress); }));
}

// A wrong entry stops the path before it starts, with the words and marks of "Prüfen".
void TKaveloForm::showPathClick()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    TEntryCheck Check;
    TSolutionPath Path;
    Long("showPath", [&](TProgress& Progress) {
        Check = Work->CheckEntries(&Progress);
        if (!Check.UniqueSolution || Check.Wrong.empty())
            Path = Work->ExplainSolution(&Progress);
    });
    if (Check.UniqueSolution && !Check.Wrong.empty()) {
        ShowCheck(Check);
        return;
    }
    FSession->ReplaceEntries(ActionText("showPath"), PathEntries(*Work, std::move(Path)));
    ShowEntry(0);
}

void TKaveloForm::hintClick()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const THint Hint
        = Long("hintStep", [&](TProgress& Progress) { return Work->NextHint(&Progress); });
    if (const std::optional<TDeduction>& D = Hint.Deduction) {
        std::unique_ptr<TKavelo> Changed = CurrentPuzzle()->Clone();
        Changed->SetCell(D->X, D->Y, D->Value, D->Method);
        FSession->ChangeShown(ActionText("hintStep"), std::move(Changed));
        ShowEntry(-1);
        FForm->StringGrid1->setCurrentCell(D->Y, D->X);
    }
    ShowAidMessage(QString::fromStdString(Hint.Text));
}

void TKaveloForm::newEmptyClick()
{
    TNewEmptyDialog Dialog(this);
    if (!FServices.RunModal(Dialog))
        return;
    FSession->ListAlone(ActionText("newEmpty"), TKavelo::Create(Dialog.BlockSize()));
    FSession->MarkSaved();
    FAids->StartGame(std::nullopt);
    ShowEntry(-1);
}

// ---- "Bearbeiten" and "Ansicht" -------------------------------------------------------------

// A puzzle copied from paper becomes one with givens, which "Prüfen" and "Tipp" rely on.
void TKaveloForm::entriesAsGivensClick()
{
    std::unique_ptr<TKavelo> Changed = CurrentPuzzle()->Clone();
    for (int32_t X = 0; X < Changed->Side(); ++X)
        for (int32_t Y = 0; Y < Changed->Side(); ++Y)
            if (Changed->GetMethod(X, Y) == smUser && Changed->GetCell(X, Y) != triUnset)
                Changed->SetCell(X, Y, Changed->GetCell(X, Y), smFixed);
    if (Changed->FStepCounter == CurrentPuzzle()->FStepCounter)
        return;
    FSession->ChangeShown(ActionText("entriesAsGivens"), std::move(Changed));
    FAids->StartGame(gkOwn); // the puzzle copied from paper is there: its game begins
    ShowEntry(-1);
}

void TKaveloForm::ruleBreaksClick() { SetToggle(atRuleBreaks); }

void TKaveloForm::colourBlindClick() { SetToggle(atColourBlind); }

void TKaveloForm::highlightLinesClick() { SetToggle(atHighlightLines); }

void TKaveloForm::remainingClick()
{
    SetToggle(atRemaining);
    FitCells();
}
