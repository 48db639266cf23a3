// The command line's export: its inputs (puzzle files, JSON Lines, standard input) and its
// errors, which name the input and leave no output file.
#include "cli/exportcommand.h"
#include "logic/logic.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

namespace {

// The same three givens as in the first line of JsonLines.
const char* const Puzzle2 = "|--|--|\r\n"
                            "|1 |  |\r\n"
                            "|  |0 |\r\n"
                            "|--|--|\r\n"
                            "|  |  |\r\n"
                            "|  | 1|\r\n"
                            "|--|--|\r\n";

// Two lines as "generate --json" prints them, with a blank line between.
const char* const JsonLines
    = R"({"blockSize":2,"stepCounter":3,"status":"ssPartly","cells":["1   ","  0 ","    ","   1"]}
)"
      "\n"
      R"({"blockSize":2,"cells":["0   ","    ","    ","    "]}
)";

// qFatal ends the program, so a returned path belongs to a file written in full. The file is
// closed when the function returns.
QString Write(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Content)
{
    QFile file(Dir.filePath(Name));
    if (!file.open(QIODevice::WriteOnly) || file.write(Content) != Content.size())
        qFatal("cannot write the fixture");
    return file.fileName();
}

// Plain files only, sorted by name, so that lists can be compared directly.
QStringList Files(const QTemporaryDir& Dir)
{
    return QDir(Dir.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once for
// each row added there.
class TExportCommandTest : public QObject {
    Q_OBJECT
private slots:
    void ReadsFilesAndJsonLines_data();
    void ReadsFilesAndJsonLines();
    void BadInputNamesItAndWritesNothing_data();
    void BadInputNamesItAndWritesNothing();
};

void TExportCommandTest::ReadsFilesAndJsonLines_data()
{
    QTest::addColumn<QString>("Input"); // "file", "json" or "stdin"
    QTest::addColumn<int>("PerPage");
    QTest::addColumn<QStringList>("Expected");
    // One puzzle without solutions fills one page, and a single page keeps the plain name without
    // a number.
    QTest::newRow("one file") << "file" << 1 << QStringList { "heft.png" };
    // Two puzzles and two solutions, one a page.
    QTest::newRow("json lines") << "json" << 1
                                << QStringList { "heft-1.png", "heft-2.png", "heft-3.png",
                                       "heft-4.png" };
    // Two puzzles share the first page and their two solutions the second.
    QTest::newRow("json on stdin, two a page")
        << "stdin" << 2 << QStringList { "heft-1.png", "heft-2.png" };
}

void TExportCommandTest::ReadsFilesAndJsonLines()
{
    QFETCH(QString, Input);
    QFETCH(int, PerPage);
    QFETCH(QStringList, Expected);
    QTemporaryDir dir;
    const QString puzzle = Write(dir, QStringLiteral("p.txt"), Puzzle2);
    const QString json = Write(dir, QStringLiteral("g.jsonl"), JsonLines);
    std::istringstream stdinText(JsonLines);
    TExportRequest request;
    request.Format = "png";
    request.PerPage = PerPage;
    // Solutions are asked for in both JSON rows but not for the single file, which is why that row
    // expects one page.
    request.Solutions = Input != "file";
    request.Out = dir.filePath(QStringLiteral("heft.png")).toStdString();
    // "-" stands for standard input, here the string stream handed to RunExport.
    request.Inputs = { Input == "file" ? puzzle.toStdString()
            : Input == "json"          ? json.toStdString()
                                       : std::string("-") };
    RunExport(request, stdinText);
    QStringList made = Files(dir);
    // The inputs lie in the same folder as the output. With them taken out, the list must match
    // exactly, so a surplus page fails as well as a missing one.
    made.removeAll(QStringLiteral("p.txt"));
    made.removeAll(QStringLiteral("g.jsonl"));
    QCOMPARE(made, Expected);
    // An image that cannot be decoded is null, so this checks the content and not just the name.
    for (const QString& name : made)
        QVERIFY(!QImage(dir.filePath(name)).isNull());
}

void TExportCommandTest::BadInputNamesItAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("Content"); // empty: the file does not exist
    QTest::addColumn<QString>("Message");
    QTest::newRow("missing") << QByteArray() << "kann nicht geöffnet werden";
    // The first line of 7 characters gives block size 2, so 16 cells, and the second line holds
    // more than that.
    QTest::newRow("too many cells")
        << QByteArray("|--|--|\r\n|0000000000000000000|\r\n") << "mehr Zellen";
    QTest::newRow("broken json") << QByteArray("{\"blockSize\":2,\n") << "in Zeile 1 kein Rätsel";
    // Valid JSON, but block size 2 needs rows of four characters, and these have one or none.
    QTest::newRow("short json row")
        << QByteArray(R"({"blockSize":2,"cells":["1","","",""]})") << "in Zeile 1 kein Rätsel";
}

void TExportCommandTest::BadInputNamesItAndWritesNothing()
{
    QFETCH(QByteArray, Content);
    QFETCH(QString, Message);
    QTemporaryDir dir;
    // A good puzzle comes first, so the error arises with one input already in order, and the
    // message must still name the bad one.
    const QString good = Write(dir, QStringLiteral("gut.txt"), Puzzle2);
    const QString bad = Content.isEmpty() ? dir.filePath(QStringLiteral("fehlt.txt"))
                                          : Write(dir, QStringLiteral("schlecht.txt"), Content);
    TExportRequest request;
    request.Out = dir.filePath(QStringLiteral("heft.pdf")).toStdString();
    request.Inputs = { good.toStdString(), bad.toStdString() };
    std::istringstream none;
    // Taken once the inputs exist, so only something the export leaves behind can change the list.
    const QStringList before = Files(dir);
    try {
        RunExport(request, none);
        // QFAIL returns from the function, so the comparison at the end is reached only after the
        // expected exception.
        QFAIL("no error");
    } catch (const EKaveloError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains(bad) && text.contains(Message), e.what());
    }
    QCOMPARE(Files(dir), before);
}

// Supplies main. The moc output included after it is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TExportCommandTest)
#include "test_exportcommand.moc"
