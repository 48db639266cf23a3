// The window's life: made from its form and set up, its settings restored, its events, and its
// closing, which asks before unsaved work is lost.
#include "gui/gui.h"

#include "createparams/createparams.h"
#include "gui/griddelegate.h"
#include "gui/services.h"
#include "gui/settings.h"
#include "gui/steadylayout.h"
#include "ui_gui.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int32_t StartBlockSize = 4;
const char* const EmptyLabel = "leere Felder";
const char* const PauseText = "Pause – F9 setzt das Spiel fort";
const char* const SaveQuestion
    = "Das Rätsel oder die Liste wurde geändert und nicht gespeichert. Änderungen speichern?";

// The widest texts each panel must show: the empty count of a 36 x 36 grid, a five-digit score,
// the name of a solution beyond the list's limit.
constexpr std::array<int, 3> StatusPanelWidths = { 30, 100, 100 };
constexpr std::array<const char*, 3> StatusPanelSamples
    = { "1296", "leere Felder", "Schierigkeit: 99999" };
const char* const ListSample = "10003. Lösung";

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

}

TKaveloForm::TKaveloForm(TGuiServices& Services, QWidget* Parent)
    : QMainWindow(Parent)
    , FServices(Services)
    , FForm(std::make_unique<Ui::TKaveloForm>())
    , FSession(new TPuzzleSession(TKavelo::Create(StartBlockSize), this))
    , FAids(new TPlayingAids(*FSession, this))
{
    FForm->setupUi(this);
    FCreateParams = new TCreateParamsDialog(this);
    SetUpComponents();
    FormCreate();
    RestoreSettings();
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
    connect(FSession, &TPuzzleSession::ListChanged, this, &TKaveloForm::FillListBox);
    connect(FForm->kaveloList, &QListWidget::currentRowChanged, this,
        [this] { RunCommand([this] { kaveloListSelectionChange(!FListUpdating); }); });
    connect(FForm->ComboBox1, &QComboBox::activated, this, &TKaveloForm::ComboBox1Select);
    connect(FForm->StringGrid1, &TKaveloGrid::EditingDone, this,
        [this] { RunCommand([this] { StringGrid1EditingDone(); }); });
    connect(FForm->StringGrid1, &TKaveloGrid::Resized, this, &TKaveloForm::FitCells);
}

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
    KeepMessageRoom(*FAidMessage);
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
    LetGiveWay(*FBlockRemaining);
    FClockPanel->hide();
    FGradeLabel = new QLabel(Bar);
    FGradeLabel->setObjectName(QStringLiteral("PathGrade"));
    Bar->addWidget(FGradeLabel);
    FGradeLabel->hide();
    connect(
        FForm->StringGrid1, &QTableWidget::currentCellChanged, this, &TKaveloForm::ShowRemaining);
    connect(FAids, &TPlayingAids::LookChanged, FForm->StringGrid1->viewport(),
        qOverload<>(&QWidget::update));
    connect(FAids, &TPlayingAids::ClockChanged, this, &TKaveloForm::ShowClock);
    connect(FAids, &TPlayingAids::PausedChanged, this, &TKaveloForm::ShowPaused);
    connect(FAids, &TPlayingAids::Said, this, &TKaveloForm::ShowAidMessage);
}

void TKaveloForm::FormCreate()
{
    FillListBox();
    // The start shows the empty grid without a redisplay; its size and count are the puzzle's.
    const int32_t Side = CurrentPuzzle()->Side();
    FForm->StringGrid1->setColumnCount(Side);
    FForm->StringGrid1->setRowCount(Side);
    FShownEmpty = CurrentPuzzle()->EmptyCount();
    FStatusPanels[0]->setText(QString::number(FShownEmpty));
    // The selector sits at the right end of the status bar, always in reach; it keeps its full
    // width, and the size grip gives up its room for it.
    FForm->StatusBar1->addPermanentWidget(FForm->ComboBox1);
    FForm->ComboBox1->setMinimumWidth(FForm->ComboBox1->sizeHint().width());
    FForm->StatusBar1->setSizeGripEnabled(false);
    FitWidths();
    LetCountsGiveWay(*FForm->StatusBar1, { FStatusPanels[2], FStatusPanels[1], FStatusPanels[0] });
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
    RunCommand([this] { FAids->KeepLastGame(); });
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
    if (Event->type() == QEvent::WindowStateChange)
        FAids->SetMinimized(isMinimized());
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
    FAids->RestoreSettings(Settings);
    ShowToggles();
    if (!Settings.contains(SettingsKeys::Geometry))
        FitFirstSize();
    UpdateAids();
}

// The form's size suits two menus; the window grows until the menu bar shows every title
// (rather than hiding the last ones behind its extension) and the grid its cells, with the room
// kept for the counts and the message, within the screen.
void TKaveloForm::FitFirstSize()
{
    const QScreen* Screen = screen();
    const QRect Room = Screen != nullptr ? Screen->availableGeometry() : QRect();
    // Laid out first, the grid tells how much it lacks for its cells at the default size.
    layout()->activate();
    FForm->centralwidget->layout()->activate();
    const QSize Lacking = FForm->StringGrid1->LackingRoom(DefaultCellSize);
    const int Wanted = std::max(width() + Lacking.width(), FForm->MainMenu1->sizeHint().width());
    const int High = height() + Lacking.height();
    resize(Room.isValid() ? std::min(Wanted, Room.width()) : Wanted,
        Room.isValid() ? std::min(High, Room.height()) : High);
    if (Room.isValid())
        move(Room.center() - rect().center());
}
