// "Spielhilfen" and the aids of "Ansicht": the check, the hint, a new empty puzzle, givens from
// typed cells, marks of broken rules, the counts still missing, and the time to solve.
#include "gui/playingaids.h"
#include "gui/finishwave.h"
#include "gui/gui.h"
#include "gui/services.h"
#include "ui_gui.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const NoMistakeText = "Bisher kein Fehler";
const char* const OneMistakeText = "1 Feld ist falsch";
const char* const MistakesText = "%1 Felder sind falsch";
const char* const NotUniqueText = "Die Vorgaben legen keine eindeutige Lösung fest";
const char* const CompletableText = "; die Eingaben lassen sich noch zu einer Lösung ergänzen";
const char* const DeadEndText = "; die Eingaben lassen sich nicht mehr zu einer Lösung ergänzen";
const char* const RemainingTip = "Fehlende Nullen und Einsen: über den Spalten oben die Nullen, "
                                 "unten die Einsen; neben den Zeilen links die Nullen, rechts die "
                                 "Einsen";
const char* const PauseText = "Pause – F9 setzt das Spiel fort";
const char* const NewEmptyTitle = "Neues leeres Rätsel";
const char* const NewEmptyLabel = "Blockgröße:";
const char* const BlanksText = "Diese Zeichen kommen als Leerzeichen zurück: %1.";
const char* const CutText = "Das Rätsel fasst nur %1 der %2 Zeichen; der Text endet nach „%3“.";
const char* const HideAnywayText = "Trotzdem verstecken?";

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

QString HiddenTextQuestion(const QString& Text, int32_t Fit)
{
    const QList<uint> Characters = Text.toUcs4();
    QStringList Blanks;
    for (const uint C : Characters) {
        const QString One = QString::fromUcs4(reinterpret_cast<const char32_t*>(&C), 1);
        const std::string Byte = Utf8ToWindows1252(One.toStdString());
        const QString Quoted = QStringLiteral("„%1“").arg(One);
        if (!TKavelo::HidesAsItself(Byte.front()) && !Blanks.contains(Quoted))
            Blanks << Quoted;
    }
    QStringList Parts;
    if (!Blanks.isEmpty())
        Parts << ::Text(BlanksText).arg(Blanks.join(QStringLiteral(", ")));
    if (Fit < Characters.size()) {
        const QList<uint> Kept = Characters.mid(0, Fit);
        Parts << ::Text(CutText)
                     .arg(Fit)
                     .arg(Characters.size())
                     .arg(QString::fromUcs4(
                         reinterpret_cast<const char32_t*>(Kept.data()), Kept.size()));
    }
    if (Parts.isEmpty())
        return QString();
    return Parts.join(QLatin1Char(' ')) + QLatin1Char(' ') + ::Text(HideAnywayText);
}

// "Block 5: es fehlen 1 Null und 2 Einsen", "Block 5: es fehlt 1 Eins, eine Null zu viel",
// "Block 5 ist vollständig".
QString BlockRemainingText(const QString& Block, int32_t Zeros, int32_t Ones)
{
    if (Zeros == 0 && Ones == 0)
        return ::Text("%1 ist vollständig").arg(Block);
    const auto Name = [](int32_t Count, const char* One, const char* Many) {
        return ::Text(Count == 1 ? One : Many);
    };
    QStringList Lacking, Surplus;
    for (const auto& [Count, One, Many] :
        { std::tuple { Zeros, "Null", "Nullen" }, std::tuple { Ones, "Eins", "Einsen" } }) {
        if (Count > 0)
            Lacking << QStringLiteral("%1 %2").arg(Count).arg(Name(Count, One, Many));
        else if (Count < 0)
            Surplus << (Count == -1 ? ::Text("eine %1 zu viel").arg(::Text(One))
                                    : ::Text("%1 %2 zu viel").arg(-Count).arg(::Text(Many)));
    }
    QStringList Parts;
    if (!Lacking.isEmpty())
        Parts << ::Text(
            Lacking.size() == 1 && (Zeros == 1 || Ones == 1) ? "es fehlt %1" : "es fehlen %1")
                     .arg(Lacking.join(::Text(" und ")));
    Parts << Surplus;
    return Block + QStringLiteral(": ") + Parts.join(QStringLiteral(", "));
}

QString ElapsedText(int64_t Milliseconds)
{
    const int64_t Seconds = Milliseconds / 1000;
    const QString MinutesSeconds
        = QStringLiteral("%1:%2")
              .arg(Seconds / 60 % 60, Seconds >= 3600 ? 2 : 1, 10, QLatin1Char('0'))
              .arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    return Seconds >= 3600 ? QStringLiteral("%1:").arg(Seconds / 3600) + MinutesSeconds
                           : MinutesSeconds;
}

// ---- State shown beside the grid ------------------------------------------------------------

void TKaveloForm::SetUpAids()
{
    QStatusBar* Bar = FForm->StatusBar1;
    FAidMessage = new QLabel(this);
    FAidMessage->setObjectName(QStringLiteral("AidMessage"));
    FBlockRemaining = new QLabel(Bar);
    FBlockRemaining->setObjectName(QStringLiteral("BlockRemaining"));
    FClockPanel = new QLabel(Bar);
    FClockPanel->setObjectName(QStringLiteral("SolveClock"));
    // Hints can be long: their label runs under the whole grid and wraps; the status bar keeps
    // its panels. The clock and the block's counts sit at its right, before the display mode.
    FAidMessage->setWordWrap(true);
    FAidMessage->hide();
    auto* Main = qobject_cast<QBoxLayout*>(FForm->centralwidget->layout());
    const int At = Main->indexOf(FForm->StringGrid1);
    auto* Column = new QVBoxLayout;
    Main->removeWidget(FForm->StringGrid1);
    Column->addWidget(FForm->StringGrid1, 1);
    // A paused game hides the grid behind a word on how to go on.
    FPauseCover = new QLabel(Text(PauseText), this);
    FPauseCover->setObjectName(QStringLiteral("PauseCover"));
    FPauseCover->setAlignment(Qt::AlignCenter);
    FPauseCover->hide();
    Column->addWidget(FPauseCover, 1);
    Column->addWidget(FAidMessage);
    Main->insertLayout(At, Column, 1);
    Bar->addPermanentWidget(FBlockRemaining);
    Bar->addPermanentWidget(FClockPanel);
    // The counts beside the grid keep the window's font while the digits grow with the cells.
    for (QHeaderView* Header :
        { FForm->StringGrid1->horizontalHeader(), FForm->StringGrid1->verticalHeader() })
        Header->setFont(font());
    FBlockRemaining->hide();
    FClockPanel->hide();
    connect(
        FForm->StringGrid1, &QTableWidget::currentCellChanged, this, &TKaveloForm::ShowRemaining);
}

void TKaveloForm::ShowAidMessage(const QString& Text)
{
    FAidMessage->setText(Text);
    FAidMessage->setVisible(!Text.isEmpty());
}

std::vector<TGridCell> TKaveloForm::CheckMarks() const
{
    std::vector<TGridCell> Cells;
    for (const TCheckMark& Mark : FCheckMarks)
        Cells.push_back(Mark.Cell);
    return Cells;
}

void TKaveloForm::ForgetChangedMarks()
{
    std::erase_if(FCheckMarks, [this](const TCheckMark& Mark) {
        return CurrentPuzzle()->GetStep(Mark.Cell.X, Mark.Cell.Y) != Mark.Step;
    });
}

bool TKaveloForm::RuleBroken(int32_t X, int32_t Y) const
{
    const TKavelo& P = *CurrentPuzzle();
    const int32_t N = P.FBlockSize;
    const auto Over = [&P](const TCountTriple& Counts) {
        return Counts[tri0] > P.FHalf || Counts[tri1] > P.FHalf;
    };
    return Over(P.FColCounts[X]) || Over(P.FRowCounts[Y])
        || Over(P.FBlockCounts[(X / N) * N + Y / N]);
}

TCellLook TKaveloForm::ShownLook(int32_t X, int32_t Y) const
{
    TCellLook Look = CellLook(CurrentPuzzle(), X, Y, FDisplayMode, LineWidth());
    if (X >= CurrentPuzzle()->Side() || Y >= CurrentPuzzle()->Side())
        return Look;
    Look.RuleBroken = FShowRuleBreaks && RuleBroken(X, Y);
    Look.Finished = FFinishWave != nullptr && FFinishWave->Covers(X, Y, CurrentPuzzle()->Side());
    Look.Wrong
        = std::any_of(FCheckMarks.begin(), FCheckMarks.end(), [X, Y](const TCheckMark& Mark) {
              return Mark.Cell == TGridCell { X, Y };
          });
    return Look;
}

// Above each column the zeros over the ones it still lacks, beside each row both in a line.
void TKaveloForm::ShowRemaining()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    Grid->horizontalHeader()->setVisible(FShowRemaining);
    Grid->verticalHeader()->setVisible(FShowRemaining);
    FBlockRemaining->setVisible(FShowRemaining);
    if (!FShowRemaining)
        return;
    const TKavelo& P = *CurrentPuzzle();
    const auto Lacking = [&P](const TCountTriple& Counts, trilean Value) {
        return QString::number(P.FHalf - Counts[Value]);
    };
    const int32_t Side = std::min(P.Side(), Grid->columnCount());
    QStringList Columns, Rows;
    for (int32_t i = 0; i < Side; ++i) {
        Columns << Lacking(P.FColCounts[i], tri0) + QLatin1Char('\n')
                + Lacking(P.FColCounts[i], tri1);
        Rows << Lacking(P.FRowCounts[i], tri0) + QLatin1Char(' ') + Lacking(P.FRowCounts[i], tri1);
    }
    Grid->setHorizontalHeaderLabels(Columns);
    Grid->setVerticalHeaderLabels(Rows);
    for (QHeaderView* Header : { Grid->horizontalHeader(), Grid->verticalHeader() })
        Header->setToolTip(Text(RemainingTip));
    const int32_t X = std::max(0, Grid->currentColumn()), Y = std::max(0, Grid->currentRow());
    if (X >= P.Side() || Y >= P.Side())
        return;
    const TUnit Block { ukBlock, (X / P.FBlockSize) * P.FBlockSize + Y / P.FBlockSize };
    const TCountTriple& Counts = P.FBlockCounts[size_t(Block.Index)];
    FBlockRemaining->setText(BlockRemainingText(
        QString::fromStdString(P.UnitName(Block)), P.FHalf - Counts[tri0], P.FHalf - Counts[tri1]));
}

void TKaveloForm::UpdateAids()
{
    ShowRemaining();
    FForm->StringGrid1->viewport()->update();
}

// ---- "Spielhilfen" --------------------------------------------------------------------------

void TKaveloForm::checkEntriesClick()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const TEntryCheck Check
        = Long("checkEntries", [&](TProgress& Progress) { return Work->CheckEntries(&Progress); });
    for (const TGridCell& Cell : Check.Wrong)
        FCheckMarks.push_back({ Cell, CurrentPuzzle()->GetStep(Cell.X, Cell.Y) });
    UpdateAids();
    if (!Check.UniqueSolution)
        ShowAidMessage(
            Text(NotUniqueText) + Text(Check.Completable ? CompletableText : DeadEndText));
    else if (Check.Wrong.empty())
        ShowAidMessage(Text(NoMistakeText));
    else if (Check.Wrong.size() == 1)
        ShowAidMessage(Text(OneMistakeText));
    else
        ShowAidMessage(Text(MistakesText).arg(Check.Wrong.size()));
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
    StartGame(std::nullopt);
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
    StartGame(gkOwn); // the puzzle copied from paper is there: its game begins
    ShowEntry(-1);
}

void TKaveloForm::ruleBreaksClick()
{
    FShowRuleBreaks = findChild<QAction*>(QStringLiteral("showRuleBreaks"))->isChecked();
    SaveSettings();
    UpdateAids();
}

void TKaveloForm::remainingClick()
{
    FShowRemaining = findChild<QAction*>(QStringLiteral("showRemaining"))->isChecked();
    SaveSettings();
    UpdateAids();
    FitCells();
}
