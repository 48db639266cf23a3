/*
 * Lets code end an open cell edit the way leaving the cell would, and turns the closing of an
 * editor and a resize into signals, each sent after the base class has done its work.
 */
#include "gui/kavelogrid.h"

#include <QApplication>

TKaveloGrid::TKaveloGrid(QWidget* Parent)
    : QTableWidget(Parent)
{
}

void TKaveloGrid::FinishEditing()
{
    if (state() != EditingState)
        return;
    QWidget* Editor = QApplication::focusWidget();
    // Cell editors are children of the viewport; with the focus elsewhere there is no editor to
    // commit.
    if (Editor == nullptr || !viewport()->isAncestorOf(Editor))
        return;
    // Committing comes first, since closing alone would drop the typed text.
    commitData(Editor);
    closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TKaveloGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    QTableWidget::closeEditor(Editor, Hint);
    emit EditingDone();
}

void TKaveloGrid::resizeEvent(QResizeEvent* Event)
{
    QTableWidget::resizeEvent(Event);
    emit Resized();
}
