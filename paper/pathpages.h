// The solution paths of a booklet's puzzles in words, on text pages after the puzzles and their
// solutions: rows wrapped and counted when the booklet is made, so that its pages are known
// before any is drawn.
#pragma once

#include "logic/logic.h"

#include <QSize>
#include <QString>
#include <vector>

class QPainter;
class QRectF;

// Rows of a text page, and characters in a row at most (words longer than that stand alone).
inline constexpr int32_t PathRowsPerPage = 56;
inline constexpr int32_t PathRowCharacters = 96;
// SVG and PNG text pages: A4 at 150 dots an inch, whatever size the puzzle pages have.
inline constexpr QSize PathPagePixels { 1240, 1754 };

// Heading, the steps numbered from 1 and the path's end, wrapped into rows of at most
// PathRowCharacters characters and cut into pages of PathRowsPerPage rows; a heading never ends
// a page.
std::vector<std::vector<QString>> PathPages(const QString& Heading, const TSolutionPath& Path);

// Draws the rows onto Page within a margin, the font as large as lets every row fit, a bold first
// row when Heading.
void PaintTextPage(
    QPainter& Painter, const std::vector<QString>& Rows, const QRectF& Page, bool Heading);
