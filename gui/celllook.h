// How one grid cell looks, decided apart from any painting so that it can be checked without
// pixels; TGridDelegate then paints exactly that.
#pragma once

#include "logic/logic.h"

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <optional>

enum TDisplayMode : int32_t { dmDigits, dmColours };

struct TDisplayModeInfo {
    TDisplayMode Mode;
    const char* Label; // item of ComboBox1, at index Mode
};
inline constexpr std::array<TDisplayModeInfo, 2> DisplayModes = { {
    { dmDigits, "Anzeige mit Zahlen" },
    { dmColours, "Anzeige durch Farben" },
} };

inline const QColor AidMarkColour = QColor(255, 0, 255); // magenta
inline constexpr int AidMarkWidth = 2;
// The wave over a grid just solved: gold, half seen through, so that digits and squares show.
inline const QColor FinishColour = QColor(255, 190, 0, 150);
inline const QColor PathMarkColour = QColor(255, 128, 0); // orange
inline constexpr int PathCellMarkWidth = 3;
inline constexpr int PathUnitMarkWidth = 1;

// Width in pixels of every block line at the default cell size; a line between two blocks is
// shared by the two cells.
inline constexpr int BlockLineWidth = 3;
// Cells never shrink below the form's size, in pixels.
inline constexpr int DefaultCellSize = 20;

// The text a cell holding Value shows: "", "0" or "1".
QString ValueText(trilean Value);

// Base, the window's font, grown for digits in cells of CellSize pixels.
QFont CellFont(const QFont& Base, int CellSize);

struct TCellLook {
    QColor TextColor = Qt::black;
    bool Bold = false;
    std::optional<QColor> Fill; // colour mode: the value's colour, hiding the digit
    // Part of a block line that lies inside this cell, in pixels; 0 where there is none.
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    // Playing aids, in a colour that no method uses and both display modes show: a cross for
    // an entry the check found wrong, a frame for a cell of a row, column or block that holds
    // too many zeros or ones.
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

class TGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TLookSource = std::function<TCellLook(int32_t X, int32_t Y)>;
    TGridDelegate(TLookSource Look, QObject* Parent);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
        const QModelIndex& Index) const override;

private:
    TLookSource FLook;
};
