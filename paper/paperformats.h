// The paper formats and page layouts on offer, without Qt, so that the command line can name
// them in its table without loading the painter.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

enum TPaperFormat : int32_t { pfPdf, pfSvg, pfPng };

struct TPaperFormatName {
    TPaperFormat Value;
    const char* Word; // command line and file extension
    const char* Filter; // file dialog
};
inline constexpr TPaperFormatName PaperFormatNames[] = {
    { pfPdf, "pdf", "PDF-Dokument (*.pdf)" },
    { pfSvg, "svg", "SVG-Bild (*.svg)" },
    { pfPng, "png", "PNG-Bild (*.png)" },
};
static_assert(std::size(PaperFormatNames) == pfPng + 1);

inline constexpr std::array<int32_t, 4> PuzzlesPerPageChoices = { 1, 2, 4, 6 };
