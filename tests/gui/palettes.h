// A light palette as Qt's own style gives it, and a dark one as GTK's dark Adwaita theme gives it
// to Qt; its mid colour stands too close to the base to draw lines with.
#pragma once

#include <QPalette>

inline QPalette LightPalette()
{
    QPalette Palette(QColor(239, 239, 239));
    Palette.setColor(QPalette::Base, Qt::white);
    Palette.setColor(QPalette::Text, Qt::black);
    Palette.setColor(QPalette::Mid, QColor(184, 184, 184));
    Palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return Palette;
}

inline QPalette DarkPalette()
{
    QPalette Palette(QColor(53, 53, 53));
    Palette.setColor(QPalette::Base, QColor(45, 45, 45));
    Palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    for (const QPalette::ColorRole Role :
        { QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::BrightText })
        Palette.setColor(Role, QColor(238, 238, 236));
    Palette.setColor(QPalette::Mid, QColor(55, 55, 55));
    Palette.setColor(QPalette::Highlight, QColor(21, 83, 158));
    Palette.setColor(QPalette::HighlightedText, Qt::white);
    return Palette;
}
