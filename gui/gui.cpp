#include "gui/gui.h"

#include "createparams/createparams.h"
#include "gui/gamefile.h"
#include "gui/helpdialog.h"
#include "gui/helptexts.h"
#include "gui/playingaids.h"
#include "gui/services.h"
#include "gui/settings.h"
#include "ui_gui.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr int32_t StartBlockSize = 4;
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
const char* const SolvedText = "Gelöst";
const char* const EmptyLabel = "leere Felder";
const char* const TypingStep = "Eingabe";
const char* const ClipboardSource = "Zwischenablage";
const char* const MissingRecentText = "Die Datei \"%1\" gibt es nicht mehr; sie wurde aus der "
                                      "Liste der zuletzt geöffneten Dateien entfernt";
const char* const SaveQuestion
    = "Das Rätsel oder die Liste wurde geändert und nicht gespeichert. Änderungen speichern?";
const char* const AboutText = "Kavelo %1\n\nKavelo-Rätsel erzeugen, lösen und Texte darin "
                              "verstecken.\n\nLizenz: GNU General Public License, Version 3 "
                              "oder neuer (GPL-3.0-or-later)\nQt %2";

// The widest texts each panel must show: the empty count of a 36 x 36 grid, a five-digit score,
// the name of a solution beyond the list's limit.
constexpr std::array<int, 3> StatusPanelWidths = { 30, 100, 100 };
constexpr std::array<const char*, 3> StatusPanelSamples
    = { "1296", "leere Felder", "Schierigkeit: 99999" };
const char* const ListSample = "10003. Lösung";

// A zoom step scales the cells by a quarter.
constexpr double ZoomFactor = 1.25;
constexpr int MostZoomSteps = 8;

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

int EmptyCells(const TKavelo& Puzzle)
{
    return static_cast<int>(std::count(Puzzle.FCells.begin(), Puzzle.FCells.end(), triUnset));
}

// Cells set by the player, or by nobody: a full grid with them has no difficulty score.
bool HasTypedCells(const TKavelo& Puzzle)
{
    return std::any_of(Puzzle.FMethods.begin(), Puzzle.FMethods.end(),
        [](TSolutionMethod M) { return M == smUser || M == smUnknown; });
}

}

TKaveloForm::TKaveloForm(TGuiServices& Services, QWidget* Parent)
    : QMainWindow(Parent)
    , FServices(Services)
    , FForm(std::make_unique<Ui::TKaveloForm>())
    , FSession(new TPuzzleSession(TKavelo::Create(StartBlockSize), this))
{
    FForm->setupUi(this);
    FCreateParams = new TCreateParamsDialog(this);
    SetUpComponents();
    FormCreate();
    RestoreSettings();
    FGameFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

TKaveloForm::~TKaveloForm() { FormDestroy(); }

// What the form description cannot say: the parts made in code, and every handler.
void TKaveloForm::SetUpComponents()
{
    if (const QScreen* Screen = screen())
        move(Screen->availableGeometry().center() - rect().center());

    for (const TDisplayModeInfo& Mode : DisplayModes)
        FForm->ComboBox1->addItem(Text(Mode.Label));
    FForm->ComboBox1->setCurrentIndex(FDisplayMode);
    for (size_t i = 0; i < FStatusPanels.size(); ++i) {
        FStatusPanels[i] = new QLabel(FForm->StatusBar1);
        FStatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FForm->StatusBar1->addWidget(FStatusPanels[i]);
    }
    FStatusPanels[1]->setText(Text(EmptyLabel));

    FForm->StringGrid1->setItemDelegate(new TGridDelegate(
        [this](int32_t X, int32_t Y) { return ShownLook(X, Y); }, FForm->StringGrid1));
    FForm->StringGrid1->setFocus();
    setAcceptDrops(true);

    BuildMenus();
    SetUpAids();
    SetUpPlaying();
    SetUpGame();
    connect(FSession, &TPuzzleSession::ListChanged, this, &TKaveloForm::FillListBox);
    connect(FForm->kaveloList, &QListWidget::currentRowChanged, this,
        [this] { RunCommand([this] { kaveloListSelectionChange(!FListUpdating); }); });
    connect(FForm->ComboBox1, &QComboBox::activated, this, &TKaveloForm::ComboBox1Select);
    connect(FForm->StringGrid1, &TKaveloGrid::EditingDone, this,
        [this] { RunCommand([this] { StringGrid1EditingDone(); }); });
    connect(FForm->StringGrid1, &TKaveloGrid::Resized, this, &TKaveloForm::FitCells);
}

void TKaveloForm::FormCreate()
{
    FillListBox();
    // The start shows the empty grid without a redisplay; its size and count are the puzzle's.
    const int32_t Side = CurrentPuzzle()->Side();
    FForm->StringGrid1->setColumnCount(Side);
    FForm->StringGrid1->setRowCount(Side);
    FShownEmpty = EmptyCells(*CurrentPuzzle());
    FStatusPanels[0]->setText(QString::number(FShownEmpty));
    // The selector sits at the right end of the status bar, always in reach; it keeps its full
    // width, and the size grip gives up its room for it.
    FForm->StatusBar1->addPermanentWidget(FForm->ComboBox1);
    FForm->ComboBox1->setMinimumWidth(FForm->ComboBox1->sizeHint().width());
    FForm->StatusBar1->setSizeGripEnabled(false);
    FitWidths();
}

void TKaveloForm::FormDestroy()
{
    // The components outlive the fields; none of their last signals may reach a handler.
    for (const QObject* Sender : std::initializer_list<const QObject*> {
             FForm->kaveloList, FForm->ComboBox1, FForm->StringGrid1 })
        disconnect(Sender, nullptr, this, nullptr);
}

// Every text the window shows keeps its room whatever the font: the form's widths are
// minimums, widened where the text needs more.
void TKaveloForm::FitWidths()
{
    for (size_t i = 0; i < FStatusPanels.size(); ++i) {
        QLabel* Panel = FStatusPanels[i];
        const int Needed = Panel->fontMetrics().horizontalAdvance(Text(StatusPanelSamples[i]))
            + Panel->contentsMargins().left() + Panel->contentsMargins().right();
        Panel->setMinimumWidth(std::max(StatusPanelWidths[i], Needed));
    }
    // The list shows its longest name beside a scroll bar; the panel keeps its margins.
    const QListWidget* List = FForm->kaveloList;
    const QMargins Margins = FForm->Panel2->layout()->contentsMargins();
    constexpr int ItemPadding = 8; // the style's room around an item's text
    const int Needed = List->fontMetrics().horizontalAdvance(Text(ListSample)) + ItemPadding
        + 2 * List->frameWidth() + List->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
        + Margins.left() + Margins.right();
    FForm->Panel2->setFixedWidth(std::max(FForm->Panel2->minimumWidth(), Needed));
}

QAction* TKaveloForm::Action(const char* Name) const
{
    return findChild<QAction*>(QLatin1String(Name));
}

// The caption as the menu shows it, without its mnemonic and the keys after the tab.
QString TKaveloForm::ActionText(const char* Name) const
{
    const QAction* Item = Action(Name);
    return Item != nullptr ? Item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                           : QString();
}

void TKaveloForm::RunCommand(const std::function<void()>& Command)
{
    if (Working())
        return;
    FForm->StringGrid1->FinishEditing();
    {
        const TBusyCursor Busy;
        try {
            Command();
        } catch (const ECancelled&) {
            // The user stopped it: nothing changed, and nothing is said.
        } catch (const std::exception& Error) {
            FServices.ShowError(this, QString::fromUtf8(Error.what()));
        }
    }
    if (FCloseWhenIdle) {
        FCloseWhenIdle = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TKaveloForm::closeEvent(QCloseEvent* Event)
{
    // Work that runs stops first; the window closes once its command has ended.
    if (Working()) {
        FCloseWhenIdle = true;
        FLongWork.Cancel();
        Event->ignore();
        return;
    }
    FForm->StringGrid1->FinishEditing();
    if (!MayClose()) {
        Event->ignore();
        return;
    }
    RunCommand([this] { KeepLastGame(); });
    SaveSettings();
    Event->accept();
}

// "Speichern" closes only once the puzzle is saved; a cancelled or failed save keeps it open.
bool TKaveloForm::MayClose()
{
    if (!Modified())
        return true;
    switch (FServices.AskToSave(this, Text(SaveQuestion))) {
    case TSaveChoice::Save:
        RunCommand([this] { saveKaveloClick(); });
        return !Modified();
    case TSaveChoice::Discard:
        return true;
    case TSaveChoice::Cancel:
        break;
    }
    return false;
}

// Minimized, the game is not being played.
void TKaveloForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange) {
        FClock.Hold(TGameClock::hMinimized, isMinimized());
        ShowClock();
    }
}

void TKaveloForm::dragEnterEvent(QDragEnterEvent* Event)
{
    const QList<QUrl> Urls = Event->mimeData()->urls();
    if (!Working() && !Urls.isEmpty() && Urls.first().isLocalFile())
        Event->acceptProposedAction();
}

void TKaveloForm::dropEvent(QDropEvent* Event)
{
    const QString FileName = Event->mimeData()->urls().first().toLocalFile();
    Event->acceptProposedAction();
    RunCommand([this, FileName] { LoadPuzzle(FileName); });
}

void TKaveloForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    FitCells();
}

// ---- Window operations ----------------------------------------------------------------------

void TKaveloForm::ShowEntry(int32_t Index)
{
    if (Index != -1)
        FSession->Show(Index);
    const TKavelo& Puzzle = *CurrentPuzzle();
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int32_t Side = Puzzle.Side();
    if (Grid->columnCount() != Side) {
        Grid->setColumnCount(Side);
        Grid->setRowCount(Side);
        FitCells();
    }
    int32_t Empty = 0;
    for (int32_t X = 0; X < Side; ++X)
        for (int32_t Y = 0; Y < Side; ++Y) {
            const trilean Value = Puzzle.GetCell(X, Y);
            Empty += Value == triUnset;
            if (QTableWidgetItem* Item = Grid->item(Y, X))
                Item->setText(ValueText(Value));
            else
                Grid->setItem(Y, X, new QTableWidgetItem(ValueText(Value)));
        }
    FShownEmpty = Empty;
    FStatusPanels[0]->setText(QString::number(Empty));
    FStatusPanels[2]->setText(Empty != 0 ? QString() : ScoreText(Puzzle));
    FForm->Panel2->setVisible(EntryCount() > 1);
    UpdateAids();
}

// A grid the user completed by typing has no score; it is solved, and the panel says so. Any
// other full grid shows its score, or the score's error.
QString TKaveloForm::ScoreText(const TKavelo& Puzzle) const
{
    if (HasTypedCells(Puzzle) && Puzzle.CheckStatus() == ssSolved)
        return Text(SolvedText);
    return Text(ScorePrefix) + QString::number(Puzzle.DifficultyScore());
}

// As the redisplay counts, after a change in the grid; a full grid that the player has filled
// wrongly has no score until it is mended, and no error either.
void TKaveloForm::ShowCounts()
{
    const TKavelo& Puzzle = *CurrentPuzzle();
    FShownEmpty = EmptyCells(Puzzle);
    FStatusPanels[0]->setText(QString::number(FShownEmpty));
    const bool Scored
        = FShownEmpty == 0 && (!HasTypedCells(Puzzle) || Puzzle.CheckStatus() == ssSolved);
    FStatusPanels[2]->setText(Scored ? ScoreText(Puzzle) : QString());
}

void TKaveloForm::ResetList() { FSession->ResetList(); }

void TKaveloForm::FillListBox()
{
    const QScopedValueRollback Updating(FListUpdating, true);
    FForm->kaveloList->clear();
    for (int32_t i = 0; i < EntryCount(); ++i)
        FForm->kaveloList->addItem(EntryName(i));
    if (EntryCount() == 1)
        FForm->Panel2->hide();
}

// After undo and redo: the list's selection follows the shown entry.
void TKaveloForm::SelectShownEntry()
{
    const QScopedValueRollback Updating(FListUpdating, true);
    FForm->kaveloList->setCurrentRow(EntryCount() > 1 ? CurrentIndex() : -1);
}

// The whole grid is compared with the puzzle: a text that reads as -1, 0 or 1 (a text that is no
// number counts as -1) and differs from the cell sets it to empty, 0 or 1, by the user.
TKaveloForm::TTaken TKaveloForm::TakeGridTexts(const QString& Step)
{
    TTaken Taken;
    Taken.Changed = FSession->EditShown(Step, [this, &Taken](TKavelo& Puzzle) {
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
                if (Protected(X, Y)) {
                    if (QTableWidgetItem* Item = Grid->item(Y, X))
                        Item->setText(ValueText(Puzzle.GetCell(X, Y)));
                    Taken.Refused = true;
                    continue;
                }
                Puzzle.SetUserCell(X, Y, static_cast<trilean>(T + 1));
            }
    });
    return Taken;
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

// ---- Files and settings ---------------------------------------------------------------------

// The file is read into a copy first, so that a broken one changes nothing; a file with fewer
// cells than the grid leaves the others as they were, as loading into the shown puzzle would.
void TKaveloForm::LoadPuzzle(const QString& FileName)
{
    std::unique_ptr<TKavelo> Loaded = CurrentPuzzle()->Clone();
    Loaded->LoadFromFile(FileNameBytes(FileName));
    FSession->ListAlone(ActionText("loadkavelo"), std::move(Loaded));
    FSession->MarkSaved();
    StartGame(gkOwn);
    RememberFile(FileName);
    ShowEntry(-1);
}

void TKaveloForm::RememberFile(const QString& FileName)
{
    FRecentFiles = WithRecentFile(FRecentFiles, QFileInfo(FileName).absoluteFilePath());
    SaveSettings();
    FillRecentMenu();
}

void TKaveloForm::FillRecentMenu()
{
    FRecentMenu->clear();
    for (qsizetype i = 0; i < FRecentFiles.size(); ++i) {
        const QString FileName = FRecentFiles[i];
        QAction* Item = FRecentMenu->addAction(QDir::toNativeSeparators(FileName));
        Item->setObjectName(QStringLiteral("recentFile%1").arg(i));
        connect(Item, &QAction::triggered, this,
            [this, FileName] { RunCommand([this, FileName] { OpenRecent(FileName); }); });
    }
    FRecentMenu->setEnabled(!FRecentFiles.isEmpty());
}

void TKaveloForm::OpenRecent(const QString& FileName)
{
    if (QFileInfo::exists(FileName)) {
        LoadPuzzle(FileName);
        return;
    }
    FRecentFiles.removeAll(FileName);
    SaveSettings();
    FillRecentMenu();
    FServices.ShowMessage(this, Text(MissingRecentText).arg(QDir::toNativeSeparators(FileName)));
}

void TKaveloForm::RestoreSettings()
{
    const QSettings Settings;
    if (const QByteArray Geometry = Settings.value(SettingsKeys::Geometry).toByteArray();
        !Geometry.isEmpty())
        restoreGeometry(Geometry);
    const int Mode = Settings.value(SettingsKeys::DisplayMode, int(dmDigits)).toInt();
    if (Mode >= 0 && Mode < int(DisplayModes.size())) {
        FDisplayMode = static_cast<TDisplayMode>(Mode);
        FForm->ComboBox1->setCurrentIndex(Mode);
    }
    FRecentFiles = WithRecentFiles(Settings.value(SettingsKeys::RecentFiles).toStringList());
    FillRecentMenu();
    FCreateParams->RestoreSettings(Settings);
    FShowRuleBreaks = Settings.value(SettingsKeys::RuleBreaks, true).toBool();
    FShowRemaining = Settings.value(SettingsKeys::Remaining, false).toBool();
    FProtectGivens = Settings.value(SettingsKeys::ProtectGivens, false).toBool();
    FClickPlay = Settings.value(SettingsKeys::ClickPlay, false).toBool();
    FAdvance = Settings.value(SettingsKeys::Advance, false).toBool();
    for (const auto& [Name, On] : { std::pair { "showRuleBreaks", FShowRuleBreaks },
             { "showRemaining", FShowRemaining }, { "protectGivens", FProtectGivens },
             { "clickPlay", FClickPlay }, { "advanceAfterDigit", FAdvance } })
        Action(Name)->setChecked(On);
    FForm->StringGrid1->SetClickPlay(FClickPlay);
    if (!Settings.contains(SettingsKeys::Geometry))
        FitFirstSize();
    UpdateAids();
}

void TKaveloForm::SaveSettings() const
{
    QSettings Settings;
    Settings.setValue(SettingsKeys::Geometry, saveGeometry());
    Settings.setValue(SettingsKeys::DisplayMode, int(FDisplayMode));
    Settings.setValue(SettingsKeys::RecentFiles, FRecentFiles);
    FCreateParams->SaveSettings(Settings);
    Settings.setValue(SettingsKeys::RuleBreaks, FShowRuleBreaks);
    Settings.setValue(SettingsKeys::Remaining, FShowRemaining);
    Settings.setValue(SettingsKeys::ProtectGivens, FProtectGivens);
    Settings.setValue(SettingsKeys::ClickPlay, FClickPlay);
    Settings.setValue(SettingsKeys::Advance, FAdvance);
}

// The form's size suits two menus; the window grows until the menu bar shows every title
// (rather than hiding the last ones behind its extension), within the screen.
void TKaveloForm::FitFirstSize()
{
    const QScreen* Screen = screen();
    const QRect Room = Screen != nullptr ? Screen->availableGeometry() : QRect();
    const int Wanted = std::max(width(), FForm->MainMenu1->sizeHint().width());
    resize(Room.isValid() ? std::min(Wanted, Room.width()) : Wanted,
        Room.isValid() ? std::min(height(), Room.height()) : height());
    if (Room.isValid())
        move(Room.center() - rect().center());
}

// ---- The grid's size ------------------------------------------------------------------------

int TKaveloForm::CellSize() const
{
    const TKaveloGrid* Grid = FForm->StringGrid1;
    const int Side = std::max(1, Grid->columnCount());
    // The counts beside the grid, when shown, take their room from the cells'.
    QRect Room = Grid->contentsRect();
    Room.adjust(Grid->verticalHeader()->isVisible() ? Grid->verticalHeader()->width() : 0,
        Grid->horizontalHeader()->isVisible() ? Grid->horizontalHeader()->height() : 0, 0, 0);
    const int Fit = std::max(DefaultCellSize, std::min(Room.width(), Room.height()) / Side);
    const auto Zoomed = std::lround(Fit * std::pow(ZoomFactor, FZoom));
    return std::max(DefaultCellSize, static_cast<int>(Zoomed));
}

int TKaveloForm::LineWidth() const
{
    return std::max(BlockLineWidth, BlockLineWidth * CellSize() / DefaultCellSize);
}

void TKaveloForm::FitCells()
{
    TKaveloGrid* Grid = FForm->StringGrid1;
    const int Size = CellSize();
    if (Grid->horizontalHeader()->defaultSectionSize() == Size)
        return;
    for (QHeaderView* Header : { Grid->horizontalHeader(), Grid->verticalHeader() }) {
        Header->setMinimumSectionSize(Size);
        Header->setDefaultSectionSize(Size);
    }
    // Digits grow with the cells, from the window's own font at the default size.
    Grid->setFont(CellFont(font(), Size));
}

void TKaveloForm::SetZoom(int Steps)
{
    FZoom = std::clamp(Steps, -MostZoomSteps, MostZoomSteps);
    FitCells();
}

// ---- "Verwaltung" ---------------------------------------------------------------------------

void TKaveloForm::createKaveloClick()
{
    const bool Confirmed = FServices.RunModal(*FCreateParams);
    SaveSettings(); // the settings are offered again, also after "Abbrechen"
    if (Confirmed)
        GenerateFromSettings("createKavelo");
}

// A new puzzle from the settings of "erzeugen...", as the command named Action.
void TKaveloForm::GenerateFromSettings(const char* Action)
{
    const std::optional<int32_t> N = FCreateParams->BlockSize();
    if (!N)
        throw EKaveloError(Text(BadSizeText).arg(FCreateParams->SizeText()).toStdString());
    std::unique_ptr<TKavelo> Made = TKavelo::Create(*N);
    const TPositionsArray Groups = FCreateParams->SymmetryGroups(*Made);
    const TGenerateSettings Settings { DefaultSnapshotPath(std::getenv("KAVELO_SNAPSHOT"),
                                           std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
        FGenerateSeed, !qEnvironmentVariableIsEmpty("KAVELO_SNAPSHOT") };
    const TDifficulty Difficulty = FCreateParams->Difficulty();
    Long(Action,
        [&](TProgress& Progress) { Made->Generate(Difficulty, Groups, Settings, &Progress); });
    FSession->ListAlone(ActionText(Action), std::move(Made));
    FSession->MarkSaved();
    StartGame(KindOf(Difficulty));
    ShowEntry(-1);
}

void TKaveloForm::MenuItem4Click()
{
    const std::optional<QString> Hidden
        = FServices.QueryText(this, Text(HideCaption), Text(HidePrompt));
    if (!Hidden)
        return;
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const std::string Bytes = Utf8ToWindows1252(Hidden->toStdString());
    // The hiding on the copy is also the trial that tells how much of the text fits.
    const int32_t Fit
        = Long("MenuItem4", [&](TProgress& Progress) { return Work->HideText(Bytes, &Progress); });
    if (const QString Question = HiddenTextQuestion(*Hidden, Fit);
        !Question.isEmpty() && !FServices.Ask(this, Question))
        return;
    FSession->ListAlone(ActionText("MenuItem4"), std::move(Work));
    StartGame(gkOwn);
    ShowEntry(-1);
}

void TKaveloForm::loadkaveloClick()
{
    if (const std::optional<QString> FileName = FServices.OpenFileName(this, Text(OpenTitle)))
        LoadPuzzle(*FileName);
}

void TKaveloForm::saveKaveloClick()
{
    if (const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle))) {
        CurrentPuzzle()->SaveToFile(FileNameBytes(*FileName));
        FSession->MarkSaved();
    }
}

void TKaveloForm::saveAllClick()
{
    const std::optional<QString> FileName = FServices.SaveFileName(this, Text(SaveTitle));
    if (!FileName)
        return;
    // One file per entry, named by the chosen path with the entry's name appended.
    for (int32_t i = 0; i < EntryCount(); ++i)
        EntryPuzzle(i).SaveToFile(FileNameBytes(*FileName + EntryName(i)));
    FSession->MarkSaved();
}

void TKaveloForm::MenuItem3Click()
{
    FServices.SetClipboardText(QString::fromStdString(CurrentPuzzle()->ToText()));
}

void TKaveloForm::quitClick() { close(); }

// ---- "Algorithmen" --------------------------------------------------------------------------

void TKaveloForm::singleSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Long("singleSolve", [&](TProgress& Progress) { Work->Solve(false, false, &Progress); });
    FSession->ListAlone(ActionText("singleSolve"), std::move(Work));
    ShowEntry(-1);
    ShowStatus(CurrentPuzzle()->CheckStatus());
}

// Without a solution the shown puzzle stays as it was: the search's leftovers are in the copy.
void TKaveloForm::allSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    TSolveResult Result
        = Long("allSolve", [&](TProgress& Progress) { return Work->Solve(true, true, &Progress); });
    if (!Result.Solved) {
        ResetList();
        FServices.ShowMessage(this, Text(UnsolvableText));
        return;
    }
    TPuzzleSession::TEntries Entries;
    for (size_t i = 0; i < Result.Solutions->size(); ++i)
        Entries.push_back({ Text(SolutionName).arg(i + 1), std::move((*Result.Solutions)[i]) });
    FSession->ReplaceEntries(ActionText("allSolve"), std::move(Entries));
    ShowEntry(0);
    ShowStatus(ssSolved);
}

void TKaveloForm::logicSolveClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Work->SolveLogically();
    FSession->ListAlone(ActionText("logicSolve"), std::move(Work));
    ShowEntry(0);
    ShowStatus(CurrentPuzzle()->CheckStatus());
}

void TKaveloForm::minizeKaveloClick()
{
    std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    Long("minizeKavelo", [&](TProgress& Progress) { Work->Minimize(&Progress); });
    FSession->ListAlone(ActionText("minizeKavelo"), std::move(Work));
    ShowEntry(-1);
}

void TKaveloForm::showStepsClick()
{
    const TKavelo& Shown = *CurrentPuzzle();
    TPuzzleSession::TEntries Entries;
    std::unique_ptr<TKavelo> Snapshot = TKavelo::Create(Shown.FBlockSize);
    const auto Keep = [&Entries, &Snapshot](const QString& Name) {
        std::unique_ptr<TKavelo> Next = Snapshot->Clone();
        Entries.push_back({ Name, std::move(Snapshot) });
        Snapshot = std::move(Next);
    };
    int32_t Last = -1;

    // The givens come first, but only when the last redisplay counted no empty cell.
    if (FShownEmpty == 0) {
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
        ResetList();
        ShowEntry(0);
        FServices.ShowMessage(this, Text(NoStepsText));
        return;
    }
    FSession->ReplaceEntries(ActionText("showSteps"), std::move(Entries));
    ShowEntry(0);
}

void TKaveloForm::MenuItem5Click()
{
    const std::unique_ptr<TKavelo> Work = CurrentPuzzle()->Clone();
    const std::string Revealed
        = Long("MenuItem5", [&](TProgress& Progress) { return Work->RevealText(&Progress); });
    // The text comes back as lower-case letters, marks and spaces: ASCII, so Latin-1 reads it.
    FServices.ShowMessage(this, QString::fromLatin1(Revealed));
}

// ---- "Bearbeiten" ---------------------------------------------------------------------------

void TKaveloForm::undoClick()
{
    if (!FSession->Undo())
        return;
    SelectShownEntry();
    ShowEntry(-1);
}

void TKaveloForm::redoClick()
{
    if (!FSession->Redo())
        return;
    SelectShownEntry();
    ShowEntry(-1);
}

// Read as "laden..." reads a file, and as leniently.
void TKaveloForm::pasteClick()
{
    std::unique_ptr<TKavelo> Pasted = CurrentPuzzle()->Clone();
    Pasted->LoadFromBytes(FServices.ClipboardText().toUtf8().toStdString(), ClipboardSource);
    FSession->ListAlone(ActionText("pasteKavelo"), std::move(Pasted));
    StartGame(gkOwn);
    ShowEntry(-1);
}

// The chosen cells lose their texts, as deleting them by typing would.
void TKaveloForm::clearCellsClick()
{
    for (QTableWidgetItem* Item : FForm->StringGrid1->selectedItems())
        Item->setText(QString());
    TakePlayersTexts(ActionText("clearCells"));
}

// ---- "Ansicht" ------------------------------------------------------------------------------

void TKaveloForm::zoomInClick() { SetZoom(FZoom + 1); }

void TKaveloForm::zoomOutClick() { SetZoom(FZoom - 1); }

void TKaveloForm::zoomResetClick() { SetZoom(0); }

// ---- "Hilfe" --------------------------------------------------------------------------------

void TKaveloForm::rulesClick()
{
    THelpDialog Dialog(ActionText("rulesKavelo"), this);
    AddExampleImages(Dialog.Document(), FForm->StringGrid1->palette());
    Dialog.SetHtml(RulesHtml());
    FServices.RunModal(Dialog);
}

void TKaveloForm::shortcutsClick()
{
    THelpDialog Dialog(ActionText("shortcutsKavelo"), this);
    Dialog.SetHtml(ShortcutsHtml(*FForm->MainMenu1));
    FServices.RunModal(Dialog);
}

void TKaveloForm::aboutClick()
{
    FServices.ShowMessage(
        this, Text(AboutText).arg(QStringLiteral(KAVELO_VERSION), QString::fromLatin1(qVersion())));
}

// ---- Components -----------------------------------------------------------------------------

void TKaveloForm::kaveloListSelectionChange(bool User)
{
    if (User)
        ShowEntry(FForm->kaveloList->currentRow());
}

void TKaveloForm::ComboBox1Select()
{
    FDisplayMode = static_cast<TDisplayMode>(FForm->ComboBox1->currentIndex());
    SaveSettings();
    FForm->StringGrid1->viewport()->update();
}

void TKaveloForm::StringGrid1EditingDone() { TakePlayersTexts(Text(TypingStep)); }
