// Renders an SVG icon into a square PNG for the icon themes that want pixels:
// rendericon SVG SIZE PNG.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    QSvgRenderer Svg(QString::fromLocal8Bit(argv[1]));
    const int Size = QString::fromLocal8Bit(argv[2]).toInt();
    if (!Svg.isValid() || Size <= 0)
        return 1;
    QImage Icon(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Icon.fill(Qt::transparent);
    QPainter Painter(&Icon);
    Svg.render(&Painter);
    Painter.end();
    return Icon.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
