#include "gui/celllook.h"
#include "gui/palettecolours.h"
#include "paper/puzzlepainter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

struct TMethodLook {
    TSolutionMethod Method;
    QColor TextColor; // on a light base
    bool Bold; // the methods of the solvers stand out
    bool PaletteText; // digits in the palette's text colour, black on a light base
    QColor SafeColour; // the colour-blind set: Okabe and Ito's hues
    TMethodCue Cue;
};
const std::array<TMethodLook, 7> MethodLooks = { {
    { smUnknown, QColor(0, 0, 0), false, true, QColor(0, 0, 0), mcNone },
    { smUser, QColor(0, 0, 255), false, false, QColor(0, 114, 178), mcItalic },
    { smFixed, QColor(0, 0, 0), false, true, QColor(0, 0, 0), mcNone },
    { smBacktracking1, QColor(170, 170, 0), true, false, QColor(230, 159, 0), mcTriangle },
    { smBacktracking2, QColor(255, 0, 0), true, false, QColor(204, 121, 167), mcSquare },
    { smLogicTrivial, QColor(0, 170, 0), true, false, QColor(0, 158, 115), mcDot },
    { smLogicCombined, QColor(0, 170, 0), true, false, QColor(0, 158, 115), mcDot },
} };
static_assert(smLogicCombined + 1 == MethodLooks.size());

const std::array<QColor, 3> ValueColours = {
    QColor(192, 192, 192), // triUnset: silver
    QColor(255, 255, 255), // tri0
    QColor(0, 0, 0), // tri1
};

// Shares of the highlight and the text colour that tint a cell's background.
constexpr double GivenShare = 0.1;
constexpr double LinedShare = 0.14;
constexpr double SelectedShare = 0.3;
// A cell line shows when it stands this far from the base; the palette's mid colour usually
// does, else a blend towards the text is taken.
constexpr double VisibleLine = 1.5;
constexpr double LineBlendShare = 0.35;
// The colour mode's given mark: a ring half a cell wide, in a grey that shows on black and white.
const QColor GivenMarkColour = QColor(128, 128, 128);

// A line between two blocks lies half in the cell on either side, the frame half in the outer
// cell; the cell after the line carries the larger half.
int LeadingLine(int32_t Position, int32_t N, int Width)
{
    return Position % N == 0 ? (Width + 1) / 2 : 0;
}

int TrailingLine(int32_t Position, int32_t N, int Width)
{
    return Position % N == N - 1 ? Width / 2 : 0;
}

QColor CellLineColour(const QPalette& Palette)
{
    const QColor Base = Palette.color(QPalette::Base);
    const QColor Mid = Palette.color(QPalette::Mid);
    return ContrastRatio(Mid, Base) >= VisibleLine
        ? Mid
        : Blend(Base, Palette.color(QPalette::Text), LineBlendShare);
}

// The cell's rectangle within its lines: block lines where the look has them, a cell line along
// a top or left edge without one.
QRect WithinLines(const QRect& R, const TCellLook& Look)
{
    return R.adjusted(std::max(Look.Left, 1), std::max(Look.Top, 1), -Look.Right, -Look.Bottom);
}

void PaintLines(QPainter& Painter, const QRect& R, const TCellLook& Look, const TCellPaint& Paint)
{
    if (Look.Top == 0)
        Painter.fillRect(R.left(), R.top(), R.width(), 1, Paint.CellLine);
    if (Look.Left == 0)
        Painter.fillRect(R.left(), R.top(), 1, R.height(), Paint.CellLine);
    Painter.fillRect(R.left(), R.top(), R.width(), Look.Top, Paint.BlockLine);
    Painter.fillRect(
        R.left(), R.bottom() + 1 - Look.Bottom, R.width(), Look.Bottom, Paint.BlockLine);
    Painter.fillRect(R.left(), R.top(), Look.Left, R.height(), Paint.BlockLine);
    Painter.fillRect(R.right() + 1 - Look.Right, R.top(), Look.Right, R.height(), Paint.BlockLine);
}

// The value's square a pixel clear of the lines, further inside a tinted cell so that the tint
// shows around it; a given's square carries a ring that leaves its middle free.
void PaintSquare(QPainter& Painter, const QRect& Inside, const TCellPaint& Paint, bool Lined)
{
    const int Gap = Lined ? std::max(2, Inside.width() / 8) : 1;
    const QRect Square = Inside.adjusted(Gap, Gap, -Gap, -Gap);
    Painter.fillRect(Square, *Paint.Square);
    if (!Paint.GivenMark)
        return;
    const int Ring = std::max(1, Inside.width() / 16);
    const QRect Mark = QRect(0, 0, Inside.width() / 2, Inside.height() / 2);
    Painter.setPen(QPen(GivenMarkColour, Ring, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(QRectF(Mark.translated(QRectF(Inside).center().toPoint() - Mark.center())));
}

// The colour-blind set's mark in the top right corner, in the digit's colour.
void PaintCue(QPainter& Painter, const QRect& Inside, const TCellPaint& Paint)
{
    const qreal Size = std::max(4, Inside.width() / 3);
    const QRectF Corner(Inside.right() + 1 - Size - 1, Inside.top() + 1, Size, Size);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Paint.Digit);
    Painter.setRenderHint(QPainter::Antialiasing);
    switch (Paint.Cue) {
    case mcTriangle: {
        QPainterPath Path;
        Path.moveTo(Corner.topLeft());
        Path.lineTo(Corner.topRight());
        Path.lineTo(Corner.bottomRight());
        Path.closeSubpath();
        Painter.drawPath(Path);
        break;
    }
    case mcSquare:
        Painter.drawRect(Corner.adjusted(Size / 4, 0, 0, -Size / 4));
        break;
    case mcDot:
        Painter.drawEllipse(Corner.adjusted(Size / 4, 0, 0, -Size / 4));
        break;
    case mcNone:
    case mcItalic:
        break;
    }
    Painter.setRenderHint(QPainter::Antialiasing, false);
}

void PaintDigit(QPainter& Painter, const QRect& R, const QFont& Base, const QString& Text,
    const TCellPaint& Paint)
{
    if (Text.isEmpty())
        return;
    QFont Font = Base;
    Font.setPixelSize(std::max(1, int(std::lround(R.height() * DigitShare))));
    Font.setBold(Paint.Bold);
    Font.setItalic(Paint.Cue == mcItalic);
    Painter.setFont(Font);
    Painter.setPen(Paint.Digit);
    DrawInkCentred(Painter, QRectF(R).center(), Text);
}

// A ring Width pixels wide just inside R.
void PaintRing(QPainter& Painter, const QRect& R, int Width, const QColor& Colour)
{
    Painter.fillRect(R.left(), R.top(), R.width(), Width, Colour);
    Painter.fillRect(R.left(), R.bottom() + 1 - Width, R.width(), Width, Colour);
    Painter.fillRect(R.left(), R.top(), Width, R.height(), Colour);
    Painter.fillRect(R.right() + 1 - Width, R.top(), Width, R.height(), Colour);
}

// The finish's wave, a path step's frame along the lines, and the aids' marks inside it and the
// selection's ring: the frame along them, the cross clear of the digit's middle.
void PaintMarks(QPainter& Painter, const QRect& Inside, const TCellLook& Look)
{
    if (Look.Finished)
        Painter.fillRect(Inside, FinishColour);
    if (Look.PathUnit || Look.PathCell)
        PaintRing(
            Painter, Inside, Look.PathCell ? PathCellMarkWidth : PathUnitMarkWidth, PathMarkColour);
    const QRect Frame = Inside.adjusted(AidMarkWidth, AidMarkWidth, -AidMarkWidth, -AidMarkWidth);
    if (Look.RuleBroken)
        PaintRing(Painter, Frame, AidMarkWidth, RuleBreakColour);
    if (Look.Wrong) {
        Painter.setPen(QPen(WrongColour, AidMarkWidth));
        const QRect Cross = Frame.adjusted(3, 3, -3, -3);
        Painter.drawLine(Cross.topLeft(), Cross.bottomRight());
        Painter.drawLine(Cross.topRight(), Cross.bottomLeft());
    }
}

}

int BoardLineWidth(int CellSize)
{
    return std::max(BlockLineWidth, int(std::lround(CellSize * BlockLineShare)));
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
    Look.Method = Puzzle->GetMethod(X, Y);
    Look.Given = Look.Method == smFixed && Puzzle->GetCell(X, Y) != triUnset;
    if (Mode == dmDigits) {
        const TMethodLook& Method = MethodLooks[Look.Method];
        Look.TextColor = Method.TextColor;
        Look.Bold = Method.Bold;
    } else {
        Look.Fill = ValueColours[Puzzle->GetCell(X, Y)];
        Look.TextColor = *Look.Fill;
    }
    Look.Top = LeadingLine(Y, N, LineWidth);
    Look.Bottom = TrailingLine(Y, N, LineWidth);
    Look.Left = LeadingLine(X, N, LineWidth);
    Look.Right = TrailingLine(X, N, LineWidth);
    return Look;
}

TCellPaint CellPaint(const TCellLook& Look, const QPalette& Palette, const TCellView& View)
{
    const QColor Text = Palette.color(QPalette::Text);
    const QColor Highlight = Palette.color(QPalette::Highlight);
    TCellPaint Paint;
    Paint.BlockLine = Text;
    Paint.CellLine = CellLineColour(Palette);
    QColor Background = Palette.color(QPalette::Base);
    if (Look.Given && !Look.Fill)
        Background = Blend(Background, Text, GivenShare);
    if (View.Lined)
        Background = Blend(Background, Highlight, LinedShare);
    if (View.Selected) {
        Background = Blend(Background, Highlight, SelectedShare);
        Paint.SelectionFrame = ReadableOn(Highlight, Background);
    }
    Paint.Background = Background;
    if (Look.Fill) {
        Paint.Square = *Look.Fill;
        Paint.GivenMark = Look.Given;
        Paint.Digit = *Look.Fill;
        return Paint;
    }
    const TMethodLook& Method = MethodLooks[Look.Method];
    const QColor Wanted
        = Method.PaletteText ? Text : (View.ColourBlind ? Method.SafeColour : Look.TextColor);
    Paint.Digit = ReadableOn(Wanted, Background);
    Paint.Bold = Look.Bold;
    if (View.ColourBlind)
        Paint.Cue = Method.Cue;
    return Paint;
}

void PaintCell(QPainter& Painter, const QRect& R, const QFont& Font, const QString& Text,
    const TCellLook& Look, const TCellPaint& Paint, bool Lined)
{
    const QRect Inside = WithinLines(R, Look);

    Painter.save();
    Painter.fillRect(R, Paint.Background);
    if (Paint.Square) {
        PaintSquare(Painter, Inside, Paint, Lined);
    } else {
        PaintDigit(Painter, R, Font, Text, Paint);
        PaintCue(Painter, Inside, Paint);
    }
    PaintLines(Painter, R, Look, Paint);
    PaintMarks(Painter, Inside, Look);
    if (Paint.SelectionFrame)
        PaintRing(Painter, Inside, AidMarkWidth, *Paint.SelectionFrame);
    Painter.restore();
}
