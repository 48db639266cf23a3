#include "gui/steadylayout.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

namespace {

void KeepRoomWhenHidden(QWidget& Part)
{
    QSizePolicy Policy = Part.sizePolicy();
    Policy.setRetainSizeWhenHidden(true);
    Part.setSizePolicy(Policy);
}

// Watches the bar's width: each time, the counts get their widths back, and as much as the bar
// lacks is taken from them in turn.
class TCountsGiveWay final : public QObject {
public:
    TCountsGiveWay(QStatusBar& Bar, const QList<QWidget*>& Counts)
        : QObject(&Bar)
        , FBar(Bar)
        , FCounts(Counts)
    {
        for (const QWidget* Count : Counts)
            FWidths << Count->minimumWidth();
        Bar.window()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize)
            Fit();
        return false;
    }

private:
    // The window may be narrower than the bar's parts (a screen or a tiling desktop can make it
    // narrower than it asks for), and the bar then as narrow as the window.
    void Fit()
    {
        for (qsizetype i = 0; i < FCounts.size(); ++i)
            FCounts[i]->setMinimumWidth(FWidths[i]);
        int Lacking = FBar.layout()->minimumSize().width() - FBar.window()->width();
        for (qsizetype i = 0; i < FCounts.size() && Lacking > 0; ++i) {
            const int Given = std::min(Lacking, FWidths[i] - 1);
            FCounts[i]->setMinimumWidth(FWidths[i] - Given);
            Lacking -= Given;
        }
    }

    QStatusBar& FBar;
    QList<QWidget*> FCounts;
    QList<int> FWidths;
};

}

void KeepMessageRoom(QLabel& Message)
{
    KeepRoomWhenHidden(Message);
    const QMargins Margins = Message.contentsMargins();
    Message.setMinimumHeight(MessageLines * Message.fontMetrics().lineSpacing() + Margins.top()
        + Margins.bottom() + 2 * Message.margin());
}

// Hidden, the part keeps its place in the status bar, so that showing it again widens nothing.
void LetGiveWay(QWidget& Part)
{
    Part.setMinimumWidth(1);
    KeepRoomWhenHidden(Part);
}

void LetCountsGiveWay(QStatusBar& Bar, const QList<QWidget*>& Counts)
{
    new TCountsGiveWay(Bar, Counts);
}
