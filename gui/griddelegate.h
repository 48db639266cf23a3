// TGridDelegate paints the board's cells as the window's looks say, in the grid's view of them
// (its chosen cell, its toggles).
#pragma once

#include "gui/celllook.h"

#include <QStyledItemDelegate>
#include <functional>

class TGridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TLookSource = std::function<TCellLook(int32_t X, int32_t Y)>;
    TGridDelegate(TLookSource Look, QObject* Parent);
    TCellLook Look(int32_t X, int32_t Y) const { return FLook(X, Y); }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
        const QModelIndex& Index) const override;

private:
    TLookSource FLook;
};
