// How one grid cell looks, decided apart from any painting so that it can be checked without
// pixels: CellLook says what the puzzle makes of the cell, CellPaint turns that into the colours
// of a palette, and TGridDelegate paints exactly that.
//
//   +===========+-----------+  block line: BoardLineWidth, shared by the cells on both sides
//   ||  given  ||           |  cell line: one pixel, along each top and left edge that carries
//   ||   [1]   ||    0      |             no block line
//   +===========+-----------+  the frame's outer part lies outside the cells (the grid's own)
#pragma once

#include "logic/logic.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <array>
#include <optional>

class QPainter;

enum TDisplayMode : int32_t { dmDigits, dmColours };

struct TDisplayModeInfo {
    TDisplayMode Mode;
    const char* Label; // item of ComboBox1, at index Mode
};
inline constexpr std::array<TDisplayModeInfo, 2> DisplayModes = { {
    { dmDigits, "Anzeige mit Zahlen" },
    { dmColours, "Anzeige durch Farben" },
} };

// The playing aids' marks, in colours that no method uses and both display modes show, each in
// a shape of its own: a frame where a rule is broken, a cross where "Prüfen" found an error.
inline const QColor RuleBreakColour = QColor(255, 0, 255); // magenta
inline const QColor WrongColour = QColor(230, 75, 0); // orange red
inline constexpr int AidMarkWidth = 2;
// The wave over a grid just solved: gold, half seen through, so that digits and squares show.
inline const QColor FinishColour = QColor(255, 190, 0, 150);
inline const QColor PathMarkColour = QColor(255, 128, 0); // orange
inline constexpr int PathCellMarkWidth = 3;
inline constexpr int PathUnitMarkWidth = 1;

// Width in pixels of every block line at the default cell size.
inline constexpr int BlockLineWidth = 3;
// Cells never shrink below the form's size, in pixels.
inline constexpr int DefaultCellSize = 20;

// Block lines of cells CellSize pixels wide: 3 pixels up to cells of about 50, then growing
// with the cell as on paper (3 pixels at 40). Every block line, the frame included, lies half in
// the cells on either side of its edge, so that all cells keep the same room.
int BoardLineWidth(int CellSize);

// The text a cell holding Value shows: "", "0" or "1".
QString ValueText(trilean Value);

// Base, the window's font, grown for the editor of cells of CellSize pixels.
QFont CellFont(const QFont& Base, int CellSize);

struct TCellLook {
    QColor TextColor = Qt::black; // the method's colour as on a light base
    bool Bold = false;
    std::optional<QColor> Fill; // colour mode: the value's colour, hiding the digit
    TSolutionMethod Method = smUnknown;
    bool Given = false; // a filled cell of the puzzle as it was given, in either mode
    // Part of a block line that lies inside this cell, in pixels; 0 where there is none. A top
    // or left edge without one carries a cell line.
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    // Playing aids: a cross for an entry the check found wrong, a frame for a cell of a row,
    // column or block that holds too many zeros or ones.
    bool Wrong = false;
    bool RuleBroken = false;
    bool Finished = false; // the finish's wave covers the cell
    // A step of the solution path: its cell, and the cells of the rows, columns or blocks that
    // give its reason, framed in a colour of their own.
    bool PathCell = false;
    bool PathUnit = false;
    bool operator==(const TCellLook&) const = default;
};

// Cell (X, Y) of Puzzle, with block lines LineWidth pixels wide. A cell the puzzle does not
// have (the grid can lag behind the puzzle) looks plain.
TCellLook CellLook(
    const TKavelo* Puzzle, int32_t X, int32_t Y, TDisplayMode Mode, int LineWidth = BlockLineWidth);

// What the grid adds to a cell beyond the puzzle.
struct TCellView {
    bool Selected = false;
    bool Lined = false; // in the row, column or block of the chosen cell, which are tinted
    bool ColourBlind = false; // "Farbenblind-freundlich": other hues and a cue per method
};

// The mark a method's digits carry in the colour-blind set, beside their colour.
enum TMethodCue : int32_t { mcNone, mcItalic, mcTriangle, mcSquare, mcDot };

struct TCellPaint {
    QColor Background;
    QColor Digit; // reads on Background at ReadableContrast or better
    QColor CellLine;
    QColor BlockLine;
    std::optional<QColor> Square; // colour mode: the value's square
    bool GivenMark = false; // colour mode: a given's square carries a smaller one
    std::optional<QColor> SelectionFrame;
    bool Bold = false;
    TMethodCue Cue = mcNone;
    bool operator==(const TCellPaint&) const = default;
};

// The colours of Look in Palette: digits and lines in the palette's text colours, the methods'
// colours in shades that read on the cell, givens on a faint fill.
TCellPaint CellPaint(const TCellLook& Look, const QPalette& Palette, const TCellView& View);

// Paints a cell of the board into R: its fill, digit or square, lines and marks, the lines last
// but for the marks, so that no fill covers them. Lined: colour mode's squares carry lines.
void PaintCell(QPainter& Painter, const QRect& R, const QFont& Font, const QString& Text,
    const TCellLook& Look, const TCellPaint& Paint, bool Lined);
