// The window's parts that must not move the grid when they change, and the status bar's parts
// that must stay in reach: the message below the grid keeps the room of its lines while it is
// empty or hidden; a status text gives way rather than widening the window, and in a narrow
// window the counts give up their room before the clock and the display mode do.
#pragma once

#include <QList>

class QLabel;
class QStatusBar;
class QWidget;

// Lines of a message that always have their room below the grid; a longer one takes more.
inline constexpr int MessageLines = 2;

// Message keeps the room of MessageLines lines of its font, shown or not.
void KeepMessageRoom(QLabel& Message);
// A part of the status bar that gives up its room first, so that a long text there neither
// widens the window nor pushes the clock or the display mode out of sight.
void LetGiveWay(QWidget& Part);
// Counts, parts of Bar in the order in which they give way, keep the widths they have now
// whenever the bar has the room; in a narrower bar they shrink first, so that its other parts
// keep theirs.
void LetCountsGiveWay(QStatusBar& Bar, const QList<QWidget*>& Counts);
