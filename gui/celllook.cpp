#include "gui/celllook.h"

#include <QApplication>
#include <QPainter>

namespace {

struct TMethodLook {
    TSolutionMethod Method;
    QColor TextColor;
    bool Bold; // the methods of the solvers stand out
};
const std::array<TMethodLook, 7> MethodLooks = { {
    { smUnknown, QColor(0, 0, 0), false },
    { smUser, QColor(0, 0, 255), false },
    { smFixed, QColor(0, 0, 0), false },
    { smBacktracking1, QColor(170, 170, 0), true },
    { smBacktracking2, QColor(255, 0, 0), true },
    { smLogicTrivial, QColor(0, 170, 0), true },
    { smLogicCombined, QColor(0, 170, 0), true },
} };
static_assert(smLogicCombined + 1 == MethodLooks.size());

const std::array<QColor, 3> ValueColours = {
    QColor(192, 192, 192), // triUnset: silver
    QColor(255, 255, 255), // tri0
    QColor(0, 0, 0), // tri1
};

// The cell that starts a block carries the larger half of the line between two blocks, and
// the outermost cells carry the whole frame, so that every line is Width wide.
int LeadingLine(int32_t Position, int32_t N, int Width)
{
    if (Position % N != 0)
        return 0;
    return Position == 0 ? Width : (Width + 1) / 2;
}

int TrailingLine(int32_t Position, int32_t N, int32_t Side, int Width)
{
    if (Position % N != N - 1)
        return 0;
    return Position == Side - 1 ? Width : Width / 2;
}

// The finish's wave and the aids' marks, inside the block lines; the marks clear of the digit's
// middle.
void PaintMarks(QPainter& Painter, const QRect& R, const TCellLook& Look)
{
    if (Look.Finished)
        Painter.fillRect(R.adjusted(Look.Left, Look.Top, -Look.Right, -Look.Bottom), FinishColour);
    if (!Look.RuleBroken && !Look.Wrong)
        return;
    Painter.save();
    Painter.setPen(QPen(AidMarkColour, AidMarkWidth));
    const QRect Inner = R.adjusted(Look.Left + 1, Look.Top + 1, -Look.Right - 2, -Look.Bottom - 2);
    if (Look.RuleBroken)
        Painter.drawRect(Inner);
    if (Look.Wrong) {
        const QRect Cross = Inner.adjusted(2, 2, -2, -2);
        Painter.drawLine(Cross.topLeft(), Cross.bottomRight());
        Painter.drawLine(Cross.topRight(), Cross.bottomLeft());
    }
    Painter.restore();
}

}

QString ValueText(trilean Value)
{
    return Value == triUnset ? QString() : QString::number(int(Value) - int(tri0));
}

QFont CellFont(const QFont& Base, int CellSize)
{
    QFont Font = Base;
    if (Font.pointSizeF() > 0)
        Font.setPointSizeF(Font.pointSizeF() * CellSize / DefaultCellSize);
    else
        Font.setPixelSize(Font.pixelSize() * CellSize / DefaultCellSize);
    return Font;
}

TCellLook CellLook(const TKavelo* Puzzle, int32_t X, int32_t Y, TDisplayMode Mode, int LineWidth)
{
    TCellLook Look;
    if (Puzzle == nullptr || X >= Puzzle->Side() || Y >= Puzzle->Side())
        return Look;
    const int32_t N = Puzzle->FBlockSize;
    if (Mode == dmDigits) {
        const TMethodLook& Method = MethodLooks[Puzzle->GetMethod(X, Y)];
        Look.TextColor = Method.TextColor;
        Look.Bold = Method.Bold;
    } else {
        Look.Fill = ValueColours[Puzzle->GetCell(X, Y)];
        Look.TextColor = *Look.Fill;
    }
    Look.Top = LeadingLine(Y, N, LineWidth);
    Look.Bottom = TrailingLine(Y, N, Puzzle->Side(), LineWidth);
    Look.Left = LeadingLine(X, N, LineWidth);
    Look.Right = TrailingLine(X, N, Puzzle->Side(), LineWidth);
    return Look;
}

TGridDelegate::TGridDelegate(TLookSource Look, QObject* Parent)
    : QStyledItemDelegate(Parent)
    , FLook(std::move(Look))
{
}

void TGridDelegate::paint(
    QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const TCellLook Look = FLook(Index.column(), Index.row());
    QStyleOptionViewItem Cell(Option);
    initStyleOption(&Cell, Index);
    Cell.displayAlignment = Qt::AlignCenter;
    Cell.font.setBold(Look.Bold);
    Cell.palette.setColor(QPalette::Text, Look.TextColor);
    Cell.palette.setColor(QPalette::HighlightedText, Look.TextColor);
    if (Look.Fill) {
        Cell.backgroundBrush = *Look.Fill;
        Cell.state &= ~QStyle::State_Selected;
    }
    const QWidget* Widget = Option.widget;
    QStyle* Style = Widget != nullptr ? Widget->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &Cell, Painter, Widget);

    // Colour mode parts the cells by a one-pixel silver gap, which also sets the block lines off
    // from black cells beside them.
    const QRect R = Option.rect;
    if (Look.Fill) {
        Painter->fillRect(R, ValueColours[triUnset]);
        Painter->fillRect(R.adjusted(Look.Left + (Look.Left > 0), Look.Top + (Look.Top > 0),
                              -Look.Right - 1, -Look.Bottom - 1),
            *Look.Fill);
    }

    // Block lines last, so that no fill covers them.
    Painter->fillRect(R.left(), R.top(), R.width(), Look.Top, Qt::black);
    Painter->fillRect(R.left(), R.bottom() + 1 - Look.Bottom, R.width(), Look.Bottom, Qt::black);
    Painter->fillRect(R.left(), R.top(), Look.Left, R.height(), Qt::black);
    Painter->fillRect(R.right() + 1 - Look.Right, R.top(), Look.Right, R.height(), Qt::black);

    PaintMarks(*Painter, R, Look);

    // The path's marks lie just inside the block lines, outside the aids' marks.
    if (Look.PathUnit || Look.PathCell) {
        const int Width = Look.PathCell ? PathCellMarkWidth : PathUnitMarkWidth;
        Painter->save();
        Painter->setPen(QPen(PathMarkColour, Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        const int Inset = (Width + 1) / 2;
        Painter->drawRect(R.adjusted(Look.Left + Inset - 1, Look.Top + Inset - 1,
            -Look.Right - Inset, -Look.Bottom - Inset));
        Painter->restore();
    }

    // Colour mode hides the selection under the fill; a frame keeps the chosen cells visible.
    if (Look.Fill && (Option.state & QStyle::State_Selected)) {
        Painter->setPen(QPen(Option.palette.color(QPalette::Highlight), 2));
        Painter->drawRect(R.adjusted(4, 4, -4, -4));
    }
}
