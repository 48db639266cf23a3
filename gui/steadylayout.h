// The window's parts that must not move the grid when they change: the message below it keeps
// the room of its lines while it is empty or hidden, and a status text gives way rather than
// widening the window.
#pragma once

class QLabel;
class QWidget;

// Lines of a message that always have their room below the grid; a longer one takes more.
inline constexpr int MessageLines = 2;

// Message keeps the room of MessageLines lines of its font, shown or not.
void KeepMessageRoom(QLabel& Message);
// A part of the status bar that gives up its room first, so that a long text there neither
// widens the window nor pushes the clock or the display mode out of sight.
void LetGiveWay(QWidget& Part);
