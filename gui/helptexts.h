// The help of "Hilfe": the rules with a worked 4 x 4 example drawn as the grid draws it, the keys
// and mouse actions, what the colours mean, and the list of every shortcut the menus carry.
#pragma once

#include <QString>

class QMenuBar;
class QPalette;
class QTextDocument;

// The rules as HTML; its pictures come from AddExampleImages.
QString RulesHtml();
// The example's puzzle and its solution, as the grid paints them with Palette, put into
// Document under the names RulesHtml uses.
void AddExampleImages(QTextDocument& Document, const QPalette& Palette);
// Every item of Bar's menus that has keys, in menu order, with the keys as the menus show them.
QString ShortcutsHtml(const QMenuBar& Bar);
