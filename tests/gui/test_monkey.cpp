// A seeded monkey drives the window with random events: typed text of any kind, arrow keys,
// every menu command with the dialogs answered at random, list picks and display switches. After
// every event the window must still hold together. A failure prints its seed and event, and
// KAVELO_MONKEY_SEED=<seed> replays the run; KAVELO_MONKEY_EVENTS sets its length and
// KAVELO_MONKEY_TRACE=1 logs every event.
#include "createparams/createparams.h"
#include "fixtures.h"
#include "formfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>

namespace {

const char* const Puzzle2 = "|--|--|\r\n|0 |0 |\r\n| 0|  |\r\n|--|--|\r\n|  |  |\r\n|10|  |\r\n"
                            "|--|--|\r\n";

// A block-size-4 grid with a few empty cells, so that every solver finishes at once.
QByteArray Puzzle4()
{
    std::unique_ptr<TKavelo> Grid16 = Grid(4, FullGrid16);
    for (int32_t i = 0; i < 256; i += 7)
        Grid16->SetCell(i / 16, i % 16, triUnset, smUnknown);
    return QByteArray::fromStdString(Grid16->ToText());
}

uint32_t EnvNumber(const char* Name, uint32_t Default)
{
    bool Ok = false;
    const uint32_t Value = qEnvironmentVariable(Name).toUInt(&Ok);
    return Ok ? Value : Default;
}

// Commands that may run long on a large open grid: they are left to small or nearly full ones.
const QStringList SlowCommands = { "singleSolve", "allSolve", "minizeKavelo", "showSteps",
    "MenuItem4", "MenuItem5", "logicSolve" };

}

class TestMonkey : public TFormFixture {
    Q_OBJECT

private:
    std::mt19937 FRandom;
    QStringList FFiles; // what the file dialogs answer besides cancel
    QStringList FActions; // every menu command
    QString FEvent; // the event being run, for the failure message
    const bool FTrace = qEnvironmentVariableIsSet("KAVELO_MONKEY_TRACE");

    // The event about to run; KAVELO_MONKEY_TRACE=1 logs each, for a crash that ends the run.
    void Describe(const QString& Event)
    {
        FEvent = Event;
        if (FTrace)
            qInfo("%s", qPrintable(Event));
    }
    uint32_t Draw(uint32_t N) { return std::uniform_int_distribution<uint32_t>(0, N - 1)(FRandom); }
    bool Chance(uint32_t Percent) { return Draw(100) < Percent; }
    template <class T> const T& Pick(const QList<T>& List) { return List[Draw(List.size())]; }

    // Any text: digits the grid takes, and letters, blanks and characters it must refuse.
    QString AnyText()
    {
        static const QStringList Pieces = { "0", "1", "0", "1", "", " ", "2", "-1", "01", "x", "O",
            "ä", "\xe2\x82\xac", "99999999999", "\t", "1 " };
        QString Text;
        for (uint32_t n = Draw(3); n > 0; --n)
            Text += Pick(Pieces);
        return Text;
    }

    bool SmallOrFull() const
    {
        const TKavelo& Shown = *FForm->CurrentPuzzle();
        return Shown.FBlockSize <= 2 || Side2Empty(Shown) <= 40;
    }
    static int32_t Side2Empty(const TKavelo& P) { return P.Side() * P.Side() - FilledCells(P); }

    // The services' answers for whatever the next command asks.
    void PrepareAnswers()
    {
        FServices->FileNames.clear();
        FServices->Texts.clear();
        FServices->Dialogs.clear();
        FServices->SaveChoices.clear();
        if (Chance(80))
            FServices->FileNames.push_back(Pick(FFiles));
        if (Chance(80))
            FServices->Texts.push_back(Chance(50) ? QStringLiteral("Hallo Welt") : AnyText());
        FServices->SaveChoices.push_back(TSaveChoice(Draw(3)));
        FServices->PasteText = Chance(50) ? QString::fromLatin1(Puzzle2) : AnyText();
        const int Size = Chance(90) ? 0 : Chance(50) ? 1 : -1; // "2", "4" or a wrong text
        const int Difficulty = int(Draw(3));
        const bool Accept = Chance(80);
        FServices->Dialogs.push_back([Size, Difficulty, Accept](QDialog& Dialog) {
            QComboBox* SizeBox = Dialog.findChild<QComboBox*>(QStringLiteral("size"));
            if (!SizeBox)
                return false; // the paper dialogs: paper is tested on its own
            if (Size >= 0)
                SizeBox->setCurrentIndex(Size);
            else
                SizeBox->setCurrentText(QStringLiteral("5"));
            Dialog.findChild<QComboBox*>(QStringLiteral("difficulty"))->setCurrentIndex(Difficulty);
            return Accept;
        });
    }

    void TypeIntoACell()
    {
        const int Side = Grid()->columnCount();
        const int X = int(Draw(Side)), Y = int(Draw(Side));
        const QString Text = AnyText();
        Describe(QStringLiteral("type \"%1\" into (%2, %3)").arg(Text).arg(X).arg(Y));
        Grid()->setCurrentCell(Y, X);
        Grid()->setFocus();
        // A double-click opens the editor, or plays the cell twice when clicks play.
        const QPoint At = Grid()->visualRect(Grid()->model()->index(Y, X)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, At);
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, At);
        QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, At);
        QWidget* Editor = QApplication::focusWidget() ? QApplication::focusWidget() : Grid();
        QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
        for (const QChar Character : Text) // keyClicks takes only ASCII
            QTest::sendKeyEvent(QTest::Click, Editor, Qt::Key_unknown, QString(Character), {});
        QTest::keyClick(Editor, Chance(80) ? Qt::Key_Return : Qt::Key_Escape);
    }

    void PressAKey()
    {
        static const QList<Qt::Key> Keys = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
            Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_0, Qt::Key_1, Qt::Key_Return, Qt::Key_Space,
            Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_0, Qt::Key_1 };
        const Qt::Key Key = Pick(Keys);
        Describe(QStringLiteral("key %1").arg(QKeySequence(Key).toString()));
        Grid()->setFocus();
        QTest::keyClick(Grid(), Key);
    }

    void RunACommand()
    {
        QString Name = Pick(FActions);
        if (SlowCommands.contains(Name) && !SmallOrFull())
            Name = QStringLiteral("undoStep");
        Describe(QStringLiteral("command %1").arg(Name));
        PrepareAnswers();
        Find<QAction>(Name.toLatin1().constData())->trigger();
        if (FForm->isHidden()) { // "Beenden" confirmed: a new start of the window
            FForm->show();
            FForm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        }
    }

    void ClickACell()
    {
        const int Side = Grid()->columnCount();
        const int X = int(Draw(Side)), Y = int(Draw(Side));
        const Qt::MouseButton Button = Chance(70) ? Qt::LeftButton : Qt::RightButton;
        Describe(QStringLiteral("click %1 on (%2, %3)").arg(int(Button)).arg(X).arg(Y));
        QTest::mouseClick(Grid()->viewport(), Button, {},
            Grid()->visualRect(Grid()->model()->index(Y, X)).center());
    }

    void PickFromTheList()
    {
        const int Row = int(Draw(List()->count()));
        Describe(QStringLiteral("list pick %1").arg(Row));
        QListWidgetItem* Item = List()->item(Row);
        List()->scrollToItem(Item);
        QTest::mouseClick(
            List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(Item).center());
    }

    void SwitchTheDisplay()
    {
        QComboBox* Mode = Find<QComboBox>("ComboBox1");
        Describe(QStringLiteral("display switch"));
        Mode->setFocus();
        QTest::keyClick(Mode, Mode->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    void RunAnEvent()
    {
        const uint32_t Kind = Draw(100);
        if (Kind < 35)
            TypeIntoACell();
        else if (Kind < 50)
            PressAKey();
        else if (Kind < 55)
            ClickACell();
        else if (Kind < 85)
            RunACommand();
        else if (Kind < 93)
            PickFromTheList();
        else
            SwitchTheDisplay();
        // What the event loop does before the next user event: queued calls (an editor closes
        // after its Return), the end of long work, the removal of closed editors. Painting costs
        // more than everything else together, so the window is painted after every tenth event.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        while (FForm->Working() || Chance(10)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!FForm->Working())
                break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What must hold after every event; the first broken rule, or nothing.
    QString Broken() const
    {
        const int32_t Count = FForm->EntryCount();
        if (Count < 1)
            return QStringLiteral("no entry");
        if (FForm->CurrentIndex() < 0 || FForm->CurrentIndex() >= Count)
            return QStringLiteral("CurrentIndex %1 of %2").arg(FForm->CurrentIndex()).arg(Count);
        if (FForm->CurrentPuzzle() != &FForm->EntryPuzzle(FForm->CurrentIndex()))
            return QStringLiteral("shown puzzle is not entry CurrentIndex");
        if (List()->count() != Count)
            return QStringLiteral("list shows %1 of %2 entries").arg(List()->count()).arg(Count);
        for (int32_t i = 0; i < Count; ++i)
            if (!(KeptCounts(FForm->EntryPuzzle(i)) == Recount(FForm->EntryPuzzle(i))))
                return QStringLiteral("counts of entry %1 disagree with its cells").arg(i);
        if (Find<QLabel>("StatusPanel0")->text() != QString::number(FForm->ShownEmptyCount()))
            return QStringLiteral("status bar disagrees with the last redisplay");
        const TKavelo& Shown = *FForm->CurrentPuzzle();
        if (Grid()->columnCount() != Shown.Side() && Grid()->rowCount() != Shown.Side())
            return QStringLiteral("grid does not fit the shown puzzle");
        return QString();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        StartAfresh();
        QDir(FDir->path()).mkdir(QStringLiteral("folder"));
        FFiles = { WriteFile(QStringLiteral("two.txt"), Puzzle2),
            WriteFile(QStringLiteral("four.txt"), Puzzle4()),
            WriteFile(QStringLiteral("junk.txt"), "|-\r\nxyz 01 \x01\xff"),
            WriteFile(QStringLiteral("empty.txt"), ""), Path(QStringLiteral("saved.txt")),
            Path(QStringLiteral("folder")), Path(QStringLiteral("missing/saved.txt")) };

        MakeForm();
        FForm->resize(480, 360); // a small window paints fast
        ShowForm();
    }

    void cleanup()
    {
        if (FForm)
            FServices->SaveChoices = { TSaveChoice::Discard };
        FForm.reset();
        FServices.reset();
        FDir.reset();
    }

    void randomEventsKeepTheWindowWhole()
    {
        const uint32_t Seed = EnvNumber("KAVELO_MONKEY_SEED", 20261222);
        const uint32_t Events = EnvNumber("KAVELO_MONKEY_EVENTS", 20000);
        qInfo("monkey seed %u, %u events", Seed, Events);
        FRandom.seed(Seed);

        for (const QAction* Action : FForm->findChildren<QAction*>())
            if (!Action->objectName().isEmpty() && !Action->objectName().startsWith("qt_"))
                FActions << Action->objectName();
        FServices->FileNames.push_back(FFiles[0]); // sizes 2 and 4 from the start
        Find<QAction>("loadkavelo")->trigger();

        for (uint32_t Event = 0; Event < Events; ++Event) {
            RunAnEvent();
            if (const QString Rule = Broken(); !Rule.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4; replay with "
                                                "KAVELO_MONKEY_SEED=%1")
                                     .arg(Seed)
                                     .arg(Event)
                                     .arg(FEvent, Rule)));
        }
    }

    // A save that fails is shown, and the work stays unsaved.
    void failedSavesAreShownAsErrors()
    {
        FServices->FileNames = { FFiles[0] };
        Find<QAction>("loadkavelo")->trigger();
        Find<QAction>("allSolve")->trigger();
        QVERIFY(FForm->Modified());
        FServices->FileNames = { FFiles[5], FFiles[6] };
        Find<QAction>("saveKavelo")->trigger();
        Find<QAction>("saveAll")->trigger();
        const QString Folder = FFiles[5], Missing = FFiles[6] + QStringLiteral("1. Lösung");
        QCOMPARE(FServices->Errors,
            (QStringList {
                "Die Datei \"" + Folder + "\" kann nicht geschrieben werden: Ist ein Verzeichnis",
                "Die Datei \"" + Missing
                    + "\" kann nicht geschrieben werden: Datei oder Verzeichnis nicht gefunden" }));
        QVERIFY(FForm->Modified());
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
