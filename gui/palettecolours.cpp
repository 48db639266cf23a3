#include "gui/palettecolours.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double Channel)
{
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
}

// The lightness search stops when the step is below what 8-bit channels can show.
constexpr int SearchSteps = 12;

}

double Luminance(const QColor& Colour)
{
    return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF())
        + 0.0722 * Linear(Colour.blueF());
}

double ContrastRatio(const QColor& A, const QColor& B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

bool IsLight(const QColor& Background)
{
    return ContrastRatio(Background, Qt::black) >= ContrastRatio(Background, Qt::white);
}

// Lightness is searched between the colour's own and black (or white); hue and saturation stay.
// The shade kept is the one closest to the colour that still reads, so that a colour that nearly
// reads hardly changes.
QColor ReadableOn(const QColor& Colour, const QColor& Background)
{
    if (ContrastRatio(Colour, Background) >= ReadableContrast)
        return Colour;
    const QColor Hsl = Colour.toHsl();
    const double Hue = std::max(0.0, double(Hsl.hslHueF()));
    const double Saturation = Hsl.hslSaturationF();
    const double Own = Hsl.lightnessF(), Far = IsLight(Background) ? 0.0 : 1.0;
    // In 8-bit channels, as painted, so that rounding cannot take a shade below the contrast.
    const auto Shade = [&](double Lightness) {
        return QColor(QColor::fromHslF(float(Hue), float(Saturation), float(Lightness)).rgb());
    };
    if (ContrastRatio(Shade(Far), Background) < ReadableContrast)
        return Shade(Far); // nothing of this hue reads better
    double Near = Own, Reads = Far;
    for (int i = 0; i < SearchSteps; ++i) {
        const double Middle = (Near + Reads) / 2;
        (ContrastRatio(Shade(Middle), Background) >= ReadableContrast ? Reads : Near) = Middle;
    }
    return Shade(Reads);
}

QColor Blend(const QColor& From, const QColor& To, double Share)
{
    const auto Mix = [Share](double A, double B) { return A + (B - A) * Share; };
    return QColor::fromRgbF(float(Mix(From.redF(), To.redF())),
        float(Mix(From.greenF(), To.greenF())), float(Mix(From.blueF(), To.blueF())));
}
