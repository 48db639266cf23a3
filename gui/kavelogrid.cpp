#include "gui/kavelogrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TKaveloGrid::TKaveloGrid(QWidget* Parent)
    : QTableWidget(Parent)
{
}

void TKaveloGrid::FinishEditing()
{
    if (state() != EditingState)
        return;
    QWidget* Editor = QApplication::focusWidget();
    if (Editor == nullptr || !viewport()->isAncestorOf(Editor))
        return;
    commitData(Editor);
    closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TKaveloGrid::SetClickPlay(bool On)
{
    FClickPlay = On;
    const EditTriggers Keys = AnyKeyPressed | EditKeyPressed;
    setEditTriggers(On ? Keys : Keys | DoubleClicked);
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

// The keys that play a cell at once; the keypad's digits count as digits.
void TKaveloGrid::keyPressEvent(QKeyEvent* Event)
{
    const bool Plain = (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (Plain && state() != EditingState) {
        switch (Event->key()) {
        case Qt::Key_0:
        case Qt::Key_1:
            emit DigitPressed(Event->key() - Qt::Key_0);
            return;
        case Qt::Key_Space:
            emit ClearPressed();
            return;
        default:
            break;
        }
    }
    QTableWidget::keyPressEvent(Event);
}

bool TKaveloGrid::PlaysClick(const QMouseEvent* Event) const
{
    return FClickPlay && Event->modifiers() == Qt::NoModifier
        && (Event->button() == Qt::LeftButton || Event->button() == Qt::RightButton)
        && indexAt(Event->position().toPoint()).isValid();
}

// The click chooses the cell as always, then plays it.
void TKaveloGrid::mousePressEvent(QMouseEvent* Event)
{
    QTableWidget::mousePressEvent(Event);
    if (PlaysClick(Event)) {
        const QModelIndex Cell = indexAt(Event->position().toPoint());
        emit CellClicked(Cell.column(), Cell.row(), Event->button() == Qt::LeftButton);
    }
}

// A quick second click plays the cell once more, as a second click a little later would.
void TKaveloGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (PlaysClick(Event))
        mousePressEvent(Event);
    else
        QTableWidget::mouseDoubleClickEvent(Event);
}

bool TKaveloGrid::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
    if (Index.isValid() && (editTriggers() & Trigger) && FLocked
        && FLocked(Index.column(), Index.row())) {
        emit LockedCellTouched();
        return false;
    }
    return QTableWidget::edit(Index, Trigger, Event);
}
