// StringGrid1: the puzzle grid. A plain table that reports the end of every cell edit, and the
// keys and clicks that play a cell without its editor.
#pragma once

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
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    // Cells are not searched by their text: a key that opens no editor does nothing.
    void keyboardSearch(const QString&) override { }

private:
    bool PlaysClick(const QMouseEvent* Event) const;

    bool FClickPlay = false;
    TLocked FLocked;
};
