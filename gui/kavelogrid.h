// StringGrid1: the puzzle grid. A plain table that reports the end of every cell edit.
#pragma once

#include <QTableWidget>

class TKaveloGrid final : public QTableWidget {
    Q_OBJECT
public:
    explicit TKaveloGrid(QWidget* Parent = nullptr);
    // Takes an open cell editor's text into the grid and closes it, as leaving the cell would.
    void FinishEditing();

signals:
    // After every closed cell editor, however it was closed; the typed text is in the cell.
    void EditingDone();
    // The grid's own size changed, so that its cells may fit it anew.
    void Resized();

protected:
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void resizeEvent(QResizeEvent* Event) override;
};
