#include "gui/gui.h"

#include "createparams/createparams.h"
#include "gui/celllook.h"
#include "gui/services.h"
#include "ui_gui.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::array<const char*, 3> ValueTexts = { "", "0", "1" }; // indexed by trilean

const char* const StartName = "Kavelo";
const char* const GivensName = "Ausgang";
const char* const SolutionName = "%1. Lösung";
const char* const OpenTitle = "Vorhandene Datei öffnen";
const char* const SaveTitle = "Datei sichern als";
const char* const HideCaption = "Kaveloverschlüsselung";
const char* const HidePrompt = "Bitte geben Sie den zu versteckenden Text ein:";
const char* const UnsolvableText = "Das Rätsel ist unlösbar";
const char* const NoStepsText = "Keine gefüllten Felder: es gibt keine Einzelschritte zu zeigen";
const char* const BadSizeText = "Ungültige Größe \"%1\": möglich sind 2, 4 und 6";
const char* const ScorePrefix = "Schierigkeit: ";
const char* const EmptyLabel = "leere Felder";
constexpr std::array<int, 3> StatusPanelWidths = { 30, 100, 100 };

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

std::string FileNameBytes(const QString& FileName) { return FileName.toUtf8().toStdString(); }

class TBusyCursor {
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

struct TCell {
    int32_t X;
    int32_t Y;
};

// The filled cell with the smallest step above Last; of equal steps the first with X outer and
// Y inner.
std::optional<TCell> NextStep(const TKavelo& Puzzle, int32_t Last)
{
    std::optional<TCell> Next;
    for (int32_t X = 0; X < Puzzle.Side(); ++X)
        for (int32_t Y = 0; Y < Puzzle.Side(); ++Y) {
            const int32_t Step = Puzzle.GetStep(X, Y);
            if (Puzzle.GetCell(X, Y) != triUnset && Step > Last
                && (!Next || Step < Puzzle.GetStep(Next->X, Next->Y)))
                Next = TCell { X, Y };
        }
    return Next;
}

}

TKaveloForm::TKaveloForm(TGuiServices& Services, QWidget* Parent)
    : QMainWindow(Parent)
    , FServices(Services)
    , FForm(std::make_unique<Ui::TKaveloForm>())
{
    FForm->setupUi(this);
    SetUpComponents();
    FormCreate();
    FCreateParams = new TCreateParamsDialog(this);
}

TKaveloForm::~TKaveloForm() { FormDestroy(); }

// What the form description cannot say: the parts made in code, and every handler.
void TKaveloForm::SetUpComponents()
{
    if (const QScreen* Screen = screen())
        move(Screen->availableGeometry().center() - rect().center());

    for (const TDisplayModeInfo& Mode : DisplayModes)
        FForm->ComboBox1->addItem(Text(Mode.Label));
    FForm->ComboBox1->setCurrentIndex(dmDigits);
    for (size_t i = 0; i < FStatusPanels.size(); ++i) {
        FStatusPanels[i] = new QLabel(FForm->StatusBar1);
        FStatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FStatusPanels[i]->setMinimumWidth(StatusPanelWidths[i]);
        FForm->StatusBar1->addWidget(FStatusPanels[i]);
    }
    FStatusPanels[0]->setText(QStringLiteral("256")); // the empty start-up grid
    FStatusPanels[1]->setText(Text(EmptyLabel));

    FForm->StringGrid1->setItemDelegate(new TGridDelegate(
        [this](int32_t X, int32_t Y) {
            const auto Mode = static_cast<TDisplayMode>(FForm->ComboBox1->currentIndex());
            return CellLook(FCurrentPuzzle, X, Y, Mode);
        },
        FForm->StringGrid1));
    FForm->StringGrid1->setFocus();

    // One key can run one action only: Ctrl+S belongs to "speichern...", and the replay merely
    // shows it, as text after the tab, which the menu draws in its shortcut column.
    FForm->showSteps->setText(FForm->showSteps->text() + QLatin1Char('\t')
        + FForm->saveKavelo->shortcut().toString(QKeySequence::NativeText));

    const std::array<std::pair<QAction*, void (TKaveloForm::*)()>, 12> Commands = { {
        { FForm->createKavelo, &TKaveloForm::createKaveloClick },
        { FForm->MenuItem4, &TKaveloForm::MenuItem4Click },
        { FForm->loadkavelo, &TKaveloForm::loadkaveloClick },
        { FForm->saveKavelo, &TKaveloForm::saveKaveloClick },
        { FForm->saveAll, &TKaveloForm::saveAllClick },
        { FForm->MenuItem3, &TKaveloForm::MenuItem3Click },
        { FForm->singleSolve, &TKaveloForm::singleSolveClick },
        { FForm->allSolve, &TKaveloForm::allSolveClick },
        { FForm->logicSolve, &TKaveloForm::logicSolveClick },
        { FForm->minizeKavelo, &TKaveloForm::minizeKaveloClick },
        { FForm->showSteps, &TKaveloForm::showStepsClick },
        { FForm->MenuItem5, &TKaveloForm::MenuItem5Click },
    } };
    for (const auto& [Action, Handler] : Commands)
        connect(Action, &QAction::triggered, this,
            [this, Handler = Handler] { RunCommand([this, Handler] { (this->*Handler)(); }); });
    connect(FForm->kaveloList, &QListWidget::currentRowChanged, this,
        [this] { RunCommand([this] { kaveloListSelectionChange(!FListUpdating); }); });
    connect(FForm->ComboBox1, &QComboBox::activated, this, &TKaveloForm::ComboBox1Select);
    connect(FForm->StringGrid1, &TKaveloGrid::EditingDone, this,
        [this] { RunCommand([this] { StringGrid1EditingDone(); }); });
}

void TKaveloForm::FormCreate()
{
    ListAlone(TKavelo::Create(4));
    // The selector sits at the right end of the status bar, always in reach; it keeps its full
    // width, and the size grip gives up its room for it.
    FForm->StatusBar1->addPermanentWidget(FForm->ComboBox1);
    FForm->ComboBox1->setMinimumWidth(FForm->ComboBox1->sizeHint().width());
    FForm->StatusBar1->setSizeGripEnabled(false);
}

void TKaveloForm::FormDestroy()
{
    // The components outlive the fields; none of their last signals may reach a handler.
    for (const QObject* Sender : std::initializer_list<const QObject*> {
             FForm->kaveloList, FForm->ComboBox1, FForm->StringGrid1 })
        disconnect(Sender, nullptr, this, nullptr);
    FCurrentPuzzle = nullptr;
    FEntries.clear();
}

void TKaveloForm::RunCommand(const std::function<void()>& Command)
{
    FForm->StringGrid1->FinishEditing();
    const TBusyCursor Busy;
    try {
        Command();
    } catch (const std::exception& Error) {
        FServices.ShowError(this, QString::fromUtf8(Error.what()));
    }
}

// ---- Window operations ----------------------------------------------------------------------

void TKaveloForm::ShowEntry(int32_t Index)
{
    if (Index != -1) {
        FCurrentIndex = Index;
        FCurrentPuzzle = FEntries[Index].get();
    }
    const TKavelo& Puzzle = *FCurrentPuzzle;
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int32_t Side = Puzzle.Side();
    if (Grid->columnCount() != Side) {
        Grid->setColumnCount(Side);
        Grid->setRowCount(Side);
    }
    int32_t Empty = 0;
    for (int32_t X = 0; X < Side; ++X)
        for (int32_t Y = 0; Y < Side; ++Y) {
            const trilean Value = Puzzle.GetCell(X, Y);
            Empty += Value == triUnset;
            if (QTableWidgetItem* Item = Grid->item(Y, X))
                Item->setText(Text(ValueTexts[Value]));
            else
                Grid->setItem(Y, X, new QTableWidgetItem(Text(ValueTexts[Value])));
        }
    FStatusPanels[0]->setText(QString::number(Empty));
    FStatusPanels[2]->setText(
        Empty != 0 ? QString() : Text(ScorePrefix) + QString::number(Puzzle.DifficultyScore()));
    FForm->Panel2->setVisible(FEntries.size() > 1);
}

void TKaveloForm::ResetList() { ListAlone(std::move(FEntries[FCurrentIndex])); }

void TKaveloForm::ListAlone(std::unique_ptr<TKavelo> Puzzle)
{
    std::vector<TEntry> Entries;
    Entries.push_back({ Text(StartName), std::move(Puzzle) });
    ReplaceEntries(std::move(Entries));
    // Hidden at once: a command may fail before ShowEntry sets the panel again.
    FForm->Panel2->hide();
}

void TKaveloForm::ReplaceEntries(std::vector<TEntry> Entries)
{
    const QScopedValueRollback Updating(FListUpdating, true);
    FForm->kaveloList->clear();
    FEntries.clear();
    for (TEntry& Entry : Entries) {
        FForm->kaveloList->addItem(Entry.Name);
        FEntries.push_back(std::move(Entry.Puzzle));
    }
    FCurrentIndex = 0;
    FCurrentPuzzle = FEntries.front().get();
}

QString TKaveloForm::CellText(int32_t X, int32_t Y) const
{
    const QTableWidgetItem* Item = FForm->StringGrid1->item(Y, X);
    return Item != nullptr ? Item->text() : QString();
}

void TKaveloForm::ShowStatus(TSolveStatus Status)
{
    FServices.ShowMessage(this, Text(SolveStatusNames[Status].Message));
}

void TKaveloForm::LoadPuzzle(const QString& FileName)
{
    ResetList();
    FCurrentPuzzle->LoadFromFile(FileNameBytes(FileName));
    ShowEntry(-1);
}

// ---- "Verwaltung" ---------------------------------------------------------------------------

void TKaveloForm::createKaveloClick()
{
    if (!FServices.RunModal(*FCreateParams))
        return;
    const std::optional<int32_t> N = FCreateParams->BlockSize();
    if (!N)
        throw EKaveloError(Text(BadSizeText).arg(FCreateParams->SizeText()).toStdString());
    ListAlone(TKavelo::Create(*N));
    TKavelo& Puzzle = *FCurrentPuzzle;
    const TPositionsArray Groups = FCreateParams->SymmetryGroups(Puzzle);
    const TGenerateSettings Settings { DefaultSnapshotPath(std::getenv("KAVELO_SNAPSHOT"),
                                           std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
        FGenerateSeed };
    Puzzle.Generate(FCreateParams->Difficulty(), Groups, Settings);
    ShowEntry(-1);
}

void TKaveloForm::MenuItem4Click()
{
    const std::optional<QString> Hidden
        = FServices.QueryText(this, Text(HideCaption), Text(HidePrompt));
    if (!Hidden)
        return;
    ResetList();
    FCurrentPuzzle->HideText(Utf8ToWindows1252(Hidden->toStdString()));
    ShowEntry(-1);
}

void TKaveloForm::loadkaveloClick()
{
    if (const std::optional<QString> FileName = FServices.OpenFileName(this, Text(OpenTitle)))
        LoadPuzzle(*FileName);
}

void TKaveloForm::saveKaveloClick()
{
    if (const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle)))
        FCurrentPuzzle->SaveToFile(FileNameBytes(*FileName));
}

void TKaveloForm::saveAllClick()
{
    const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle));
    if (!FileName)
        return;
    // One file per entry, named by the chosen path with the entry's name appended.
    for (int32_t i = 0; i < EntryCount(); ++i)
        FEntries[i]->SaveToFile(FileNameBytes(*FileName + FForm->kaveloList->item(i)->text()));
}

void TKaveloForm::MenuItem3Click()
{
    FServices.SetClipboardText(QString::fromStdString(FCurrentPuzzle->ToText()));
}

// ---- "Algorithmen" --------------------------------------------------------------------------

void TKaveloForm::singleSolveClick()
{
    ResetList();
    FCurrentPuzzle->Solve(false, false);
    ShowEntry(-1);
    ShowStatus(FCurrentPuzzle->CheckStatus());
}

void TKaveloForm::allSolveClick()
{
    ResetList();
    TSolveResult Result = FCurrentPuzzle->Solve(true, true);
    if (!Result.Solved) {
        FServices.ShowMessage(this, Text(UnsolvableText));
        return;
    }
    std::vector<TEntry> Entries;
    for (size_t i = 0; i < Result.Solutions->size(); ++i)
        Entries.push_back({ Text(SolutionName).arg(i + 1), std::move((*Result.Solutions)[i]) });
    ReplaceEntries(std::move(Entries));
    ShowEntry(0);
    ShowStatus(ssSolved);
}

void TKaveloForm::logicSolveClick()
{
    ResetList();
    FCurrentPuzzle->SolveLogically();
    ShowEntry(0);
    ShowStatus(FCurrentPuzzle->CheckStatus());
}

void TKaveloForm::minizeKaveloClick()
{
    ResetList();
    FCurrentPuzzle->Minimize();
    ShowEntry(-1);
}

void TKaveloForm::showStepsClick()
{
    ResetList();
    const TKavelo& Shown = *FCurrentPuzzle;
    std::vector<TEntry> Entries;
    std::unique_ptr<TKavelo> Snapshot = TKavelo::Create(Shown.FBlockSize);
    const auto Keep = [&Entries, &Snapshot](const QString& Name) {
        std::unique_ptr<TKavelo> Next = Snapshot->Clone();
        Entries.push_back({ Name, std::move(Snapshot) });
        Snapshot = std::move(Next);
    };
    int32_t Last = -1;

    // The givens come first, but only when the last redisplay counted no empty cell.
    if (FStatusPanels[0]->text() == QLatin1String("0")) {
        for (int32_t X = 0; X < Shown.Side(); ++X)
            for (int32_t Y = 0; Y < Shown.Side(); ++Y)
                if (Shown.GetCell(X, Y) != triUnset && Shown.GetMethod(X, Y) == smFixed) {
                    Snapshot->CopyCellFrom(X, Y, Shown);
                    Last = std::max(Last, Shown.GetStep(X, Y));
                }
        Keep(Text(GivensName));
    }

    // Then one snapshot per later cell, in the order the cells were set.
    while (const std::optional<TCell> Cell = NextStep(Shown, Last)) {
        Last = Shown.GetStep(Cell->X, Cell->Y);
        Snapshot->CopyCellFrom(Cell->X, Cell->Y, Shown);
        Keep(QString::number(Last));
    }

    // An empty grid gives nothing to replay; the shown puzzle stays the one entry.
    if (Entries.empty()) {
        ShowEntry(0);
        FServices.ShowMessage(this, Text(NoStepsText));
        return;
    }
    ReplaceEntries(std::move(Entries));
    ShowEntry(0);
}

void TKaveloForm::MenuItem5Click()
{
    // The text comes back as lower-case letters, marks and spaces: ASCII, so Latin-1 reads it.
    FServices.ShowMessage(this, QString::fromLatin1(FCurrentPuzzle->RevealText()));
}

// ---- Components -----------------------------------------------------------------------------

void TKaveloForm::kaveloListSelectionChange(bool User)
{
    if (User)
        ShowEntry(FForm->kaveloList->currentRow());
}

void TKaveloForm::ComboBox1Select() { FForm->StringGrid1->viewport()->update(); }

// The whole grid is compared with the puzzle: a text that reads as -1, 0 or 1 (a text that is no
// number counts as -1) and differs from the cell sets it to empty, 0 or 1, by the user.
void TKaveloForm::StringGrid1EditingDone()
{
    TKavelo& Puzzle = *FCurrentPuzzle;
    const TKaveloGrid* Grid = FForm->StringGrid1;
    const int32_t Columns = std::min(Grid->columnCount(), Puzzle.Side());
    const int32_t Rows = std::min(Grid->rowCount(), Puzzle.Side());
    for (int32_t X = 0; X < Columns; ++X)
        for (int32_t Y = 0; Y < Rows; ++Y) {
            bool IsNumber = false;
            int T = CellText(X, Y).toInt(&IsNumber);
            if (!IsNumber)
                T = -1;
            if (T + 1 == Puzzle.GetCell(X, Y) || T < -1 || T > 1)
                continue;
            Puzzle.SetUserCell(X, Y, static_cast<trilean>(T + 1));
        }
}
