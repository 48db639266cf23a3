// Paper output: pixels of a PNG, the pages of a PDF booklet, the text of an SVG.
#include "files/files.h"
#include "fixtures.h"
#include "paper/paperexport.h"
#include "paper/pathpages.h"
#include "paper/puzzlepainter.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Block size 2: block lines after every second cell.
const std::vector<std::string> KnownRows = { "1...", "..0.", "....", "...1" };

// The threshold lies low enough that the grey cell lines do not count as dark, only black lines
// and digits.
bool Dark(QRgb Pixel) { return qGray(Pixel) < 64; }

// Dark pixels inside cell (X, Y), well clear of its lines.
int DarkPixelsInCell(const QImage& Image, const TPaperGrid& Grid, int32_t X, int32_t Y)
{
    // The margin keeps the black block lines out of the count: in a cell 100 pixels wide it is 15,
    // which leaves 70 x 70 pixels to look at.
    const int inset = int(Grid.Cell * 0.15);
    const int left = int(Grid.Origin.x() + X * Grid.Cell),
              top = int(Grid.Origin.y() + Y * Grid.Cell);
    int dark = 0;
    for (int x = left + inset; x < left + int(Grid.Cell) - inset; ++x)
        for (int y = top + inset; y < top + int(Grid.Cell) - inset; ++y)
            dark += Dark(Image.pixel(x, y));
    return dark;
}

// Seeds 100, 101 and so on give the same puzzles on every run. The snapshots go into Dir, which
// the caller owns and which is deleted with its contents.
std::vector<std::unique_ptr<TKavelo>> GeneratedPuzzles(int Count, const QTemporaryDir& Dir)
{
    std::vector<std::unique_ptr<TKavelo>> puzzles;
    for (int i = 0; i < Count; ++i) {
        auto p = TKavelo::Create(2);
        p->Generate(dNormal, {},
            TGenerateSettings {
                SnapshotWriter({ Dir.filePath(QStringLiteral("snapshot.txt")).toStdString() }),
                uint32_t(100 + i) });
        puzzles.push_back(std::move(p));
    }
    return puzzles;
}

// The entries only borrow the puzzles through raw pointers, so Puzzles must outlive them and
// whatever reads them.
std::vector<TPaperEntry> Entries(const std::vector<std::unique_ptr<TKavelo>>& Puzzles)
{
    std::vector<TPaperEntry> entries;
    for (size_t i = 0; i < Puzzles.size(); ++i)
        entries.push_back({ QStringLiteral("Nr %1").arg(i), Puzzles[i].get() });
    return entries;
}

} // namespace

// Qt Test calls the private slots as tests, in the order declared. They share no members, so each
// one sets up its own puzzles and folder.
class TPaperTest : public QObject {
    Q_OBJECT
private slots:
    void PngHasBlockLinesAndDigitsWhereTheCellsAre();
    void PdfBookletHasPuzzleAndSolutionPages();
    void SvgHoldsTheDigitsAsText();
    void ImagePagesGetNumberedFiles();
    void FailedWriteNamesTheFileAndLeavesNothing();
    void PathPagesComeLastWhenAskedFor();
    void PathPagesHoldEveryStepInOrder();
};

void TPaperTest::PngHasBlockLinesAndDigitsWhereTheCellsAre()
{
    const auto puzzle = Grid(2, KnownRows);
    const TBooklet booklet({ { QString(), puzzle.get() } }, { 1, false, false });
    QImage image;
    QVERIFY(image.loadFromData(booklet.Png(0), "PNG"));
    // The layout is computed with the exporter's own functions for one puzzle per page, slot 0,
    // matching the booklet's settings; otherwise the probes below would look in the wrong places.
    const TPaperGrid grid
        = PaperGrid(TBooklet::SlotArea(QRectF(image.rect()), 1, 0), puzzle->Side(), false);
    // Smaller cells would bring the probes beside the lines too close to the digits.
    QVERIFY(grid.Cell > 30);

    // Block lines (k = 0, 2, 4) are black and 3 pixels wide; the cell line at k = 1 is grey.
    const int midRow = int(grid.Origin.y() + 0.5 * grid.Cell);
    // The probes run along the middle of row 0, away from horizontal lines. Both neighbours of the
    // centre pixel must be dark, which makes the sum of the two bools 2, and three pixels to the
    // right the line must have ended.
    for (const int k : { 0, 2, 4 }) {
        const int x = int(grid.Origin.x() + k * grid.Cell);
        QVERIFY2(Dark(image.pixel(x, midRow)), qPrintable(QString::number(k)));
        QCOMPARE(Dark(image.pixel(x - 1, midRow)) + Dark(image.pixel(x + 1, midRow)), 2);
        QVERIFY(!Dark(image.pixel(x + 3, midRow)));
    }
    // The line must be visible, so not white, yet lighter than a block line.
    const QRgb thin = image.pixel(int(grid.Origin.x() + grid.Cell), midRow);
    QVERIFY(!Dark(thin) && qGray(thin) < 255);

    for (int32_t X = 0; X < 4; ++X)
        for (int32_t Y = 0; Y < 4; ++Y) {
            const bool filled = puzzle->GetCell(X, Y) != triUnset;
            // Tests both directions: a given must leave more than ten dark pixels, an empty cell
            // no more than ten.
            QCOMPARE(DarkPixelsInCell(image, grid, X, Y) > 10, filled);
        }
}

void TPaperTest::PdfBookletHasPuzzleAndSolutionPages()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir dir;
    const auto puzzles = GeneratedPuzzles(12, dir);
    const TBooklet booklet(Entries(puzzles), { 4, true, true });
    // Twelve puzzles at four per page fill three pages, and their solutions three more.
    QCOMPARE(booklet.PageCount(), 6);
    const QString file = dir.filePath(QStringLiteral("booklet.pdf"));
    ExportBooklet(booklet, pfPdf, file);

    QProcess info;
    info.start(pdfinfo, { file });
    QVERIFY(info.waitForFinished(-1));
    const QString output = QString::fromUtf8(info.readAllStandardOutput());
    // The line break after the 6 keeps a count such as 60 from matching.
    QVERIFY2(
        output.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))), qPrintable(output));
}

void TPaperTest::SvgHoldsTheDigitsAsText()
{
    const auto puzzle = Grid(2, KnownRows);
    const TBooklet booklet({ { QString(), puzzle.get() } }, { 1, false, false });
    QXmlStreamReader xml(booklet.Svg(0));
    QStringList digits;
    // readElementText consumes the element up to its end tag and raises an error if it meets a
    // child element, which the check after the loop reports.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            digits << xml.readElementText().trimmed();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Sorted, so that the order in which the digits are drawn does not matter. Any other text in
    // the SVG would make the lists differ.
    digits.sort();
    QCOMPARE(
        digits, QStringList({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1") }));
}

void TPaperTest::ImagePagesGetNumberedFiles()
{
    QTemporaryDir dir;
    const auto puzzles = GeneratedPuzzles(3, dir);
    const TBooklet booklet(Entries(puzzles), { 2, true, true });
    // Three puzzles at two per page need two pages, the last half filled, and the solutions take
    // two more.
    QCOMPARE(booklet.PageCount(), 4);
    const QString out = dir.filePath(QStringLiteral("heft.png"));
    ExportBooklet(booklet, pfPng, out);
    for (int page = 1; page <= 4; ++page) {
        const QString name = dir.filePath(QStringLiteral("heft-%1.png").arg(page));
        QImage image;
        QVERIFY2(image.load(name), qPrintable(name));
    }
    // With several pages the plain name serves only as the pattern for the numbered ones and is
    // not written itself.
    QVERIFY(!QFile::exists(out));
}

void TPaperTest::FailedWriteNamesTheFileAndLeavesNothing()
{
    QTemporaryDir dir;
    const auto puzzle = Grid(2, KnownRows);
    const TBooklet booklet({ { QString(), puzzle.get() } }, {});
    // The subfolder does not exist, so the file cannot be opened for writing.
    const QString out = dir.filePath(QStringLiteral("fehlt/heft.pdf"));
    try {
        ExportBooklet(booklet, pfPdf, out);
        // Reached only if the export returns normally; without it a silent failure would pass.
        QFAIL("no error");
    } catch (const EKaveloError& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(out), e.what());
    }
    // An empty listing shows that neither a partial file nor the missing subfolder was created.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TPaperTest::PathPagesComeLastWhenAskedFor()
{
    QTemporaryDir dir;
    const auto puzzles = GeneratedPuzzles(3, dir);
    const TBooklet plain(Entries(puzzles), { 2, true, true });
    QCOMPARE(plain.PageCount(), 4);
    const TBooklet withPaths(Entries(puzzles), { 2, true, true, true });
    // Path pages are counted puzzle by puzzle, since each path starts on a page of its own.
    int32_t textPages = 0;
    for (const auto& p : puzzles)
        textPages += int32_t(PathPages(QStringLiteral("Lösungsweg"), p->ExplainSolution()).size());
    QCOMPARE(withPaths.PageCount(), 4 + textPages);

    // The first text page: its own size and words on it, the puzzle pages as they were.
    QCOMPARE(withPaths.Png(0), plain.Png(0));
    // Index 4 is the first page after the two puzzle and two solution pages.
    QImage text;
    QVERIFY(text.loadFromData(withPaths.Png(4), "PNG"));
    QCOMPARE(text.size(), PathPagePixels);
    int dark = 0;
    // Only the top eighth is counted, where the heading and the first rows stand.
    for (int y = 0; y < text.height() / 8; ++y)
        for (int x = 0; x < text.width(); ++x)
            dark += Dark(text.pixel(x, y));
    QVERIFY(dark > 500);
}

// Rows of bounded length and pages of bounded rows that give back the heading, every step
// numbered, and the end, word for word.
void TPaperTest::PathPagesHoldEveryStepInOrder()
{
    QTemporaryDir dir;
    auto puzzle = TKavelo::Create(4);
    puzzle->Generate(dHard, {},
        TGenerateSettings {
            SnapshotWriter({ dir.filePath(QStringLiteral("snapshot.txt")).toStdString() }), 5 });
    const TSolutionPath path = puzzle->ExplainSolution();
    const QString heading = QStringLiteral("Lösungsweg zu Rätsel 1");
    const std::vector<std::vector<QString>> pages = PathPages(heading, path);
    // The paragraphs as they were before wrapping: heading, steps numbered from 1, ending.
    QStringList expected { heading };
    for (size_t i = 0; i < path.Steps.size(); ++i)
        expected << QStringLiteral("%1. ").arg(i + 1) + QString::fromStdString(path.Steps[i].Text);
    expected << QString::fromStdString(path.Ending);

    // Declared outside the page loop, so a step that runs over a page break is still joined into
    // one paragraph.
    QStringList paragraphs;
    for (const std::vector<QString>& page : pages) {
        QVERIFY(!page.empty());
        QVERIFY(page.size() <= size_t(PathRowsPerPage));
        for (const QString& row : page) {
            QVERIFY2(row.size() <= PathRowCharacters, qPrintable(row));
            // A leading space marks a continuation row. Joining it with a single space undoes the
            // wrapping; the very first row must not be indented, because back() needs a paragraph
            // to extend.
            if (row.startsWith(QLatin1Char(' ')))
                paragraphs.back() += QLatin1Char(' ') + row.trimmed();
            else
                paragraphs << row;
        }
    }
    QCOMPARE(paragraphs, expected);
    QCOMPARE(pages.front().front(), heading);
    // The heading must not stand alone on its page.
    QVERIFY(pages.front().size() > 1);
}

// Supplies main and runs the slots. The moc file is included below because the Q_OBJECT class is
// defined in this source file, not in a header.
QTEST_MAIN(TPaperTest)
#include "test_paper.moc"
