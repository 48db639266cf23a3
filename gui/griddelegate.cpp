/*
 * Joins two sources for each painted cell: the look comes from FLook, with the column as X and the
 * row as Y, and the view from the grid.
 */
#include "gui/griddelegate.h"
#include "gui/kavelogrid.h"

TGridDelegate::TGridDelegate(TLookSource Look, QObject* Parent)
    : QStyledItemDelegate(Parent)
    , FLook(std::move(Look))
{
}

void TGridDelegate::paint(
    QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const TCellLook Look = FLook(Index.column(), Index.row());
    const auto* Grid = qobject_cast<const TKaveloGrid*>(Option.widget);
    TCellView View = Grid != nullptr ? Grid->CellView(Index) : TCellView();
    // Set after CellView, so the selection painted is the one in Option, also without a
    // TKaveloGrid.
    View.Selected = Option.state & QStyle::State_Selected;
    PaintCell(*Painter, Option.rect, Option.font, Index.data(Qt::DisplayRole).toString(), Look,
        CellPaint(Look, Option.palette, View), View.Lined);
}
