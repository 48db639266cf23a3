/*
 * Draws one puzzle with its title and grid lines into a rectangle. PaperGrid turns the rectangle
 * into a cell edge and the top left corner of the grid, and PaintPuzzle takes all its positions
 * from these two values. The height of the title line comes from one helper for both layout and
 * drawing, so the title and the grid cannot overlap by disagreeing. PaintPuzzle saves the
 * painter's state first and restores it last, so the fonts and pens it sets do not reach the
 * caller.
 */
#include "paper/puzzlepainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

qreal TitleHeight(const QRectF& Area) { return std::min(Area.width(), Area.height()) * TitleShare; }

// Draws every Every-th line in both directions, with both outer borders: Side 16 and Every 4 give
// k = 0, 4, 8, 12, 16. Every must be positive, or the loop would not advance. The square caps
// lengthen each line by half its width, which fills the corners of the frame.
void DrawLines(QPainter& Painter, const TPaperGrid& Grid, int32_t Side, int32_t Every, qreal Width,
    const QColor& Colour)
{
    Painter.setPen(QPen(Colour, Width, Qt::SolidLine, Qt::SquareCap));
    const qreal length = Grid.Cell * Side;
    for (int32_t k = 0; k <= Side; k += Every) {
        const qreal at = Grid.Cell * k;
        Painter.drawLine(Grid.Origin + QPointF(at, 0), Grid.Origin + QPointF(at, length));
        Painter.drawLine(Grid.Origin + QPointF(0, at), Grid.Origin + QPointF(length, at));
    }
}

} // namespace

TPaperGrid PaperGrid(const QRectF& Area, int32_t Side, bool WithTitle)
{
    const qreal top = WithTitle ? TitleHeight(Area) : 0;
    // Half a block line of room on every side, so that the frame is drawn whole.
    const qreal edge = std::min(Area.width(), Area.height() - top);
    // Side cells and one block line (half on each side) share the edge: 643 units for Side 16 give
    // 643 / 16.075 = 40 a cell.
    const qreal cell = edge / (Side + BlockLineShare);
    const qreal size = cell * Side;
    return { QPointF(Area.left() + (Area.width() - size) / 2,
                 Area.top() + top + (Area.height() - top - size) / 2),
        cell };
}

QString PaperTitle(const TKavelo& Puzzle, const TKavelo* Solution, const QString& Name)
{
    QString title = QStringLiteral("%1 × %1").arg(Puzzle.Side());
    if (Solution != nullptr) {
        try {
            title += QStringLiteral(" · Schwierigkeit %1").arg(Solution->DifficultyScore());
        } catch (const EKaveloError&) {
            // A grid completed by hand has no score; the title just leaves it out.
        }
    }
    if (!Name.isEmpty())
        title += QStringLiteral(" · ") + Name;
    return title;
}

void DrawInkCentred(QPainter& Painter, const QPointF& Centre, const QString& Text)
{
    // The bounding rectangle is relative to the start of the baseline, so subtracting its centre
    // from Centre gives the point where drawText must begin.
    const QRectF Ink = QFontMetricsF(Painter.font(), Painter.device()).tightBoundingRect(Text);
    Painter.drawText(Centre - Ink.center(), Text);
}

void PaintPuzzle(QPainter& Painter, const TKavelo& Puzzle, const QRectF& Area, const QString& Title)
{
    const int32_t side = Puzzle.Side();
    const TPaperGrid grid = PaperGrid(Area, side, !Title.isEmpty());
    Painter.save();
    // Only the grid's square is filled; the rest of Area keeps what was there.
    Painter.fillRect(QRectF(grid.Origin, QSizeF(grid.Cell * side, grid.Cell * side)), Qt::white);

    if (!Title.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, int(TitleHeight(Area) * 0.55)));
        Painter.setFont(font);
        Painter.setPen(Qt::black);
        Painter.drawText(QRectF(Area.left(), Area.top(), Area.width(), TitleHeight(Area)),
            Qt::AlignCenter, Title);
    }

    QFont digits(QStringLiteral("DejaVu Sans"));
    // Truncating could give 0 in a tiny area, and Qt accepts only pixel sizes above 0.
    digits.setPixelSize(std::max(1, int(grid.Cell * DigitShare)));
    for (int32_t X = 0; X < side; ++X)
        for (int32_t Y = 0; Y < side; ++Y) {
            const trilean value = Puzzle.GetCell(X, Y);
            if (value == triUnset)
                continue;
            digits.setBold(Puzzle.GetMethod(X, Y) == smFixed);
            Painter.setFont(digits);
            Painter.setPen(Qt::black);
            const QRectF cell(
                grid.Origin + QPointF(X * grid.Cell, Y * grid.Cell), QSizeF(grid.Cell, grid.Cell));
            DrawInkCentred(
                Painter, cell.center(), value == tri1 ? QStringLiteral("1") : QStringLiteral("0"));
        }

    // Cell lines first, so that the block lines lie over them.
    DrawLines(Painter, grid, side, 1, grid.Cell * CellLineShare, QColor(128, 128, 128));
    DrawLines(Painter, grid, side, Puzzle.FBlockSize, grid.Cell * BlockLineShare, Qt::black);
    Painter.restore();
}
