// The game's parts without a window: its clock, the statistics, the game file and the block
// line's German.
#include "fixtures.h"
#include "gui/gameclock.h"
#include "gui/gamefile.h"
#include "gui/playingaids.h"
#include "gui/statistics.h"
#include "puzzledump.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A game in play: givens, entries (one of them emptied again), a hint's cell.
std::unique_ptr<TKavelo> GameInPlay()
{
    // Seven givens; with the four calls below they add up to the step counter of 11 that
    // brokenGameFiles_data searches for in the JSON. One call more or less here makes that
    // replacement miss its text.
    auto Puzzle = Grid(2, { ".1..", "0.10", "1..1", "...0" });
    Puzzle->SetUserCell(0, 0, tri0);
    Puzzle->SetUserCell(2, 0, tri1);
    Puzzle->SetUserCell(2, 0, triUnset);
    Puzzle->SetCell(3, 0, tri1, smLogicTrivial);
    return Puzzle;
}

}

// Checks the parts that need no window, with their surroundings replaced: the clock runs on a
// variable instead of real time, the statistics write to an ini file of their own, and broken game
// files are made from one good JSON text by replacing a single spot. Slots with a partner ending
// in _data run once per row of its table.
class TestGame : public QObject {
    Q_OBJECT

private slots:
    // Each step: milliseconds that pass, then what happens; the clock's reading after it.
    void clock_data()
    {
        // A step is a number of milliseconds, a space and a word; the word "-" lets the time pass
        // and does nothing else. Both lists need the same length, because clock() reads them with
        // one index.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("played");
        QTest::newRow("runs from the start")
            << QStringList { "0 start", "1500 -", "500 -" } << QList<qint64> { 0, 1500, 2000 };
        QTest::newRow("nothing before the start")
            << QStringList { "900 -", "0 start", "100 -" } << QList<qint64> { 0, 0, 100 };
        QTest::newRow("stops when solved")
            << QStringList { "0 start", "7000 stop", "9000 -" } << QList<qint64> { 0, 7000, 7000 };
        QTest::newRow("goes on from a kept time")
            << QStringList { "0 resume", "1000 -" } << QList<qint64> { 60000, 61000 };
        QTest::newRow("pause") << QStringList { "0 start", "1000 pause", "5000 play", "1000 -" }
                               << QList<qint64> { 0, 1000, 1000, 2000 };
        QTest::newRow("minimized") << QStringList { "0 start", "2000 minimize", "8000 restore",
            "1000 -" } << QList<qint64> { 0, 2000, 2000, 3000 };
        // Two reasons to hold the clock overlap: pause comes at 1000 and minimize at 2000, play at
        // 3000 lifts the first and restore at 4000 the second. The clock runs again from there, so
        // the reading at 5000 is 1000 + 1000.
        QTest::newRow("pause and minimized overlap") << QStringList {
            "0 start", "1000 pause", "1000 minimize", "1000 play", "1000 restore", "1000 -"
        } << QList<qint64> { 0, 1000, 1000, 1000, 1000, 2000 };
        QTest::newRow("a short look away counts") << QStringList { "0 start", "1000 away",
            "30000 back", "1000 -" } << QList<qint64> { 0, 1000, 31000, 32000 };
        // Away begins at a reading of 1000 and may add 60000 at most: 30000 pass in full and give
        // 31000, the next 270000 stop at 61000. After the return the clock counts normally again.
        QTest::newRow("a long absence counts its first minute")
            << QStringList { "0 start", "1000 away", "30000 -", "270000 -", "0 back", "1000 -" }
            << QList<qint64> { 0, 1000, 31000, 61000, 61000, 62000 };
        // The window is minimized 20000 into the absence, so the rest of the tolerated minute no
        // longer counts either.
        QTest::newRow("minimized while away") << QStringList { "0 start", "0 away",
            "20000 minimize", "200000 restore", "0 back", "1000 -" }
                                              << QList<qint64> { 0, 0, 20000, 20000, 20000, 21000 };
        QTest::newRow("a new game starts afresh") << QStringList { "0 start", "5000 stop",
            "1000 start", "1000 -" } << QList<qint64> { 0, 5000, 0, 1000 };
    }

    void clock()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, played);
        // Starting at 5000 and not at 0 exposes a clock that reports the time source itself
        // instead of the time since Start. The lambda refers to Now, so adding to it moves the
        // clock without waiting.
        int64_t Now = 5000;
        TGameClock Clock([&Now] { return Now; });
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // The time passes first and the action follows, so the action happens at the end of
            // the interval its step names.
            Now += steps[i].section(QLatin1Char(' '), 0, 0).toLongLong();
            const QString What = steps[i].section(QLatin1Char(' '), 1);
            if (What == QLatin1String("start"))
                Clock.Start();
            else if (What == QLatin1String("resume"))
                Clock.Start(60000);
            else if (What == QLatin1String("stop"))
                Clock.Stop();
            else if (What == QLatin1String("pause") || What == QLatin1String("play"))
                Clock.Hold(TGameClock::hPaused, What == QLatin1String("pause"));
            else if (What == QLatin1String("minimize") || What == QLatin1String("restore"))
                Clock.Hold(TGameClock::hMinimized, What == QLatin1String("minimize"));
            else if (What == QLatin1String("away") || What == QLatin1String("back"))
                Clock.SetAway(What == QLatin1String("away"));
            QVERIFY2(Clock.Played() == played[i], qPrintable(steps[i]));
        }
    }

    void statistics()
    {
        QTemporaryDir Dir;
        QSettings Settings(Dir.filePath(QStringLiteral("kavelo.ini")), QSettings::IniFormat);
        const TGameCategory Normal { 4, gkNormal }, Own { 2, gkOwn };
        for (int i = 0; i < 3; ++i)
            CountStarted(Settings, Normal);
        CountStarted(Settings, Own);
        // CountSolved returns the best time before the one it is given: none at first, then
        // 200000, then 180000, although the third time of 300000 is the slowest.
        QCOMPARE(CountSolved(Settings, Normal, 200000), std::nullopt);
        QCOMPARE(CountSolved(Settings, Normal, 180000), std::optional<int64_t>(200000));
        QCOMPARE(CountSolved(Settings, Normal, 300000), std::optional<int64_t>(180000));
        const std::vector<TCategoryRecord> Records = ReadStatistics(Settings);
        QCOMPARE(Records.size(), size_t(2));
        QVERIFY(Records[0].Category == Own); // by block size, then kind
        QCOMPARE(Records[0].Started, 1);
        QCOMPARE(Records[0].Best(), std::nullopt);
        QVERIFY(Records[1].Category == Normal);
        QCOMPARE(Records[1].Started, 3);
        QCOMPARE(Records[1].Times.size(), size_t(3));
        QCOMPARE(Records[1].Best(), std::optional<int64_t>(180000));
        QCOMPARE(Records[1].Median(), std::optional<int64_t>(200000));
        // The fourth time makes the count even, and the median becomes the mean of the two middle
        // times: (180000 + 200000) / 2 = 190000.
        QCOMPARE(CountSolved(Settings, Normal, 100000), std::optional<int64_t>(180000));
        QCOMPARE(ReadStatistics(Settings)[1].Median(), std::optional<int64_t>(190000));

        // Only the newest times are kept; a reset forgets everything, and nothing else.
        for (size_t i = 0; i < MostKeptTimes; ++i)
            CountSolved(Settings, Own, 50000 + int64_t(i));
        QCOMPARE(ReadStatistics(Settings)[0].Times.size(), MostKeptTimes);
        QCOMPARE(ReadStatistics(Settings)[0].Best(), std::optional<int64_t>(50000));
        // One time more than the limit pushes out the oldest, 50000, although it was the best; the
        // best time left is 50001.
        CountSolved(Settings, Own, 60000);
        QCOMPARE(ReadStatistics(Settings)[0].Best(), std::optional<int64_t>(50001));
        Settings.setValue(QStringLiteral("window/displayMode"), 1);
        ResetStatistics(Settings);
        QVERIFY(ReadStatistics(Settings).empty());
        QCOMPARE(Settings.value(QStringLiteral("window/displayMode")).toInt(), 1);
    }

    void gameFileKeepsTheGameWhole()
    {
        QTemporaryDir Dir;
        const std::unique_ptr<TKavelo> Played = GameInPlay();
        // The folder "neu" does not exist yet in the fresh directory, so writing succeeds only if
        // it is created on the way.
        const QString File = Dir.filePath(QStringLiteral("neu/spiel.kavelo-spiel"));
        WriteGameFile(File, *Played, 192000, gkHard);
        const TSavedGame Kept = ReadGameFile(File);
        QCOMPARE(Dump(*Kept.Puzzle), Dump(*Played));
        QCOMPARE(Kept.PlayedMs, int64_t(192000));
        QCOMPARE(Kept.Kind, gkHard);
        // The puzzle's text inside is the puzzle text format, byte for byte.
        const QJsonObject Json = QJsonDocument::fromJson(GameJson(*Played, 1, gkOwn)).object();
        QCOMPARE(Json.value(QStringLiteral("puzzle")).toString(),
            QString::fromStdString(Played->ToText()));
        QCOMPARE(Json.value(QStringLiteral("kind")).toString(), QStringLiteral("eigene"));
    }

    void brokenGameFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        const QByteArray Good = GameJson(*GameInPlay(), 1000, gkNormal);
        const QString NoGame = QStringLiteral("Die Datei \"f\" ist kein Kavelo-Spielstand");
        const QString Broken = QStringLiteral("Der Spielstand \"f\" ist beschädigt: ");
        // replace() leaves the text alone when From does not occur. Such a row would then read
        // without an error and end at the QFAIL in brokenGameFiles, so the patterns must match
        // what GameJson writes, spaces included.
        const auto Changed = [&Good](const char* From, const char* To) {
            QByteArray Json = Good;
            return Json.replace(From, To);
        };
        QTest::newRow("empty") << QByteArray() << NoGame;
        QTest::newRow("a puzzle text")
            << QByteArray::fromStdString(GameInPlay()->ToText()) << NoGame;
        QTest::newRow("cut off") << Good.left(Good.size() / 2) << NoGame;
        QTest::newRow("an array") << QByteArray("[1, 2]") << NoGame;
        QTest::newRow("foreign") << Changed("kavelo-spiel", "anderes-spiel") << NoGame;
        QTest::newRow("newer") << Changed("\"version\":1", "\"version\":2") << NoGame;
        QTest::newRow("no puzzle") << Changed("\"puzzle\"", "\"Puzzle\"")
                                   << Broken + QStringLiteral("„puzzle“ fehlt oder ist falsch");
        // The replacement closes the puzzle text after a single "|" and makes the rest of it the
        // value of a new key "x". The JSON stays valid, so the puzzle reader is the one to
        // complain.
        QTest::newRow("broken puzzle")
            << Changed("\"puzzle\":\"", "\"puzzle\":\"|\",\"x\":\"")
            << Broken + QStringLiteral("Die Datei \"f\" ist leer oder zu kurz");
        QTest::newRow("a method too many") << Changed("\"methods\":[[",
            "\"methods\":[[1,") << Broken + QStringLiteral("„methods“ fehlt oder ist falsch");
        QTest::newRow("no such method") << Changed("\"methods\":[[1", "\"methods\":[[9")
                                        << Broken + QStringLiteral("die Methode 9 gibt es nicht");
        // The first cell was set right after the seven givens and so carries step 8, which a
        // counter of 3 no longer covers.
        QTest::newRow("a step beyond the counter") << Changed("\"stepCounter\":11",
            "\"stepCounter\":3") << Broken + QStringLiteral("der Schritt 8 liegt nicht in 0 bis 3");
        QTest::newRow("no time") << Changed("\"playedMs\":1000", "\"playedMs\":-1")
                                 << Broken + QStringLiteral("„playedMs“ fehlt oder ist falsch");
        QTest::newRow("unknown kind") << Changed("\"kind\":\"normal\"", "\"kind\":\"sehr\"")
                                      << Broken + QStringLiteral("„kind“ fehlt oder ist falsch");
    }

    void brokenGameFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            // QFAIL is reached when nothing is thrown. startsWith leaves room for details after
            // the expected beginning of the message.
            GameFromJson(json, QStringLiteral("f"));
            QFAIL("read");
        } catch (const EKaveloError& Error) {
            const QString Text = QString::fromUtf8(Error.what());
            QVERIFY2(Text.startsWith(message), qPrintable(Text));
        }
    }

    void blockRemaining_data()
    {
        QTest::addColumn<int>("zeros");
        QTest::addColumn<int>("ones");
        QTest::addColumn<QString>("text");
        // A negative number means too many of that digit. What is lacking comes first and what is
        // surplus after the comma: -2 zeros and 2 ones give "es fehlen 2 Einsen, 2 Nullen zu
        // viel". "es fehlt" is used when a single digit is lacking.
        QTest::newRow("both, plural") << 2 << 3 << "Block 5: es fehlen 2 Nullen und 3 Einsen";
        QTest::newRow("both, singular") << 1 << 1 << "Block 5: es fehlen 1 Null und 1 Eins";
        QTest::newRow("one zero") << 1 << 0 << "Block 5: es fehlt 1 Null";
        QTest::newRow("ones") << 0 << 4 << "Block 5: es fehlen 4 Einsen";
        QTest::newRow("one too many")
            << 2 << -1 << "Block 5: es fehlen 2 Nullen, eine Eins zu viel";
        QTest::newRow("one lacking, one too many")
            << -1 << 1 << "Block 5: es fehlt 1 Eins, eine Null zu viel";
        QTest::newRow("several too many")
            << -2 << 2 << "Block 5: es fehlen 2 Einsen, 2 Nullen zu viel";
        QTest::newRow("only too many") << 0 << -1 << "Block 5: eine Eins zu viel";
        QTest::newRow("complete") << 0 << 0 << "Block 5 ist vollständig";
    }

    void blockRemaining()
    {
        QFETCH(int, zeros);
        QFETCH(int, ones);
        QFETCH(QString, text);
        QCOMPARE(BlockRemainingText(QStringLiteral("Block 5"), zeros, ones), text);
    }
};

QTEST_MAIN(TestGame)
#include "test_game.moc"
