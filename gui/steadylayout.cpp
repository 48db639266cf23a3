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
