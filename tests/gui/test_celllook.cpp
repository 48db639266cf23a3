// The look of a cell, decided without pixels: colours by method and value, and block lines.
#include "gui/celllook.h"

#include <QtTest>

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Blue(0, 0, 255);
const QColor Olive(170, 170, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 170, 0);

}

// Qt Test runs each private slot as a test and takes a slot ending in _data as the table for the
// slot of the same name, which then runs once per row. Each run builds its own puzzle, so rows do
// not influence each other.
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

    // The widths follow from the cell's position: 3 at the edge of the grid, 2 at the top or left
    // of a cell that starts a block, 1 at the bottom or right of a cell that ends one, 0
    // elsewhere.
    void blockLines_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QList<int>>("lines"); // top, bottom, left, right
        QTest::newRow("2: corner") << 2 << 0 << 0 << QList<int> { 3, 0, 3, 0 };
        QTest::newRow("2: block end") << 2 << 1 << 1 << QList<int> { 0, 1, 0, 1 };
        QTest::newRow("2: block start") << 2 << 2 << 2 << QList<int> { 2, 0, 2, 0 };
        QTest::newRow("2: far corner") << 2 << 3 << 3 << QList<int> { 0, 3, 0, 3 };
        QTest::newRow("4: inside a block") << 4 << 5 << 6 << QList<int> { 0, 0, 0, 0 };
        // Column 4 starts the second block, so left is 2; row 7 ends the second block, so bottom
        // is 1.
        QTest::newRow("4: left and bottom") << 4 << 4 << 7 << QList<int> { 0, 1, 2, 0 };
        QTest::newRow("4: right edge") << 4 << 15 << 1 << QList<int> { 0, 0, 0, 3 };
        QTest::newRow("6: top of a block") << 6 << 7 << 12 << QList<int> { 2, 0, 0, 0 };
        // Row 35 is the last of 36, which gives the frame's 3 at the bottom, while column 11 only
        // ends the second of six blocks and gets 1 on the right.
        QTest::newRow("6: bottom edge") << 6 << 11 << 35 << QList<int> { 0, 3, 0, 1 };
    }

    // A line between blocks is shared, 2 + 1 pixels; the frame lies in the outer cells.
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

    void everyLineIsThreePixelsWide()
    {
        for (const int32_t N : { 2, 4, 6 }) {
            auto Puzzle = TKavelo::Create(N);
            const int32_t Side = N * N;
            QCOMPARE(CellLook(Puzzle.get(), 1, 0, dmDigits).Top, BlockLineWidth);
            QCOMPARE(CellLook(Puzzle.get(), 0, 1, dmDigits).Left, BlockLineWidth);
            QCOMPARE(CellLook(Puzzle.get(), 1, Side - 1, dmDigits).Bottom, BlockLineWidth);
            QCOMPARE(CellLook(Puzzle.get(), Side - 1, 1, dmDigits).Right, BlockLineWidth);
            // For N = 4 Start takes the values 4, 8 and 12. The cell at Start gives 2 pixels and
            // its neighbour at Start - 1 gives 1, which together make the full line.
            for (int32_t Start = N; Start < Side; Start += N) {
                QCOMPARE(CellLook(Puzzle.get(), 1, Start, dmDigits).Top
                        + CellLook(Puzzle.get(), 1, Start - 1, dmDigits).Bottom,
                    BlockLineWidth);
                QCOMPARE(CellLook(Puzzle.get(), Start, 1, dmDigits).Left
                        + CellLook(Puzzle.get(), Start - 1, 1, dmDigits).Right,
                    BlockLineWidth);
            }
        }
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
