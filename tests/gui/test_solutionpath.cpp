// "Lösungsweg zeigen" in the real window: one entry before each step and one at the end, each
// showing the grid as it was with the step's cell and units marked and its words below the grid,
// the grade beside the score, and a wrong entry that stops the path with the words of "Prüfen".
#include "fixtures.h"
#include "formfixture.h"
#include "gui/celllook.h"
#include "gui/gui.h"
#include "gui/kavelogrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Block size 2: the givens alone have one solution, 0101 / 0110 / 1001 / 1010.
const std::vector<std::string> UniqueGivens = { ".1..", "0.10", "1..1", "...0" };

} // namespace

class TestSolutionPath : public TFormFixture {
    Q_OBJECT

private:
    QString AidMessage() const { return Find<QLabel>("AidMessage")->text(); }
    QLabel* GradeLabel() const { return Find<QLabel>("PathGrade"); }
    void Trigger(const char* Action) const { Find<QAction>(Action)->trigger(); }
    void Load(const TKavelo& Puzzle) const
    {
        const QString FileName = Path(QStringLiteral("fixture.txt"));
        Puzzle.SaveToFile(FileName.toStdString());
        FServices->FileNames.push_back(FileName);
        Trigger("loadkavelo");
    }
    // The user picks entry Index in the list.
    void Pick(int Index) const
    {
        List()->setCurrentRow(Index);
        QTRY_COMPARE(FForm->CurrentIndex(), Index);
    }
    int PathPixels(int X, int Y) const
    {
        // A small window may show the cell only once it is scrolled to.
        const QModelIndex Index = Grid()->model()->index(Y, X);
        Grid()->scrollTo(Index);
        const QImage Shown = Grid()->viewport()->grab().toImage();
        const QRect Cell = Grid()->visualRect(Index);
        int Count = 0;
        for (int x = Cell.left(); x <= Cell.right(); ++x)
            for (int y = Cell.top(); y <= Cell.bottom(); ++y)
                Count += QColor(Shown.pixel(x, y)) == PathMarkColour;
        return Count;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        StartAfresh();
        MakeForm();
        ShowForm();
    }

    void cleanup()
    {
        FForm.reset();
        QVERIFY(FServices->Errors.isEmpty());
    }

    // From the first step to the end, each entry holds the grid before its step; the words and
    // marks are the step's own.
    void walksThePathFromStartToEnd()
    {
        const auto Puzzle = ::Grid(4, Grade3Of16);
        const TSolutionPath Path = Puzzle->ExplainSolution();
        Load(*Puzzle);
        Trigger("showPath");
        const int32_t Steps = int32_t(Path.Steps.size());
        QCOMPARE(FForm->EntryCount(), Steps + 1);
        QCOMPARE(FForm->EntryName(0), QStringLiteral("Schritt 1"));
        QCOMPARE(FForm->EntryName(Steps), QStringLiteral("Ende"));
        QVERIFY(Find<QWidget>("Panel2")->isVisible());
        QCOMPARE(GradeLabel()->text(), QStringLiteral("Grad 3"));
        QVERIFY(GradeLabel()->isVisible());

        auto Before = Puzzle->Clone();
        for (int32_t k = 0; k < Steps; ++k) {
            if (k > 0)
                Pick(k);
            const TPathStep& Step = Path.Steps[size_t(k)];
            QCOMPARE(Rows(*FForm->CurrentPuzzle()), Rows(*Before));
            QCOMPARE(AidMessage(),
                QStringLiteral("Schritt %1 von %2: ").arg(k + 1).arg(Steps)
                    + QString::fromStdString(Step.Text));
            QVERIFY(FForm->ShownLook(Step.X, Step.Y).PathCell);
            for (int32_t X = 0; X < Before->Side(); ++X)
                for (int32_t Y = 0; Y < Before->Side(); ++Y) {
                    const bool InUnits
                        = Before->InUnit(Step.Unit, X, Y) || Before->InUnit(Step.Source, X, Y);
                    QCOMPARE(FForm->ShownLook(X, Y).PathUnit, InUnits);
                    QCOMPARE(FForm->ShownLook(X, Y).PathCell, X == Step.X && Y == Step.Y);
                }
            Before->SetCell(Step.X, Step.Y, Step.Value, smFixed);
        }
        QVERIFY(PathPixels(Path.Steps.back().X, Path.Steps.back().Y) > 10);

        // The end: the solution, the path's last words, the score and the grade.
        Pick(Steps);
        QCOMPARE(Rows(*FForm->CurrentPuzzle()), Rows(*Before));
        QCOMPARE(AidMessage(), QStringLiteral("Das Rätsel ist gelöst."));
        QVERIFY(Find<QLabel>("StatusPanel2")->text().startsWith(QStringLiteral("Schierigkeit: ")));
        QVERIFY(GradeLabel()->isVisible());
        QVERIFY(!FForm->ShownLook(0, 0).PathCell);

        // Typing into an entry ends its marks and words; undo brings the puzzle back alone.
        Pick(0);
        const TPathStep& First = Path.Steps.front();
        Grid()->item(First.Y, First.X)->setText(QString::number(First.Value - 1));
        emit Grid()->EditingDone();
        QTRY_VERIFY(!FForm->ShownLook(First.X, First.Y).PathCell);
        QVERIFY(!GradeLabel()->isVisible());
        Trigger("undoStep");
        Trigger("undoStep");
        QCOMPARE(FForm->EntryCount(), 1);
        QVERIFY(!GradeLabel()->isVisible());
        QCOMPARE(AidMessage(), QString());
    }

    // A wrong entry stops the path before its first step, with the words and marks of "Prüfen".
    void aWrongEntryStopsThePath()
    {
        Load(*::Grid(2, UniqueGivens));
        Grid()->item(0, 0)->setText(QStringLiteral("1")); // the solution holds 0
        emit Grid()->EditingDone();
        Trigger("showPath");
        QCOMPARE(FForm->EntryCount(), 1);
        QCOMPARE(AidMessage(), QStringLiteral("1 Feld ist falsch"));
        QCOMPARE(FForm->CheckMarks(), (std::vector<TGridCell> { { 0, 0 } }));
        QVERIFY(!GradeLabel()->isVisible());

        // Entries that can still be completed are explained from where they stand.
        Grid()->item(0, 0)->setText(QStringLiteral("0"));
        emit Grid()->EditingDone();
        Trigger("showPath");
        QVERIFY(FForm->EntryCount() > 1);
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(0, 0), tri0);
        QVERIFY(FForm->CheckMarks().empty());
    }

    // Off unless chosen; chosen, the path follows the puzzle on text pages of its own.
    void exportPutsThePathAfterThePuzzle()
    {
        Load(*::Grid(2, UniqueGivens));
        bool OffAtFirst = false;
        FServices->Dialogs.push_back([&OffAtFirst](QDialog& Dialog) {
            auto* Paths = Dialog.findChild<QCheckBox*>(QStringLiteral("Paths"));
            OffAtFirst = Paths != nullptr && !Paths->isChecked();
            return true;
        });
        FServices->FileNames.push_back(FDir->filePath(QStringLiteral("ohne.svg")));
        Trigger("exportKavelo");
        QVERIFY(OffAtFirst);
        QVERIFY(QFile::exists(FDir->filePath(QStringLiteral("ohne.svg"))));

        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QCheckBox*>(QStringLiteral("Paths"))->setChecked(true);
            return true;
        });
        FServices->FileNames.push_back(FDir->filePath(QStringLiteral("mit.svg")));
        Trigger("exportKavelo");
        QFile Text(FDir->filePath(QStringLiteral("mit-2.svg")));
        QVERIFY(Text.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(Text.readAll()).contains(QStringLiteral("Lösungsweg zu")));
        QVERIFY(!QFile::exists(FDir->filePath(QStringLiteral("mit-3.svg"))));
    }
};

QTEST_MAIN(TestSolutionPath)
#include "test_solutionpath.moc"
