// The window's parts that must not move the grid when they change: the message below it keeps
// the room of its lines while it is empty or hidden.
#pragma once

class QLabel;

// Lines of a message that always have their room below the grid; a longer one takes more.
inline constexpr int MessageLines = 2;

// Message keeps the room of MessageLines lines of its font, shown or not.
void KeepMessageRoom(QLabel& Message);
