#include "gui/kavelogrid.h"
#include "gui/griddelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <cmath>

namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

const char* const GridName = "Rätselgitter";
const char* const CellNameText = "Zeile %1, Spalte %2: %3";
const char* const EmptyText = "leer";
const char* const RuleBrokenText = "zu viele Nullen oder Einsen in Zeile, Spalte oder Block";
const char* const WrongText = "von „Prüfen“ als falsch erkannt";

// Where a cell's value came from, in words, by method.
constexpr std::array<const char*, 7> OriginTexts = {
    "Vorgabe", // smUnknown
    "eigene Eingabe", // smUser
    "Vorgabe", // smFixed
    "von der Suche gefunden", // smBacktracking1
    "von der Suche gefunden", // smBacktracking2
    "von den Regeln gefunden", // smLogicTrivial
    "von den Regeln gefunden", // smLogicCombined
};
static_assert(smLogicCombined + 1 == OriginTexts.size());

// The widest counts beside a row of the largest grid, and the two lines above a column.
const char* const WidestRowCounts = "18 18";
const char* const ColumnCounts = "18\n18";

// A section of Header that shows Counts, as the header measures its sections: in bold, which
// it takes for the chosen cell's row and column.
QSize CountsSection(const QHeaderView& Header, const QString& Counts)
{
    QStyleOptionHeader Option;
    Option.initFrom(&Header);
    QFont Bold = Header.font();
    Bold.setBold(true);
    Option.fontMetrics = QFontMetrics(Bold);
    Option.text = Counts;
    return Header.style()->sizeFromContents(QStyle::CT_HeaderSection, &Option, QSize(), &Header);
}

// A cell's item answers a screen reader from the grid, which knows how the cell looks.
class TCellItem final : public QTableWidgetItem {
public:
    TCellItem() = default;
    explicit TCellItem(const QString& Text)
        : QTableWidgetItem(Text)
    {
    }
    QTableWidgetItem* clone() const override { return new TCellItem(*this); }
    QVariant data(int Role) const override
    {
        if (Role == Qt::AccessibleTextRole || Role == Qt::AccessibleDescriptionRole)
            if (const auto* Grid = qobject_cast<const TKaveloGrid*>(tableWidget()))
                return Grid->AccessibleText(column(), row(), Qt::ItemDataRole(Role));
        return QTableWidgetItem::data(Role);
    }
};

// One direction of the board: margins of the viewport, its length and how far it scrolls.
struct TAxis {
    int Near;
    int Far;
    int Viewport;
    int Range;
};

// The counts, the frame on both sides and the cells, in the middle of Room when they fit;
// else the cells scroll beside the counts.
TAxis LayAxis(int Room, int Counts, int Frame, int Cells)
{
    const int Needed = Counts + 2 * Frame + Cells;
    if (Needed <= Room) {
        const int Near = (Room - Needed) / 2 + Counts + Frame;
        return { Near, Room - Near - Cells, Cells, 0 };
    }
    const int Viewport = std::max(0, Room - Counts - 2 * Frame);
    return { Counts + Frame, Room - Counts - Frame - Viewport, Viewport, Cells - Viewport };
}

}

TKaveloGrid::TKaveloGrid(QWidget* Parent)
    : QTableWidget(Parent)
{
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(Text(GridName));
    // Tab leaves the grid for the list and the display mode; the arrow keys move in it.
    setTabKeyNavigation(false);
    setItemPrototype(new TCellItem);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TKaveloGrid::FillCells);
    connect(model(), &QAbstractItemModel::columnsInserted, this, &TKaveloGrid::FillCells);
    // The corner button would select every cell; the room it stands in is the counts'.
    setCornerButtonEnabled(false);
    for (QAbstractButton* Corner : findChildren<QAbstractButton*>())
        Corner->hide();
}

void TKaveloGrid::FinishEditing()
{
    if (state() != EditingState)
        return;
    QWidget* Editor = QApplication::focusWidget();
    // Cell editors are children of the viewport; with the focus elsewhere there is no editor to
    // commit.
    if (Editor == nullptr || !viewport()->isAncestorOf(Editor))
        return;
    // Committing comes first, since closing alone would drop the typed text.
    commitData(Editor);
    closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TKaveloGrid::SetClickPlay(bool On)
{
    FClickPlay = On;
    const EditTriggers Keys = AnyKeyPressed | EditKeyPressed;
    setEditTriggers(On ? Keys : Keys | DoubleClicked);
}

void TKaveloGrid::SetColourBlind(bool On)
{
    FColourBlind = On;
    viewport()->update();
}

void TKaveloGrid::SetHighlightLines(bool On)
{
    FHighlightLines = On;
    viewport()->update();
}

void TKaveloGrid::SetKeepCountsRoom(bool On)
{
    FKeepCountsRoom = On;
    updateGeometries();
}

void TKaveloGrid::FillCells()
{
    for (int Row = 0; Row < rowCount(); ++Row)
        for (int Column = 0; Column < columnCount(); ++Column)
            if (item(Row, Column) == nullptr)
                setItem(Row, Column, new TCellItem);
}

int32_t TKaveloGrid::BlockSize() const
{
    const int Side = std::max(1, columnCount());
    const auto N = static_cast<int32_t>(std::lround(std::sqrt(Side)));
    return N * N == Side ? N : Side;
}

int TKaveloGrid::LineWidth() const
{
    return BoardLineWidth(horizontalHeader()->defaultSectionSize());
}

TCellView TKaveloGrid::CellView(const QModelIndex& Index) const
{
    TCellView View;
    View.ColourBlind = FColourBlind;
    const QModelIndex Current = currentIndex();
    if (FHighlightLines && Current.isValid()) {
        const int32_t N = BlockSize();
        View.Lined = Index.row() == Current.row() || Index.column() == Current.column()
            || (Index.row() / N == Current.row() / N && Index.column() / N == Current.column() / N);
    }
    return View;
}

QString TKaveloGrid::AccessibleText(int Column, int Row, Qt::ItemDataRole Role) const
{
    const QTableWidgetItem* Item = item(Row, Column);
    const QString Shown = Item != nullptr ? Item->text() : QString();
    const auto* Delegate = qobject_cast<const TGridDelegate*>(itemDelegate());
    const TCellLook Look = Delegate != nullptr ? Delegate->Look(Column, Row) : TCellLook();
    const QString Origin = Shown.isEmpty() ? Text(EmptyText) : Text(OriginTexts[Look.Method]);
    if (Role == Qt::AccessibleTextRole)
        return Text(CellNameText)
            .arg(Row + 1)
            .arg(Column + 1)
            .arg(Shown.isEmpty() ? Origin : Shown + QStringLiteral(", ") + Origin);
    QStringList Parts { Origin };
    if (Look.RuleBroken)
        Parts << Text(RuleBrokenText);
    if (Look.Wrong)
        Parts << Text(WrongText);
    return Parts.join(QStringLiteral("; "));
}

QSize TKaveloGrid::CountsRoom() const
{
    const QHeaderView* Rows = verticalHeader();
    const QHeaderView* Columns = horizontalHeader();
    const QSize Shown(Rows->isHidden() ? 0 : Rows->sizeHint().width(),
        Columns->isHidden() ? 0 : Columns->sizeHint().height());
    if (!FKeepCountsRoom)
        return Shown;
    return QSize(std::max(CountsSection(*Rows, Text(WidestRowCounts)).width(), Shown.width()),
        std::max(CountsSection(*Columns, Text(ColumnCounts)).height(), Shown.height()));
}

QSize TKaveloGrid::CellRoom() const
{
    const QSize Room = contentsRect().size() - CountsRoom();
    const int Side = std::max(1, columnCount());
    const int Frame = (BoardLineWidth(std::min(Room.width(), Room.height()) / Side) + 1) / 2;
    return Room - QSize(2 * Frame, 2 * Frame);
}

QSize TKaveloGrid::LackingRoom(int CellSize) const
{
    const int Cells = std::max(1, columnCount()) * CellSize;
    const int Frame = (BoardLineWidth(CellSize) + 1) / 2;
    const QSize Needed = CountsRoom() + QSize(Cells + 2 * Frame, Cells + 2 * Frame);
    return (Needed - contentsRect().size()).expandedTo(QSize(0, 0));
}

// The viewport holds the cells alone: its margins centre them, the counts sit outside the frame
// in room of their own, and the scroll bars come only when the cells do not fit.
void TKaveloGrid::updateGeometries()
{
    if (FPlacing)
        return;
    const QScopedValueRollback Placing(FPlacing, true);
    const QSize Counts = CountsRoom();
    const int Frame = (LineWidth() + 1) / 2;
    const QSize Cells(horizontalHeader()->length(), verticalHeader()->length());
    QSize Room = contentsRect().size();
    const int Bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const auto Scrolls = [&](int Length, int Space, int CountsLength, Qt::ScrollBarPolicy Policy) {
        return Policy == Qt::ScrollBarAlwaysOn
            || (Policy == Qt::ScrollBarAsNeeded && CountsLength + 2 * Frame + Length > Space);
    };
    bool ScrollsX
        = Scrolls(Cells.width(), Room.width(), Counts.width(), horizontalScrollBarPolicy());
    bool ScrollsY
        = Scrolls(Cells.height(), Room.height(), Counts.height(), verticalScrollBarPolicy());
    // A scroll bar takes room from the other direction, which may then have to scroll too.
    ScrollsY = ScrollsY
        || (ScrollsX
            && Scrolls(
                Cells.height(), Room.height() - Bar, Counts.height(), verticalScrollBarPolicy()));
    ScrollsX = ScrollsX
        || (ScrollsY
            && Scrolls(
                Cells.width(), Room.width() - Bar, Counts.width(), horizontalScrollBarPolicy()));
    Room -= QSize(ScrollsY ? Bar : 0, ScrollsX ? Bar : 0);
    const TAxis X = LayAxis(Room.width(), Counts.width(), Frame, Cells.width());
    const TAxis Y = LayAxis(Room.height(), Counts.height(), Frame, Cells.height());
    setViewportMargins(X.Near, Y.Near, X.Far, Y.Far);

    const int Step = std::max(2, horizontalHeader()->defaultSectionSize() / 2);
    for (const auto& [ScrollBar, Axis] :
        { std::pair { horizontalScrollBar(), X }, std::pair { verticalScrollBar(), Y } }) {
        ScrollBar->setRange(0, Axis.Range);
        ScrollBar->setPageStep(Axis.Viewport);
        ScrollBar->setSingleStep(Step);
    }
    const QRect Shown = viewport()->geometry();
    verticalHeader()->setGeometry(
        Shown.left() - Frame - Counts.width(), Shown.top(), Counts.width(), Shown.height());
    horizontalHeader()->setGeometry(
        Shown.left(), Shown.top() - Frame - Counts.height(), Shown.width(), Counts.height());
    QAbstractItemView::updateGeometries();
    update(); // the frame, outside the viewport
}

// The frame around the viewport moves with the cells.
void TKaveloGrid::scrollContentsBy(int Dx, int Dy)
{
    QTableWidget::scrollContentsBy(Dx, Dy);
    update(QRegion(rect()) - viewport()->geometry());
}

// The widget paints around its viewport: the frame's outer part, centred on the cells' edge as
// every block line is centred on the edge between two blocks.
bool TKaveloGrid::event(QEvent* Event)
{
    const bool Handled = QTableWidget::event(Event);
    if (Event->type() == QEvent::Paint)
        PaintFrame();
    return Handled;
}

void TKaveloGrid::PaintFrame()
{
    const int Width = LineWidth();
    const QSize Cells(horizontalHeader()->length(), verticalHeader()->length());
    const QPoint Origin
        = viewport()->geometry().topLeft() - QPoint(horizontalOffset(), verticalOffset());
    const int Left = Origin.x() - Width / 2, Top = Origin.y() - Width / 2;
    const QColor Colour = palette().color(QPalette::Text);
    QPainter Painter(this);
    // Only next to the cells shown: a scrolled grid's frame lies out of sight with its cells.
    const int Frame = (Width + 1) / 2;
    Painter.setClipRect(viewport()->geometry().adjusted(-Frame, -Frame, Frame, Frame));
    Painter.fillRect(Left, Top, Cells.width() + Width, Width, Colour);
    Painter.fillRect(Left, Top + Cells.height(), Cells.width() + Width, Width, Colour);
    Painter.fillRect(Left, Top, Width, Cells.height() + Width, Colour);
    Painter.fillRect(Left + Cells.width(), Top, Width, Cells.height() + Width, Colour);
}

// The digits' font grows with the cells; the counts keep the font of the window around the grid,
// so that their room does not change with the cells it is taken from.
void TKaveloGrid::changeEvent(QEvent* Event)
{
    QTableWidget::changeEvent(Event);
    if (Event->type() != QEvent::FontChange)
        return;
    QFont Counts = parentWidget() != nullptr ? parentWidget()->font() : QApplication::font();
    Counts.setResolveMask(QFont::AllPropertiesResolved);
    for (QHeaderView* Header : { horizontalHeader(), verticalHeader() })
        Header->setFont(Counts);
}

void TKaveloGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    QTableWidget::closeEditor(Editor, Hint);
    emit EditingDone();
}

void TKaveloGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    QTableWidget::currentChanged(Current, Previous);
    if (FHighlightLines)
        viewport()->update();
}

void TKaveloGrid::resizeEvent(QResizeEvent* Event)
{
    QTableWidget::resizeEvent(Event);
    emit Resized();
}

// The keys that play a cell at once; the keypad's digits count as digits.
void TKaveloGrid::keyPressEvent(QKeyEvent* Event)
{
    const bool Plain = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (Plain && state() != EditingState) {
        switch (Event->key()) {
        case Qt::Key_0:
        case Qt::Key_1:
            emit DigitPressed(Event->key() - Qt::Key_0);
            return;
        case Qt::Key_Space:
            emit ClearPressed();
            return;
        default:
            break;
        }
    }
    QTableWidget::keyPressEvent(Event);
}

bool TKaveloGrid::PlaysClick(const QMouseEvent* Event) const
{
    return FClickPlay && Event->modifiers() == Qt::NoModifier
        && (Event->button() == Qt::LeftButton || Event->button() == Qt::RightButton)
        && indexAt(Event->position().toPoint()).isValid();
}

// The click chooses the cell as always, then plays it.
void TKaveloGrid::mousePressEvent(QMouseEvent* Event)
{
    QTableWidget::mousePressEvent(Event);
    if (PlaysClick(Event)) {
        const QModelIndex Cell = indexAt(Event->position().toPoint());
        emit CellClicked(Cell.column(), Cell.row(), Event->button() == Qt::LeftButton);
    }
}

// A quick second click plays the cell once more, as a second click a little later would.
void TKaveloGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (PlaysClick(Event))
        mousePressEvent(Event);
    else
        QTableWidget::mouseDoubleClickEvent(Event);
}

bool TKaveloGrid::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
    if (Index.isValid() && (editTriggers() & Trigger) && FLocked
        && FLocked(Index.column(), Index.row())) {
        emit LockedCellTouched();
        return false;
    }
    return QTableWidget::edit(Index, Trigger, Event);
}
