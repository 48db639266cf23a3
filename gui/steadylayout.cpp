#include "gui/steadylayout.h"

#include <QLabel>

void KeepMessageRoom(QLabel& Message)
{
    QSizePolicy Policy = Message.sizePolicy();
    Policy.setRetainSizeWhenHidden(true);
    Message.setSizePolicy(Policy);
    const QMargins Margins = Message.contentsMargins();
    Message.setMinimumHeight(MessageLines * Message.fontMetrics().lineSpacing() + Margins.top()
        + Margins.bottom() + 2 * Message.margin());
}

// Hidden, the part keeps its place in the status bar, so that showing it again widens nothing.
void LetGiveWay(QWidget& Part)
{
    Part.setMinimumWidth(1);
    QSizePolicy Policy = Part.sizePolicy();
    Policy.setRetainSizeWhenHidden(true);
    Part.setSizePolicy(Policy);
}
