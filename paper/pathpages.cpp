#include "paper/pathpages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <algorithm>

namespace {

// A row's height as a part of the font's size.
constexpr qreal RowSpacing = 1.3;
// Room around the text as a part of the area's shorter edge.
constexpr qreal MarginShare = 0.04;
// Continued rows of a step start this far in, under the step's text.
const QString Indent = QStringLiteral("     ");

// Text into rows of at most PathRowCharacters characters, breaking between words; rows after
// the first begin with Continued.
std::vector<QString> Wrapped(const QString& Text, const QString& Continued)
{
    std::vector<QString> rows;
    QString row;
    for (const QString& word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!row.isEmpty() && row.size() + 1 + word.size() > PathRowCharacters) {
            rows.push_back(row);
            row = Continued;
        }
        row += (row.isEmpty() || row == Continued ? QString() : QStringLiteral(" ")) + word;
    }
    rows.push_back(row);
    return rows;
}

} // namespace

std::vector<std::vector<QString>> PathPages(const QString& Heading, const TSolutionPath& Path)
{
    std::vector<std::vector<QString>> paragraphs { Wrapped(Heading, Indent) };
    for (size_t i = 0; i < Path.Steps.size(); ++i)
        paragraphs.push_back(
            Wrapped(QStringLiteral("%1. ").arg(i + 1) + QString::fromStdString(Path.Steps[i].Text),
                Indent));
    paragraphs.push_back(Wrapped(QString::fromStdString(Path.Ending), Indent));
    // A paragraph that fits a page stays on one; the heading takes the first one's company.
    std::vector<std::vector<QString>> pages(1);
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const size_t needs = paragraphs[p].size() + (p == 0 ? paragraphs[1].size() : 0);
        if (!pages.back().empty() && pages.back().size() + needs > size_t(PathRowsPerPage))
            pages.emplace_back();
        for (const QString& row : paragraphs[p]) {
            if (pages.back().size() == size_t(PathRowsPerPage))
                pages.emplace_back();
            pages.back().push_back(row);
        }
    }
    return pages;
}

void PaintTextPage(
    QPainter& Painter, const std::vector<QString>& Rows, const QRectF& Page, bool Heading)
{
    const qreal margin = std::min(Page.width(), Page.height()) * MarginShare;
    const QRectF Area = Page.adjusted(margin, margin, -margin, -margin);
    Painter.save();
    QFont font = Painter.font();
    font.setPixelSize(100);
    QFont bold = font;
    bold.setBold(true);
    qreal widest = 1;
    for (size_t i = 0; i < Rows.size(); ++i)
        widest = std::max(
            widest, QFontMetricsF(Heading && i == 0 ? bold : font).horizontalAdvance(Rows[i]));
    const qreal size = std::min(Area.height() / (PathRowsPerPage * RowSpacing),
        100 * Area.width() / std::max(widest, 100 * qreal(PathRowCharacters) / 2));
    font.setPixelSize(std::max(1, int(size)));
    bold.setPixelSize(font.pixelSize());
    Painter.setPen(Qt::black);
    for (size_t i = 0; i < Rows.size(); ++i) {
        Painter.setFont(Heading && i == 0 ? bold : font);
        Painter.drawText(
            QPointF(Area.left(), Area.top() + (qreal(i) + 1) * size * RowSpacing), Rows[i]);
    }
    Painter.restore();
}
