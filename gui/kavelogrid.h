// StringGrid1: the puzzle grid. A plain table that reports the end of every cell edit, and the
// keys and clicks that play a cell without its editor. It lays out and frames the board: equal
// square cells centred in its room, the counts' headers in room kept for them whether they show
// or not, and the frame around the cells. Each cell tells a screen reader where it is, what it
// holds and where that came from.
//
//   +--------------------------------------+
//   |        counts (kept room)            |
//   |  c  +=======================+        |
//   |  o  ||  cells, Side x Side   ||       |   the block of counts and cells lies in the
//   |  u  ||                       ||       |   middle of the widget
//   |  n  +=======================+        |
//   +--------------------------------------+
#pragma once

#include "gui/celllook.h"

#include <QTableWidget>
#include <functional>

class TKaveloGrid final : public QTableWidget {
    Q_OBJECT
public:
    // Tells whether the cell in Column, Row keeps its value, whatever the player does.
    using TLocked = std::function<bool(int Column, int Row)>;

    explicit TKaveloGrid(QWidget* Parent = nullptr);
    // Takes an open cell editor's text into the grid and closes it, as leaving the cell would.
    void FinishEditing();
    // With click play a plain click (left or right) plays the cell instead of choosing it alone;
    // its editor then opens by keys only.
    void SetClickPlay(bool On);
    void SetLocked(TLocked Locked) { FLocked = std::move(Locked); }

    // -- The board's look
    void SetColourBlind(bool On);
    // Tints the row, column and block of the chosen cell.
    void SetHighlightLines(bool On);
    // Whether the room of the counts' headers is kept while they are hidden (the window's grid).
    void SetKeepCountsRoom(bool On);
    // What the grid adds to the look of the cell at Index; its selection comes with the paint.
    TCellView CellView(const QModelIndex& Index) const;
    // The room the Side x Side cells may fill: the widget without the counts' and the frame's.
    QSize CellRoom() const;
    // How much wider and higher the widget must be to show its cells at CellSize unscrolled.
    QSize LackingRoom(int CellSize) const;
    // The name and the description a screen reader gives the cell in Column, Row.
    QString AccessibleText(int Column, int Row, Qt::ItemDataRole Role) const;

signals:
    // After every closed cell editor, however it was closed; the typed text is in the cell.
    void EditingDone();
    // The grid's own size changed, so that its cells may fit it anew.
    void Resized();
    // 0 or 1 pressed on the current cell while no editor is open.
    void DigitPressed(int Digit);
    // Space pressed while no editor is open: the chosen cells are to be emptied.
    void ClearPressed();
    // A plain click with click play on; Forward for the left button.
    void CellClicked(int Column, int Row, bool Forward);
    // A key or click would have opened the editor of a locked cell.
    void LockedCellTouched();

protected:
    bool event(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    // Cells are not searched by their text: a key that opens no editor does nothing.
    void keyboardSearch(const QString&) override { }
    void updateGeometries() override;
    void scrollContentsBy(int Dx, int Dy) override;

private:
    bool PlaysClick(const QMouseEvent* Event) const;
    void FillCells(); // every cell gets an item, so that each has its name
    int32_t BlockSize() const;
    int LineWidth() const;
    QSize CountsRoom() const; // the vertical header's width, the horizontal one's height
    void PaintFrame();

    bool FClickPlay = false;
    TLocked FLocked;
    bool FColourBlind = false;
    bool FHighlightLines = false;
    bool FKeepCountsRoom = true;
    bool FPlacing = false; // updateGeometries is at work
};
