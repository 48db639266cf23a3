// One puzzle drawn on any paint device: the window's print preview, the printer, PDF, SVG and
// PNG all go through PaintPuzzle, so paper looks the same wherever it comes from.
//
//   +------------------------------+
//   | title (optional)             |
//   |   +---+---+  block lines     |
//   |   |   |   |  3/40 of a cell, |
//   |   +---+---+  cell lines 1/40 |
//   +------------------------------+
#pragma once

#include "logic/logic.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Line widths as parts of a cell: at 40 pixels a cell, 3-pixel block lines and 1-pixel cell
// lines.
inline constexpr qreal PaperCellPixels = 40;
inline constexpr qreal BlockLineShare = 3 / PaperCellPixels;
inline constexpr qreal CellLineShare = 1 / PaperCellPixels;
// The digits' font size (in pixels) as a part of a cell, on paper and on screen.
inline constexpr qreal DigitShare = 0.6;
// Height of the title line as a part of the area's shorter edge.
inline constexpr qreal TitleShare = 0.07;

// Where the grid lies in an area: square, centred below the title line when there is one.
struct TPaperGrid {
    QPointF Origin; // top left corner of cell (0, 0)
    qreal Cell = 0; // edge of one cell
};
TPaperGrid PaperGrid(const QRectF& Area, int32_t Side, bool WithTitle);

// The title of a puzzle on paper: its size, the difficulty score of Solution when given, and
// Name when not empty, for instance "16 × 16 · Schwierigkeit 213 · Kavelo".
QString PaperTitle(const TKavelo& Puzzle, const TKavelo* Solution, const QString& Name);

// Draws Text in the painter's font and pen with the middle of its ink at Centre: digits sit in
// the middle of their cell whatever room the font leaves above and below them.
void DrawInkCentred(QPainter& Painter, const QPointF& Centre, const QString& Text);

// Draws Puzzle into Area with Title above it (none when empty). Givens are bold; cells found by
// the program or typed are plain, so that a printed solution still shows what was given.
void PaintPuzzle(
    QPainter& Painter, const TKavelo& Puzzle, const QRectF& Area, const QString& Title);
