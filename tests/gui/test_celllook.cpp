// The look of a cell, decided without pixels: colours by method and value, block lines, and
// the colours a light and a dark palette give them.
#include "gui/celllook.h"
#include "gui/palettecolours.h"
#include "palettes.h"

#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(TCellView)

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Blue(0, 0, 255);
const QColor Olive(170, 170, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 170, 0);

constexpr std::array<TSolutionMethod, 7> Methods = { smUnknown, smUser, smFixed, smBacktracking1,
    smBacktracking2, smLogicTrivial, smLogicCombined };

// The look of cell (5, 6) of a 16 x 16 grid holding 1 set by Method.
TCellLook LookOf(TSolutionMethod Method, TDisplayMode Mode = dmDigits)
{
    auto Puzzle = TKavelo::Create(4);
    Puzzle->SetCell(5, 6, tri1, Method);
    return CellLook(Puzzle.get(), 5, 6, Mode);
}

// CIE L*a*b* of a colour as a deuteranope sees it (Machado, Oliveira and Fernandes 2009, full
// severity, on linear RGB).
std::array<double, 3> DeuteranopeLab(const QColor& Colour)
{
    const auto Linear
        = [](double C) { return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4); };
    const double R0 = Linear(Colour.redF()), G0 = Linear(Colour.greenF()),
                 B0 = Linear(Colour.blueF());
    const auto Clamp = [](double V) { return std::clamp(V, 0.0, 1.0); };
    const double R = Clamp(0.367322 * R0 + 0.860646 * G0 - 0.227968 * B0);
    const double G = Clamp(0.280085 * R0 + 0.672501 * G0 + 0.047413 * B0);
    const double B = Clamp(-0.011820 * R0 + 0.042940 * G0 + 0.968881 * B0);
    const double X = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double Z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    const auto F = [](double T) { return T > 0.008856 ? std::cbrt(T) : 7.787 * T + 16.0 / 116; };
    return { 116 * F(Y) - 16, 500 * (F(X) - F(Y)), 200 * (F(Y) - F(Z)) };
}

double DeuteranopeDistance(const QColor& A, const QColor& B)
{
    const auto La = DeuteranopeLab(A), Lb = DeuteranopeLab(B);
    return std::hypot(La[0] - Lb[0], La[1] - Lb[1], La[2] - Lb[2]);
}

}

class TestCellLook : public QObject {
    Q_OBJECT

private slots:
    void digitsFollowTheMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");
        QTest::newRow("smUnknown") << int(smUnknown) << Black << false;
        QTest::newRow("smUser") << int(smUser) << Blue << false;
        QTest::newRow("smFixed") << int(smFixed) << Black << false;
        QTest::newRow("smBacktracking1") << int(smBacktracking1) << Olive << true;
        QTest::newRow("smBacktracking2") << int(smBacktracking2) << Red << true;
        QTest::newRow("smLogicTrivial") << int(smLogicTrivial) << Green << true;
        QTest::newRow("smLogicCombined") << int(smLogicCombined) << Green << true;
    }

    void digitsFollowTheMethod()
    {
        QFETCH(int, method);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);
        auto Puzzle = TKavelo::Create(4);
        // The cell holds a 1 in every row, so only the method can change the look; smUnknown is
        // also tried on a filled cell.
        Puzzle->SetCell(5, 6, tri1, TSolutionMethod(method));
        const TCellLook Look = CellLook(Puzzle.get(), 5, 6, dmDigits);
        QCOMPARE(Look.TextColor, colour);
        QCOMPARE(Look.Bold, bold);
        QVERIFY(!Look.Fill);
    }

    void coloursFollowTheValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("empty") << int(triUnset) << Silver;
        QTest::newRow("0") << int(tri0) << White;
        QTest::newRow("1") << int(tri1) << Black;
    }

    // The digit takes the fill's colour and disappears; the method does not matter.
    void coloursFollowTheValue()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        auto Puzzle = TKavelo::Create(4);
        Puzzle->SetCell(5, 6, trilean(value), smLogicCombined);
        const TCellLook Look = CellLook(Puzzle.get(), 5, 6, dmColours);
        // QVERIFY leaves the function on failure, so the next line never dereferences an empty
        // Fill.
        QVERIFY(Look.Fill);
        QCOMPARE(*Look.Fill, colour);
        QCOMPARE(Look.TextColor, colour);
    }

    void blockLines_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QList<int>>("lines"); // top, bottom, left, right
        QTest::newRow("2: corner") << 2 << 0 << 0 << QList<int> { 2, 0, 2, 0 };
        QTest::newRow("2: block end") << 2 << 1 << 1 << QList<int> { 0, 1, 0, 1 };
        QTest::newRow("2: block start") << 2 << 2 << 2 << QList<int> { 2, 0, 2, 0 };
        QTest::newRow("2: far corner") << 2 << 3 << 3 << QList<int> { 0, 1, 0, 1 };
        QTest::newRow("4: inside a block") << 4 << 5 << 6 << QList<int> { 0, 0, 0, 0 };
        QTest::newRow("4: left and bottom") << 4 << 4 << 7 << QList<int> { 0, 1, 2, 0 };
        QTest::newRow("4: right edge") << 4 << 15 << 1 << QList<int> { 0, 0, 0, 1 };
        QTest::newRow("6: top of a block") << 6 << 7 << 12 << QList<int> { 2, 0, 0, 0 };
        QTest::newRow("6: bottom edge") << 6 << 11 << 35 << QList<int> { 0, 1, 0, 1 };
    }

    // A line between blocks is shared, 2 + 1 pixels; the frame lies half in the outer cells, as
    // the grid paints its outer half.
    void blockLines()
    {
        QFETCH(int, blockSize);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QList<int>, lines);
        auto Puzzle = TKavelo::Create(blockSize);
        for (const TDisplayMode Mode : { dmDigits, dmColours }) {
            const TCellLook Look = CellLook(Puzzle.get(), x, y, Mode);
            // The extra parentheses keep the preprocessor from splitting the braced list at its
            // commas into several macro arguments.
            QCOMPARE((QList<int> { Look.Top, Look.Bottom, Look.Left, Look.Right }), lines);
        }
    }

    // Every line between two blocks is as wide as the block line, and the cells at the frame
    // lose as much to it as those at any block's edge: all cells keep the same room.
    void everyLineIsThreePixelsWide()
    {
        for (const int32_t N : { 2, 4, 6 }) {
            auto Puzzle = TKavelo::Create(N);
            const int32_t Side = N * N;
            const auto Look = [&Puzzle](int32_t X, int32_t Y) {
                return CellLook(Puzzle.get(), X, Y, dmDigits);
            };
            for (int32_t Start = N; Start < Side; Start += N) {
                QCOMPARE(Look(1, Start).Top + Look(1, Start - 1).Bottom, BlockLineWidth);
                QCOMPARE(Look(Start, 1).Left + Look(Start - 1, 1).Right, BlockLineWidth);
                QCOMPARE(Look(1, 0).Top, Look(1, Start).Top);
                QCOMPARE(Look(0, 1).Left, Look(Start, 1).Left);
                QCOMPARE(Look(1, Side - 1).Bottom, Look(1, Start - 1).Bottom);
                QCOMPARE(Look(Side - 1, 1).Right, Look(Start - 1, 1).Right);
            }
        }
    }

    void lineWidthGrowsWithTheCell()
    {
        QCOMPARE(BoardLineWidth(DefaultCellSize), BlockLineWidth);
        QCOMPARE(BoardLineWidth(40), 3);
        QCOMPARE(BoardLineWidth(80), 6);
        QCOMPARE(BoardLineWidth(120), 9);
    }

    void digitsReadInEveryPalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<int>("method");
        QTest::addColumn<TCellView>("view");
        for (const auto& [Name, Palette] :
            { std::pair { "light", LightPalette() }, std::pair { "dark", DarkPalette() } })
            for (const TSolutionMethod Method : Methods)
                for (const bool ColourBlind : { false, true })
                    for (const bool Selected : { false, true })
                        for (const bool Lined : { false, true })
                            QTest::addRow("%s, method %d%s%s%s", Name, int(Method),
                                ColourBlind ? ", colour-blind" : "", Selected ? ", selected" : "",
                                Lined ? ", lined" : "")
                                << Palette << int(Method)
                                << TCellView { Selected, Lined, ColourBlind };
    }

    // AA contrast for every digit on its cell, given or not, chosen, tinted or plain; lines in
    // the palette's colours, the cell lines visible on the base.
    void digitsReadInEveryPalette()
    {
        QFETCH(QPalette, palette);
        QFETCH(int, method);
        QFETCH(TCellView, view);
        const TCellPaint Paint = CellPaint(LookOf(TSolutionMethod(method)), palette, view);
        QVERIFY2(ContrastRatio(Paint.Digit, Paint.Background) >= ReadableContrast,
            qPrintable(QStringLiteral("%1 on %2: %3")
                           .arg(Paint.Digit.name(), Paint.Background.name())
                           .arg(ContrastRatio(Paint.Digit, Paint.Background))));
        QCOMPARE(Paint.BlockLine, palette.color(QPalette::Text));
        QVERIFY(ContrastRatio(Paint.CellLine, palette.color(QPalette::Base)) >= 1.5);
        QCOMPARE(Paint.SelectionFrame.has_value(), view.Selected);
        QCOMPARE(IsLight(Paint.Background), IsLight(palette.color(QPalette::Base)));
        QCOMPARE(Paint.Bold, TSolutionMethod(method) >= smBacktracking1);
    }

    void partColoursOnALightBase_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("exact");
        QTest::newRow("smUnknown") << int(smUnknown) << Black << true;
        QTest::newRow("smUser") << int(smUser) << Blue << true;
        QTest::newRow("smFixed") << int(smFixed) << Black << true;
        QTest::newRow("smBacktracking1") << int(smBacktracking1) << Olive << false;
        QTest::newRow("smBacktracking2") << int(smBacktracking2) << Red << false;
        QTest::newRow("smLogicTrivial") << int(smLogicTrivial) << Green << false;
    }

    // Black and blue read on white as they are; olive, red and green do not, and darken only
    // as far as they must, keeping their hue. On the dark base every digit is lighter.
    void partColoursOnALightBase()
    {
        QFETCH(int, method);
        QFETCH(QColor, colour);
        QFETCH(bool, exact);
        const TCellLook Look = LookOf(TSolutionMethod(method));
        const QColor Light = CellPaint(Look, LightPalette(), {}).Digit;
        if (exact)
            QCOMPARE(Light, colour);
        else {
            QCOMPARE(Light.hslHue(), colour.hslHue());
            QVERIFY(Light.lightness() < colour.lightness());
            QVERIFY(ContrastRatio(Light, Qt::white) < ReadableContrast + 0.2);
        }
        const QColor Dark = CellPaint(Look, DarkPalette(), {}).Digit;
        QVERIFY(Luminance(Dark) > Luminance(Light));
        if (!exact || method == smUser)
            QCOMPARE(Dark.hslHue(), colour.hslHue());
    }

    // The colour-blind set: Okabe and Ito's hues, far apart also for a deuteranope, where the
    // Part's olive and green nearly meet; and a cue of its own for each kind of method.
    void colourBlindSet()
    {
        const auto Digit = [](TSolutionMethod Method, const QPalette& Palette, bool Safe) {
            return CellPaint(LookOf(Method), Palette, { false, false, Safe }).Digit;
        };
        const std::array<TSolutionMethod, 5> Kinds
            = { smFixed, smUser, smBacktracking1, smBacktracking2, smLogicTrivial };
        for (const QPalette& Palette : { LightPalette(), DarkPalette() }) {
            double Nearest = 1000;
            for (size_t i = 0; i < Kinds.size(); ++i)
                for (size_t j = i + 1; j < Kinds.size(); ++j)
                    Nearest = std::min(Nearest,
                        DeuteranopeDistance(
                            Digit(Kinds[i], Palette, true), Digit(Kinds[j], Palette, true)));
            QVERIFY2(Nearest >= 14, qPrintable(QString::number(Nearest)));
        }
        QVERIFY(DeuteranopeDistance(Digit(smBacktracking1, LightPalette(), false),
                    Digit(smLogicTrivial, LightPalette(), false))
            < 10);
        for (const auto& [Method, Hue] : { std::pair { smUser, QColor(0, 114, 178).hslHue() },
                 std::pair { smBacktracking1, QColor(230, 159, 0).hslHue() },
                 std::pair { smBacktracking2, QColor(204, 121, 167).hslHue() },
                 std::pair { smLogicCombined, QColor(0, 158, 115).hslHue() } })
            QVERIFY(std::abs(Digit(Method, LightPalette(), true).hslHue() - Hue) <= 2);

        QSet<int> Cues;
        for (const TSolutionMethod Method : Kinds) {
            const TMethodCue Cue
                = CellPaint(LookOf(Method), LightPalette(), { false, false, true }).Cue;
            QCOMPARE(CellPaint(LookOf(Method), LightPalette(), {}).Cue, mcNone);
            Cues.insert(Cue);
        }
        QCOMPARE(Cues.size(), int(Kinds.size()));
        QCOMPARE(CellPaint(LookOf(smLogicCombined), LightPalette(), { false, false, true }).Cue,
            CellPaint(LookOf(smLogicTrivial), LightPalette(), { false, false, true }).Cue);
    }

    // Givens stand out without colour: a faint fill behind their digits, a ring on their
    // squares; a tinted row and a chosen cell change only the background, never the digit's hue.
    void givensStandOutWithoutColour()
    {
        for (const QPalette& Palette : { LightPalette(), DarkPalette() }) {
            const TCellPaint Given = CellPaint(LookOf(smFixed), Palette, {});
            const TCellPaint Typed = CellPaint(LookOf(smUser), Palette, {});
            QVERIFY(Given.Background != Typed.Background);
            QCOMPARE(Typed.Background, Palette.color(QPalette::Base));
            QVERIFY(ContrastRatio(Given.Background, Typed.Background) < 1.4);
            QVERIFY(CellPaint(LookOf(smFixed, dmColours), Palette, {}).GivenMark);
            QVERIFY(!CellPaint(LookOf(smUser, dmColours), Palette, {}).GivenMark);
            const TCellPaint Lined = CellPaint(LookOf(smUser), Palette, { false, true, false });
            QVERIFY(Lined.Background != Typed.Background);
            QCOMPARE(Lined.Digit.hslHue(), Typed.Digit.hslHue());
        }
        QCOMPARE(*CellPaint(LookOf(smFixed, dmColours), DarkPalette(), {}).Square, Black);
    }

    // The grid can lag behind the puzzle (a creation that failed): cells beyond it look plain.
    void cellsBeyondThePuzzleLookPlain()
    {
        // Block size 2 makes a 4 x 4 grid, so column 4 is the first one outside and row 15 would
        // exist only in a larger puzzle.
        auto Puzzle = TKavelo::Create(2);
        QVERIFY(CellLook(Puzzle.get(), 4, 0, dmColours) == TCellLook());
        QVERIFY(CellLook(Puzzle.get(), 0, 15, dmDigits) == TCellLook());
        QVERIFY(CellLook(nullptr, 0, 0, dmColours) == TCellLook());
    }
};

// QTEST_MAIN supplies main. The moc include has to follow the class, because a Q_OBJECT class in a
// .cpp file gets its meta-object code only from there.
QTEST_MAIN(TestCellLook)
#include "test_celllook.moc"
