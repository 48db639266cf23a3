// Puzzles on paper: a booklet of pages with 1, 2, 4 or 6 puzzles each, their solutions on
// pages of their own after them, printed or written as PDF (one file), SVG or PNG (one file a
// page).
#pragma once

#include "logic/logic.h"
#include "paper/paperformats.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

struct TPaperOptions {
    int32_t PerPage = 1; // one of PuzzlesPerPageChoices
    bool Solutions = false; // solution pages after the puzzle pages
    bool Titles = true;
    bool Paths = false; // after those, each puzzle's solution path in words on text pages
};

struct TPaperEntry {
    QString Name;
    const TKavelo* Puzzle = nullptr; // not owned; must outlive the booklet built from it
};

// The pages of a booklet, each a list of puzzles with their titles, solved when asked for.
class TBooklet {
public:
    // Solves a clone of every puzzle when Options asks for solutions or titles, and explains
    // each when it asks for paths; Progress can cancel that.
    TBooklet(const std::vector<TPaperEntry>& Entries, const TPaperOptions& Options,
        TProgress* Progress = nullptr);
    int32_t PageCount() const { return int32_t(FPages.size()); }
    // Draws page Page into Area.
    void PaintPage(QPainter& Painter, int32_t Page, const QRectF& Area) const;
    // Every page, one after another, on a printer or PDF writer.
    void Print(QPagedPaintDevice& Device) const;

    // Area of the Slot-th puzzle (0 ... PerPage-1) on a page: two columns from 4 a page on,
    // rows top to bottom, each slot with a margin.
    static QRectF SlotArea(const QRectF& Page, int32_t PerPage, int32_t Slot);

    // One file's content per format: PDF the whole booklet, SVG and PNG one page.
    QByteArray Pdf() const;
    QByteArray Svg(int32_t Page) const;
    QByteArray Png(int32_t Page) const;

private:
    struct TSlot {
        const TKavelo* Puzzle;
        QString Title;
    };
    // Puzzles in slots, or rows of text, the first a heading when Heading.
    struct TPage {
        std::vector<TSlot> Slots;
        std::vector<QString> Rows;
        bool Heading = false;
    };
    std::vector<std::unique_ptr<TKavelo>> FSolutions; // owned copies, null where none exists
    std::vector<TPage> FPages;
    int32_t FPerPage = 1;
    int32_t FLargestSide = 0;
    // SVG and PNG pages: PaperCellPixels a cell for puzzles, PathPagePixels for text.
    QSize ImagePageSize(int32_t Page) const;
};

// The files one export writes: OutPath itself, or for SVG and PNG booklets of several pages
// OutPath with "-1", "-2", ... before its extension.
std::vector<QString> PaperFileNames(const QString& OutPath, int32_t PageCount, TPaperFormat Format);

struct TPaperFile {
    QString Name;
    QByteArray Content;
};
// Every file of the booklet in Format, rendered in memory, named by PaperFileNames.
std::vector<TPaperFile> RenderBooklet(
    const TBooklet& Booklet, TPaperFormat Format, const QString& OutPath);

// Renders every page first and then writes each file with WriteFileAtomically, so that a failure
// leaves no partial file behind. Raises EKaveloError with a German message naming the file.
void ExportBooklet(const TBooklet& Booklet, TPaperFormat Format, const QString& OutPath);
