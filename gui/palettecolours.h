// Colour arithmetic for the grid: how readable one colour is on another (WCAG 2 contrast), and
// the shade of a colour that is readable on a given background.
#pragma once

#include <QColor>

// WCAG AA for text: 4.5 : 1.
inline constexpr double ReadableContrast = 4.5;

// Relative luminance of an opaque colour, 0 (black) to 1 (white).
double Luminance(const QColor& Colour);
// (L1 + 0.05) / (L2 + 0.05) of the lighter over the darker colour: 1 to 21.
double ContrastRatio(const QColor& A, const QColor& B);
// True for a background on which black reads better than white.
bool IsLight(const QColor& Background);
// Colour itself when it reaches ReadableContrast on Background; else the nearest shade of the
// same hue that does, darker on a light background and lighter on a dark one.
QColor ReadableOn(const QColor& Colour, const QColor& Background);
// From, moved the part Share (0 to 1) of the way towards To.
QColor Blend(const QColor& From, const QColor& To, double Share);
