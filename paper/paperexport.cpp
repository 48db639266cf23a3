/*
 * Lays puzzles, their solutions and their solution paths out on pages, and renders those as PDF,
 * SVG or PNG. The constructor does the solving and fixes the list of pages; the painting methods
 * are const and only read it. PaintPage draws one page into whatever rectangle it is given, and
 * the three formats differ just in the device they set up for it. Slots point to the caller's
 * puzzles or to solutions the booklet keeps, so the entries' puzzles must outlive the booklet.
 */
#include "paper/paperexport.h"
#include "files/files.h"
#include "paper/pathpages.h"
#include "paper/puzzlepainter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace {

struct TSlotGrid {
    int32_t Columns, Rows;
};

// Two columns from four puzzles on, one below that: 6 gives 2 by 3 slots, 3 gives 1 by 3.
TSlotGrid SlotGrid(int32_t PerPage)
{
    return PerPage >= 4 ? TSlotGrid { 2, PerPage / 2 } : TSlotGrid { 1, PerPage };
}

// Room around each puzzle, as a part of its slot's shorter edge.
constexpr qreal SlotMarginShare = 0.04;

// Solves a clone, so the caller's puzzle stays as it is; null when no solution was reached.
std::unique_ptr<TKavelo> SolutionOf(const TKavelo& Puzzle, TProgress* Progress)
{
    std::unique_ptr<TKavelo> solution = Puzzle.Clone();
    return solution->Solve(false, false, Progress).Solved ? std::move(solution) : nullptr;
}

QString EntryTitle(const QString& Kind, size_t Number, const TKavelo& Puzzle,
    const TKavelo* Solution, const QString& Name)
{
    // The paper title is appended rather than passed through arg, so a percent sign in a puzzle's
    // name is not taken for a placeholder.
    return QStringLiteral("%1 %2 · ").arg(Kind).arg(Number) + PaperTitle(Puzzle, Solution, Name);
}

// The painter ends on return, which completes the SVG output before the caller reads its buffer.
void Paint(QPaintDevice& Device, const TBooklet& Booklet, int32_t Page)
{
    QPainter painter(&Device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Booklet.PaintPage(painter, Page, QRectF(0, 0, Device.width(), Device.height()));
}

} // namespace

TBooklet::TBooklet(
    const std::vector<TPaperEntry>& Entries, const TPaperOptions& Options, TProgress* Progress)
    : FPerPage(Options.PerPage)
{
    for (const TPaperEntry& entry : Entries) {
        FLargestSide = std::max(FLargestSide, entry.Puzzle->Side());
        // Titles need the solution as well. A null is stored where there is none, so that
        // FSolutions keeps the same indices as Entries.
        FSolutions.push_back(
            Options.Solutions || Options.Titles ? SolutionOf(*entry.Puzzle, Progress) : nullptr);
    }
    auto addSlot = [this](const TKavelo* Puzzle, const QString& Title) {
        // A slot opens a new page when there is none yet, when the last one is a text page or when
        // it is full: five puzzles at two per page take three pages.
        if (FPages.empty() || !FPages.back().Rows.empty()
            || int32_t(FPages.back().Slots.size()) == FPerPage)
            FPages.emplace_back();
        FPages.back().Slots.push_back({ Puzzle, Title });
    };
    const auto title = [&](const QString& Kind, size_t i, const TKavelo* Solution) {
        return EntryTitle(Kind, i + 1, *Entries[i].Puzzle, Solution, Entries[i].Name);
    };
    for (size_t i = 0; i < Entries.size(); ++i)
        addSlot(Entries[i].Puzzle,
            Options.Titles ? title(QStringLiteral("Rätsel"), i, FSolutions[i].get()) : QString());
    if (Options.Solutions) {
        // Solutions start on a page of their own.
        FPages.emplace_back();
        for (size_t i = 0; i < Entries.size(); ++i) {
            const TKavelo* solution = FSolutions[i].get();
            // An unsolved entry shows the puzzle itself, and then carries a title even with titles
            // switched off, since nothing else would tell it from a solution.
            const QString kind
                = solution ? QStringLiteral("Lösung") : QStringLiteral("Keine Lösung für");
            addSlot(solution ? solution : Entries[i].Puzzle,
                Options.Titles || !solution ? title(kind, i, solution) : QString());
        }
        // Without entries the page opened above got no slots and would come out blank.
        if (FPages.back().Slots.empty())
            FPages.pop_back();
    }
    if (!Options.Paths)
        return;
    // Each path starts on a page of its own, headed by its puzzle's title and grade.
    for (size_t i = 0; i < Entries.size(); ++i) {
        // The solution handed to the title is null here if neither solutions nor titles were asked
        // for, even when the puzzle has one.
        const TSolutionPath path = Entries[i].Puzzle->ExplainSolution(Progress);
        const QString heading = QStringLiteral("Lösungsweg zu ")
            + title(QStringLiteral("Rätsel"), i, FSolutions[i].get())
            + QStringLiteral(" · Grad %1").arg(path.Grade);
        const std::vector<std::vector<QString>> pages = PathPages(heading, path);
        for (size_t k = 0; k < pages.size(); ++k)
            FPages.push_back({ {}, pages[k], k == 0 });
    }
}

// Slots run row by row from the top left. On a 1000 by 1400 page with four puzzles, slot 3 starts
// at (500, 700), measures 500 by 700 and loses a margin of 20 on each edge, which leaves 460 by
// 660.
QRectF TBooklet::SlotArea(const QRectF& Page, int32_t PerPage, int32_t Slot)
{
    const TSlotGrid grid = SlotGrid(PerPage);
    const qreal width = Page.width() / grid.Columns;
    const qreal height = Page.height() / grid.Rows;
    const QRectF slot(Page.left() + (Slot % grid.Columns) * width,
        Page.top() + (Slot / grid.Columns) * height, width, height);
    const qreal margin = std::min(width, height) * SlotMarginShare;
    return slot.adjusted(margin, margin, -margin, -margin);
}

void TBooklet::PaintPage(QPainter& Painter, int32_t Page, const QRectF& Area) const
{
    const TPage& page = FPages[size_t(Page)];
    // Rows decide the kind of page: one with any rows is text, and its slots are not looked at.
    if (!page.Rows.empty())
        return PaintTextPage(Painter, page.Rows, Area, page.Heading);
    for (size_t i = 0; i < page.Slots.size(); ++i)
        PaintPuzzle(Painter, *page.Slots[i].Puzzle, SlotArea(Area, FPerPage, int32_t(i)),
            page.Slots[i].Title);
}

void TBooklet::Print(QPagedPaintDevice& Device) const
{
    QPainter painter(&Device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int32_t page = 0; page < PageCount(); ++page) {
        // The device begins on its first page, so a call before page 0 would put a blank sheet in
        // front.
        if (page > 0)
            Device.newPage();
        PaintPage(painter, page, QRectF(0, 0, Device.width(), Device.height()));
    }
}

QSize TBooklet::ImagePageSize(int32_t Page) const
{
    if (!FPages[size_t(Page)].Rows.empty())
        return PathPagePixels;
    // A slot holds the largest grid at about PaperCellPixels a cell, with its title line.
    const qreal grid = FLargestSide * PaperCellPixels + PaperCellPixels * BlockLineShare;
    // Undoes the margins of SlotArea, which take their share off both sides of the width, the
    // shorter edge: a grid of 900 pixels needs 900 / 0.92, rounded up to 979. The largest side of
    // all entries counts, so every page of slots has the same size.
    const int width = int(std::ceil(grid / (1 - 2 * SlotMarginShare)));
    const int height = int(std::ceil(width * (1 + TitleShare)));
    const TSlotGrid pageSlots = SlotGrid(FPerPage);
    return QSize(width * pageSlots.Columns, height * pageSlots.Rows);
}

QByteArray TBooklet::Pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is read, so that the document is
        // finished by then. Resolution and layout are set before Print, which takes its page area
        // from the device's width and height.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Kavelo"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        Print(writer);
    }
    return buffer.data();
}

QByteArray TBooklet::Svg(int32_t Page) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Size and view box agree, so one drawing unit is one pixel; Paint reads the size back from
    // the generator, so it must be set first.
    generator.setSize(ImagePageSize(Page));
    generator.setViewBox(QRect(QPoint(0, 0), ImagePageSize(Page)));
    generator.setTitle(QStringLiteral("Kavelo"));
    Paint(generator, *this, Page);
    return buffer.data();
}

QByteArray TBooklet::Png(int32_t Page) const
{
    QImage image(ImagePageSize(Page), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the pages are painted without a background of their
    // own here.
    image.fill(Qt::white);
    Paint(image, *this, Page);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A PDF holds all pages in one file and a single page keeps the path as given. Otherwise pages are
// numbered from 1 before the last suffix: three pages of "a.b.svg" become "a.b-1.svg" to
// "a.b-3.svg", and "a" becomes "a-1" and so on.
std::vector<QString> PaperFileNames(const QString& OutPath, int32_t PageCount, TPaperFormat Format)
{
    if (Format == pfPdf || PageCount == 1)
        return { OutPath };
    const QFileInfo info(OutPath);
    const QString suffix
        = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString stem = OutPath.left(OutPath.size() - suffix.size());
    std::vector<QString> names;
    for (int32_t page = 1; page <= PageCount; ++page)
        names.push_back(QStringLiteral("%1-%2%3").arg(stem).arg(page).arg(suffix));
    return names;
}

std::vector<TPaperFile> RenderBooklet(
    const TBooklet& Booklet, TPaperFormat Format, const QString& OutPath)
{
    const std::vector<QString> names = PaperFileNames(OutPath, Booklet.PageCount(), Format);
    std::vector<TPaperFile> files;
    // For a PDF there is one name, so the whole booklet is rendered once; for images the index is
    // the page, counted from 0.
    for (size_t page = 0; page < names.size(); ++page) {
        const auto p = int32_t(page);
        files.push_back({ names[page],
            Format == pfPdf       ? Booklet.Pdf()
                : Format == pfSvg ? Booklet.Svg(p)
                                  : Booklet.Png(p) });
    }
    return files;
}

// All files are rendered in memory before the first is written, so a failure while rendering
// leaves the disk untouched. Each file is then written by itself, and those already written stay
// if a later one throws.
void ExportBooklet(const TBooklet& Booklet, TPaperFormat Format, const QString& OutPath)
{
    for (const TPaperFile& file : RenderBooklet(Booklet, Format, OutPath))
        WriteFileAtomically(file.Name.toStdString(), file.Content.toStdString());
}
