// The main window in real widgets: grid, list and status bar are inspected directly, the
// dialogs answered by the scripted services.
#include "createparams/createparams.h"
#include "files/files.h"
#include "fixtures.h"
#include "formfixture.h"
#include "gui/celllook.h"
#include "gui/palettecolours.h"
#include "gui/statistics.h"
#include "palettes.h"
#include "puzzledump.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThreadPool>
#include <QUndoStack>
#include <QVariantAnimation>
#include <QtTest>
#include <memory>

namespace {

// Block size 2 fixtures. Only the cell characters count when reading.
const char* const UniqueByRules = R"(|--|--|
|  | 0|
|  |1 |
|--|--|
|  |  |
| 1|00|
|--|--|
)";
// Rows 0.0., .0.., .... and 10..: five givens and 11 empty cells, a count that several slots name.
// Cells (0, 0), (2, 0) and (1, 1) are givens, while (1, 2), (3, 1) and (3, 3) are empty and used
// for typing.
const char* const ThreeSolutions = R"(|--|--|
|0 |0 |
| 0|  |
|--|--|
|  |  |
|10|  |
|--|--|
)";
// No row, column or block is overfull yet, but column 0 holds 1, 0, 0 and needs a 1 in the last
// row, which already has its two ones. Seven givens leave 9 empty cells.
const char* const Unsolvable = R"(|--|--|
|1 |  |
|0 | 0|
|--|--|
|0 |0 |
|  |11|
|--|--|
)";
// Row 0 has three zeros where two are allowed, so the givens alone break a rule.
const char* const OverfullRow = R"(|--|--|
|00|0 |
|  |  |
|--|--|
|  |  |
|  |  |
|--|--|
)";
// Block size 2: the givens alone have one solution, 0101 / 0110 / 1001 / 1010.
const char* const UniqueGivens = R"(|--|--|
| 1|  |
|0 |10|
|--|--|
|1 | 1|
|  | 0|
|--|--|
)";
// Row 0 has both of its zeros, so (2, 0) and (3, 0) can be deduced as 1 at once;
// hintSetsTheCellAndSaysWhy relies on that.
const char* const TwoZerosInRow = R"(|--|--|
|00|  |
|  |  |
|--|--|
|  |  |
|  |  |
|--|--|
)";
// The same grid as Complete without its first cell. Row 0 already has two zeros, so 1 is right at
// (0, 0) and 0 fills the grid wrongly.
const char* const CompleteButOne = R"(|--|--|
| 0|10|
|01|01|
|--|--|
|11|00|
|00|11|
|--|--|
)";
// A full and correct grid in which all 16 cells are loaded givens, so it counts 0 empty cells and
// scores 0.
const char* const Complete = R"(|--|--|
|10|10|
|01|01|
|--|--|
|11|00|
|00|11|
|--|--|
)";

// The four messages are compared as whole texts with what the window passes to its services, so a
// new wording in the program has to be copied here.
const QString Solved = QStringLiteral("Das Rätsel wurde komplett gelöst");
const QString Partly = QStringLiteral("Das Rätsel wurde nur teilweise gelöst");
const QString Wrong = QStringLiteral("Das Rätsel wurde fehlerhaft gelöst");
const QString NoSolution = QStringLiteral("Das Rätsel ist unlösbar");

// Rows top to bottom, '.' for an empty cell.
QStringList PuzzleRows(const TKavelo& Puzzle)
{
    // The cell's value serves as an index into ".01", which needs triUnset, tri0 and tri1 to be 0,
    // 1 and 2. GridRows gives the same form for the display, so the two can be compared directly.
    QStringList Rows;
    for (int32_t Y = 0; Y < Puzzle.Side(); ++Y) {
        QString Row;
        for (int32_t X = 0; X < Puzzle.Side(); ++X)
            Row += QLatin1Char(".01"[Puzzle.GetCell(X, Y)]);
        Rows << Row;
    }
    return Rows;
}

}

// Runs the real window while scripted services stand in for the user at its dialogs. Answers are
// queued in FServices (FileNames, Texts, Answers, Dialogs, SaveChoices) before the command that
// needs them, since a command runs to its end inside Trigger. Its Log, Messages and Errors then
// tell what the window asked and said. Slots compare three views of a game: the puzzle object, the
// cells' texts and the status bar. Helpers stand beside the slots that use them and are private or
// take part as slots without being listed in a table.
class TestKaveloForm : public TFormFixture {
    Q_OBJECT

private:
    int64_t FNow = 0; // what the game clock reads, in milliseconds

    // Panel 0 shows the number of empty cells, panel 1 its caption, and panel 2 the score,
    // "Gelöst" or nothing.
    QString Status(int Panel) const
    {
        return Find<QLabel>(QStringLiteral("StatusPanel%1").arg(Panel).toLatin1().constData())
            ->text();
    }
    // trigger() returns after the command has ended, with its dialogs and its work on the worker
    // thread. Anything that must happen during the work has to be arranged beforehand, as
    // TWhenReady does.
    void Trigger(const char* Action) const { Find<QAction>(Action)->trigger(); }
    // As the menu shows it, without the mnemonic's mark.
    QString ActionCaption(const QString& Name) const
    {
        return Find<QAction>(Name.toLatin1().constData())->text().remove(QLatin1Char('&'));
    }

    // "laden..." of a file holding Text.
    void Load(const QByteArray& Text) const
    {
        // The file name is queued first, because the command takes it as the answer to its open
        // dialog. Later calls use the same file name again, so the file holds the text of the last
        // Load.
        FServices->FileNames.push_back(WriteFile(QStringLiteral("fixture.txt"), Text));
        Trigger("loadkavelo");
    }
    QStringList EntryNames() const
    {
        QStringList Names;
        for (int i = 0; i < List()->count(); ++i)
            Names << List()->item(i)->text();
        return Names;
    }
    // Reads what the cells display and not what the puzzle holds, so a comparison with PuzzleRows
    // shows whether the display followed. A cell without an item and one with an empty text both
    // count as empty.
    QStringList GridRows() const
    {
        QStringList Rows;
        for (int Y = 0; Y < Grid()->rowCount(); ++Y) {
            QString Row;
            for (int X = 0; X < Grid()->columnCount(); ++X) {
                const QTableWidgetItem* Item = Grid()->item(Y, X);
                Row += Item == nullptr || Item->text().isEmpty() ? QStringLiteral(".")
                                                                 : Item->text();
            }
            Rows << Row;
        }
        return Rows;
    }
    // Types Keys into cell (X, Y) as a user would: select it and type. 0 and 1 set the cell at
    // once; any other first key opens the editor, which takes the keys after it and Return.
    void Type(int X, int Y, const QString& Keys) const
    {
        Grid()->setCurrentCell(Y, X);
        Grid()->setFocus();
        // The receiver is looked up again for each key, because the first key may open an editor
        // and move the focus into it. Sending the rest to the grid would bypass that editor.
        for (const QChar Key : Keys)
            QTest::keyClicks(QApplication::focusWidget(), QString(Key));
        if (QApplication::focusWidget() != Grid())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor closes and gives the focus back through the event loop, so this waits for it.
        // Going on earlier could send the next key to an editor that is about to vanish.
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
    }
    // As the desktop sends a double-click: a click, then a press that is the double-click.
    void DoubleClick(int X, int Y, Qt::MouseButton Button = Qt::LeftButton) const
    {
        QTest::mouseClick(Grid()->viewport(), Button, {}, CellCentre(X, Y));
        QTest::mouseDClick(Grid()->viewport(), Button, {}, CellCentre(X, Y));
        QTest::mouseRelease(Grid()->viewport(), Button, {}, CellCentre(X, Y));
    }
    // The editor of cell (X, Y), opened by a double-click, its text chosen; none when the cell
    // did not open it.
    QLineEdit* OpenEditor(int X, int Y) const
    {
        Grid()->setCurrentCell(Y, X);
        Grid()->setFocus();
        DoubleClick(X, Y);
        // The cast gives null when the focus stayed with the grid, which is how a protected given
        // shows that it opened no editor. Otherwise the selected text is replaced by the first key
        // typed and removed by Backspace.
        auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (Editor != nullptr)
            Editor->selectAll();
        return Editor;
    }
    // Text typed over the text of cell (X, Y) in its editor, then Return; no text deletes it.
    void TypeInEditor(int X, int Y, const QString& Text) const
    {
        QLineEdit* Editor = OpenEditor(X, Y);
        // A failed check in a helper returns from the helper and marks the running slot as failed,
        // but the slot itself goes on. Here it keeps a null editor from being used.
        QVERIFY(Editor != nullptr);
        if (Text.isEmpty())
            QTest::keyClick(Editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
    }
    QPoint CellCentre(int X, int Y) const
    {
        // The point is in the viewport's coordinates, so mouse events built from it must go to
        // viewport() and not to the grid. Note the order: the model takes row before column, the
        // helpers take X before Y.
        return Grid()->visualRect(Grid()->model()->index(Y, X)).center();
    }

    // A new run of the program: a new window with the settings the last one left.
    void Open()
    {
        // The clock source is set before the window shows, so that no reading comes from real
        // time. The lambda reads FNow through this, which keeps the time running on from one
        // window to the next. FServices is not touched here, so queued answers and the log survive
        // as well.
        MakeForm();
        FForm->SetClockSource([this] { return FNow; });
        ShowForm();
    }

    // Acts from inside the running command's event loop, at the first look at which Ready
    // holds, and remembers that it did: a test checks Acted() first, so that work that ended
    // before the moment came fails with that. The looks end with the object.
    class TWhenReady {
    public:
        // Code after Trigger would run too late to interfere with the work. The timer fires inside
        // the event loop that the command keeps running, which lets Act reach the window in the
        // middle of it. The lambda holds this, so the object must stay where it is; the two makers
        // below return it in a unique_ptr for that.
        TWhenReady(std::function<bool()> Ready, std::function<void()> Act)
        {
            QObject::connect(&FPoll, &QTimer::timeout, &FPoll,
                [this, Ready = std::move(Ready), Act = std::move(Act)] {
                    if (!Ready())
                        return;
                    // Stopping comes before acting, because Act may process events itself, by a
                    // key press or by closing the window, and a timer still running could then
                    // call it a second time.
                    FPoll.stop();
                    FActed = true;
                    Act();
                });
            FPoll.start(5);
        }
        bool Acted() const { return FActed; }

    private:
        QTimer FPoll;
        bool FActed = false;
    };

    // As soon as the command's work runs, before its progress dialog could show.
    std::unique_ptr<TWhenReady> WhenWorking(std::function<void()> Act) const
    {
        // The caller has to keep the returned object until the command has ended. Dropping it
        // destroys the timer, and the action would not happen.
        return std::make_unique<TWhenReady>([this] { return FForm->Working(); }, std::move(Act));
    }
    // Once the progress dialog shows and the work has reported a count.
    std::unique_ptr<TWhenReady> WhenProgressShows(std::function<void(QProgressDialog&)> Act) const
    {
        // The dialog comes into being during the work, so it is searched for at each look instead
        // of once. A maximum of 0 is Qt's form of a progress bar without a count, so the last
        // condition waits until a real range has been set.
        const auto Shown = [this] {
            return FForm->findChild<QProgressDialog*>(QStringLiteral("ProgressDialog"));
        };
        return std::make_unique<TWhenReady>(
            [Shown] {
                return Shown() != nullptr && Shown()->isVisible() && Shown()->maximum() > 0;
            },
            [Shown, Act = std::move(Act)] { Act(*Shown()); });
    }
private slots:
    void initTestCase()
    {
        // Sends the paths of QStandardPaths to separate test locations, so a run does not mix with
        // the files of the person running it. It has to come before the first window is made.
        QStandardPaths::setTestModeEnabled(true);
        // Bound to one processor (onecpu.cpp), Qt's global pool has one thread, as on a
        // machine with one processor.
        if (qEnvironmentVariableIsSet("KAVELO_ONE_CPU"))
            QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), 1);
    }

    void init()
    {
        StartAfresh();
        // The time goes back to 0 before the new window gets it as its clock source, so a slot
        // does not inherit time from the one before.
        FNow = 0;
        Open();
    }

    void cleanup()
    {
        // The window goes first and the services after it, so that a window still closing finds
        // them alive.
        FForm.reset();
        FServices.reset();
    }

    void startsOnAnEmptyDefaultGrid()
    {
        QCOMPARE(FForm->windowTitle(), QStringLiteral("Kavelo"));
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        QVERIFY(Find<QWidget>("Panel2")->isHidden());
        QCOMPARE(Grid()->columnCount(), 16);
        QCOMPARE(Grid()->rowCount(), 16);
        // 16 rows of 16 empty cells, the same 256 that the status bar counts below.
        QCOMPARE(GridRows(), QStringList(16, QString(16, QLatin1Char('.'))));
        QCOMPARE(Status(0), QStringLiteral("256"));
        QCOMPARE(Status(1), QStringLiteral("leere Felder"));
        QCOMPARE(Status(2), QString());
        const QComboBox* Mode = Find<QComboBox>("ComboBox1");
        QCOMPARE(Mode->count(), 2);
        QCOMPARE(Mode->itemText(0), QStringLiteral("Anzeige mit Zahlen"));
        QCOMPARE(Mode->itemText(1), QStringLiteral("Anzeige durch Farben"));
        QCOMPARE(Mode->currentIndex(), 0);
        QCOMPARE(FForm->CurrentIndex(), 0);
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 4);
        QCOMPARE(FilledCells(*FForm->CurrentPuzzle()), 0);
        QVERIFY(Find<TCreateParamsDialog>("CreateParamsDialog")->isHidden());
        QCOMPARE(QApplication::focusWidget(), Grid());
        // Starting asks the user nothing: there was no dialog, message or error.
        QCOMPARE(FServices->Log, QStringList());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QKeySequence>>("shortcuts");
        // The item's object name also names the row in the output. Positions count separators, so
        // numbers are skipped where one stands: "kopieren" is at 6 and "drucken..." at 8. The
        // submenu "Zuletzt geöffnet" has an empty item text, for which menus() leaves out the
        // comparison of object names.
        const auto Row = [](const char* Menu, int Position, const char* Item, const char* Caption,
                             QList<QKeySequence> Shortcuts) {
            QTest::newRow(Item) << QString::fromUtf8(Menu) << Position << QString::fromUtf8(Item)
                                << QString::fromUtf8(Caption) << Shortcuts;
        };
        const auto Key = [](const char* Text) { return QList { QKeySequence(Text) }; };
        Row("MenuItem1", 0, "createKavelo", "erzeugen...", Key("Ctrl+N"));
        Row("MenuItem1", 1, "newGame", "Neues Spiel", Key("F2"));
        Row("MenuItem1", 2, "MenuItem4", "Verschlüsselung erzeugen...", {});
        Row("MenuItem1", 3, "loadkavelo", "laden...", Key("Ctrl+O"));
        Row("MenuItem1", 4, "saveKavelo", "speichern...", Key("Ctrl+S"));
        Row("MenuItem1", 5, "saveAll", "alle speichern...", Key("Ctrl+Alt+S"));
        Row("MenuItem1", 6, "MenuItem3", "kopieren", Key("Ctrl+C"));
        Row("MenuItem1", 8, "printKavelo", "drucken...", Key("Ctrl+P")); // after a separator
        Row("MenuItem1", 9, "exportKavelo", "exportieren...", Key("Ctrl+E"));
        Row("MenuItem1", 10, "exportAll", "alle exportieren...", Key("Ctrl+Shift+E"));
        Row("MenuItem1", 11, "loadSeveral", "mehrere laden...", Key("Ctrl+Shift+O"));
        Row("MenuItem1", 12, "", "Zuletzt geöffnet", {}); // a submenu
        Row("MenuItem1", 14, "saveGame", "Spielstand speichern...", {});
        Row("MenuItem1", 15, "loadGame", "Spielstand laden...", {});
        Row("MenuItem1", 16, "resumeGame", "Letztes Spiel fortsetzen", {});
        Row("MenuItem1", 18, "quitKavelo", "Beenden", Key("Ctrl+Q"));
        Row("MenuItem2", 0, "singleSolve", "eine Lösung", {});
        Row("MenuItem2", 1, "allSolve", "alle Lösungen", Key("Ctrl+L"));
        Row("MenuItem2", 2, "logicSolve", "eine logische Teillösung", {});
        Row("MenuItem2", 3, "minizeKavelo", "minimieren", Key("Ctrl+M"));
        // Shown with Ctrl+S, which stays bound to "speichern..." alone.
        Row("MenuItem2", 4, "showSteps", "Einzelschritte zeigen\tCtrl+S", {});
        Row("MenuItem2", 5, "MenuItem5", "versteckten Text anzeigen", {});
        Row("MenuEdit", 0, "undoStep", "Rückgängig", Key("Ctrl+Z"));
        Row("MenuEdit", 1, "redoStep", "Wiederholen",
            { QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y") });
        Row("MenuEdit", 2, "pasteKavelo", "Einfügen", Key("Ctrl+V"));
        Row("MenuEdit", 3, "clearCells", "Feld leeren",
            { QKeySequence("Delete"), QKeySequence("Backspace") });
        Row("MenuEdit", 4, "entriesAsGivens", "Eingaben als Vorgaben", Key("Ctrl+G"));
        Row("MenuView", 0, "zoomIn", "Vergrößern", Key("Ctrl++"));
        Row("MenuView", 1, "zoomOut", "Verkleinern", Key("Ctrl+-"));
        Row("MenuView", 2, "zoomReset", "Originalgröße", Key("Ctrl+0"));
        Row("MenuView", 4, "showRuleBreaks", "Regelverstöße markieren", Key("Ctrl+R"));
        Row("MenuView", 5, "showRemaining", "Restzahlen zeigen", Key("Ctrl+Shift+R"));
        Row("MenuView", 6, "colourBlind", "Farbenblind-freundlich", {});
        Row("MenuView", 7, "highlightLines", "Zeile und Spalte hervorheben", {});
        Row("MenuAids", 0, "checkEntries", "Prüfen", Key("Ctrl+K"));
        Row("MenuAids", 1, "hintStep", "Tipp", Key("Ctrl+H"));
        Row("MenuAids", 2, "newEmpty", "Neues leeres Rätsel...", Key("Ctrl+Shift+N"));
        Row("MenuAids", 4, "protectGivens", "Vorgaben schützen", {});
        Row("MenuAids", 5, "clickPlay", "Mausklick setzt Werte", {});
        Row("MenuAids", 6, "advanceAfterDigit", "Nach Ziffer weitergehen", {});
        Row("MenuAids", 8, "pauseGame", "Pause", Key("F9"));
        Row("MenuAids", 9, "statistics", "Statistik...", {});
        Row("MenuAids", 11, "showPath", "Lösungsweg zeigen", {});
        Row("MenuHelp", 0, "rulesKavelo", "Spielregeln", Key("F1"));
        Row("MenuHelp", 1, "shortcutsKavelo", "Tastenkürzel", {});
        Row("MenuHelp", 3, "aboutKavelo", "Über Kavelo", {});
    }

    // The specified menus and items come first, unchanged but for their mnemonics; the new ones
    // follow them, "Neues Spiel" right after "erzeugen...".
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(int, position);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QList<QKeySequence>, shortcuts);
        QStringList Titles;
        for (const QAction* Menu : Find<QMenuBar>("MainMenu1")->actions())
            Titles << QString(Menu->text()).remove(QLatin1Char('&'));
        // The titles are compared as one list, so an added, lost or moved menu fails in each row
        // and not only in its own.
        QCOMPARE(Titles,
            (QStringList {
                "Verwaltung", "Algorithmen", "Bearbeiten", "Ansicht", "Spielhilfen", "Hilfe" }));
        const QList<QAction*> Items = Find<QMenu>(menu.toLatin1().constData())->actions();
        QVERIFY(position < Items.size());
        QAction* Action = Items[position];
        if (!item.isEmpty())
            QCOMPARE(Action->objectName(), item);
        // remove() changes the string it is called on, so it works on a copy of the action's text.
        // The mark itself is counted two checks further on: exactly one per item.
        QCOMPARE(QString(Action->text()).remove(QLatin1Char('&')), caption);
        QCOMPARE(Action->shortcuts(), shortcuts);
        QCOMPARE(Action->text().count(QLatin1Char('&')), 1);
    }

    // Alt+V opens "Verwaltung"; within the menu bar and within each menu every mnemonic is
    // another letter, and no shortcut is Alt with a letter.
    void mnemonicsAreUniqueAndFreeOfShortcuts()
    {
        // The mnemonic is the letter after the first "&". In a text without one, indexOf gives -1
        // and the first letter would be taken instead, but menus() already demands one mark in
        // each item it lists. Lower case makes "V" and "v" the same key.
        const auto Mnemonic = [](const QAction* Action) {
            const QString Text = Action->text();
            return Text.at(Text.indexOf(QLatin1Char('&')) + 1).toLower();
        };
        const auto Unique = [&Mnemonic](const QList<QAction*>& Actions) {
            QSet<QChar> Seen;
            for (const QAction* Action : Actions)
                if (!Action->isSeparator()) {
                    // The letter is looked up before it is stored, so the second item with the
                    // same letter ends the check. Separators have no text and are left out.
                    if (Seen.contains(Mnemonic(Action)))
                        return false;
                    Seen.insert(Mnemonic(Action));
                }
            return true;
        };
        const QList<QAction*> Titles = Find<QMenuBar>("MainMenu1")->actions();
        QVERIFY(Unique(Titles));
        QCOMPARE(Mnemonic(Titles.first()), QLatin1Char('v'));
        for (const QAction* Title : Titles)
            QVERIFY2(Unique(Title->menu()->actions()), qPrintable(Title->text()));
        // Shift is masked out before the comparison, so Alt+X and Alt+Shift+X would both fail,
        // while Ctrl+Alt+S passes because Ctrl is still there beside Alt. Alt with a letter must
        // stay free for opening the menus.
        for (const QAction* Action : FForm->findChildren<QAction*>())
            for (const QKeySequence& Key : Action->shortcuts())
                QVERIFY2((Key[0].keyboardModifiers() & ~Qt::ShiftModifier) != Qt::AltModifier,
                    qPrintable(Key.toString()));
    }

    // No key runs two actions, which would make Qt run neither.
    void shortcutsAreUnique()
    {
        QSet<QKeySequence> Seen;
        // findChildren reaches the actions in the whole window, so a shortcut that belongs to no
        // menu takes part in the comparison too.
        for (const QAction* Action : FForm->findChildren<QAction*>())
            for (const QKeySequence& Key : Action->shortcuts()) {
                QVERIFY2(!Seen.contains(Key), qPrintable(Key.toString()));
                Seen.insert(Key);
            }
    }

    void shortcuts_data()
    {
        // The second column is the one line the services are expected to log: the kind of request,
        // then the title, the dialog's name or the message.
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("asked");
        QTest::newRow("Ctrl+N") << QKeySequence("Ctrl+N") << "modal: CreateParamsDialog";
        QTest::newRow("Ctrl+O") << QKeySequence("Ctrl+O") << "open: Vorhandene Datei öffnen";
        QTest::newRow("Ctrl+S saves") << QKeySequence("Ctrl+S") << "save: Datei sichern als";
        QTest::newRow("Ctrl+Alt+S") << QKeySequence("Ctrl+Alt+S") << "save: Datei sichern als";
        QTest::newRow("Ctrl+C") << QKeySequence("Ctrl+C") << "clipboard";
        QTest::newRow("Ctrl+L") << QKeySequence("Ctrl+L") << "message: " + Solved;
    }

    // The keys reach the menu while the grid has the focus; Ctrl+S never replays.
    void shortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, asked);
        Load(ThreeSolutions);
        // Loading has logged its own open dialog, which must not count as the answer to the keys.
        // The puzzle with three solutions is needed for Ctrl+L to end with a message.
        FServices->Log.clear();
        Grid()->setFocus();
        QTest::keySequence(Grid(), keys);
        QCOMPARE(FServices->Log, QStringList { asked });
        // Both "speichern..." and "Einzelschritte zeigen" display Ctrl+S. A replay would have put
        // step entries into the list, so the single entry shows that saving alone ran.
        if (keys == QKeySequence("Ctrl+S"))
            QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
    }

    void copyFromTheGridCopiesThePuzzle()
    {
        // A table view answers Ctrl+C on its own by copying the current cell's text. With a cell
        // chosen, the check shows that the window's command gets the key first.
        Grid()->setCurrentCell(3, 5);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(FServices->Clipboard, QString::fromStdString(TKavelo::Create(4)->ToText()));
        // 16 lines of cells and 5 block lines, one on top and one below each of the four rows of
        // blocks.
        QCOMPARE(FServices->Clipboard.count(QLatin1Char('\n')), 21);
    }

    // The text is judged as a number: "01" is 1, while 2 and -5 are numbers without a meaning here
    // and leave the puzzle alone, and a text that is no number empties the cell. The column set
    // says whether the puzzle took a step, and shown what the cell displays, which is the typed
    // text even when it was ignored.
    void typing_data()
    {
        QTest::addColumn<char>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<char>("after");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1 into empty") << '.' << "1" << '1' << true << "1";
        QTest::newRow("0 into empty") << '.' << "0" << '0' << true << "0";
        QTest::newRow("01 is 1") << '.' << "01" << '1' << true << "01";
        QTest::newRow("2 is ignored") << '.' << "2" << '.' << false << "2";
        QTest::newRow("-5 is ignored") << '1' << "-5" << '1' << false << "-5";
        QTest::newRow("x empties") << '1' << "x" << '.' << true << "x";
        QTest::newRow("deleted text empties") << '0' << "" << '.' << true << "";
        QTest::newRow("same value untouched") << '1' << "1" << '1' << false << "1";
    }

    void typing()
    {
        QFETCH(char, before);
        QFETCH(QString, keys);
        QFETCH(char, after);
        QFETCH(bool, set);
        QFETCH(QString, shown);
        // X and Y differ, so mixed-up coordinates would change another cell and fail.
        constexpr int X = 6;
        constexpr int Y = 9;
        TKavelo& Puzzle = *FForm->CurrentPuzzle();
        // The starting value goes straight into the puzzle, behind the window's back, so ShowEntry
        // has to bring the display up to date. The step counter is read after that, and so the
        // difference further down belongs to the typing alone.
        if (before != '.')
            Puzzle.SetCell(X, Y, before == '1' ? tri1 : tri0, smFixed);
        FForm->ShowEntry(-1);
        const int32_t Steps = Puzzle.FStepCounter;

        TypeInEditor(X, Y, keys);

        QCOMPARE(QString(QLatin1Char(".01"[Puzzle.GetCell(X, Y)])), QString(QLatin1Char(after)));
        QCOMPARE(Puzzle.FStepCounter, Steps + (set ? 1 : 0));
        if (set)
            QCOMPARE(Puzzle.GetMethod(X, Y), smUser);
        QCOMPARE(Grid()->item(Y, X)->text(), shown);
        // The count follows the change at once.
        QCOMPARE(Status(0), QString::number(256 - FilledCells(Puzzle)));
        QCOMPARE(FServices->Log, QStringList());
    }

    void arrowKeysMoveWithoutEditing()
    {
        Grid()->setCurrentCell(2, 2);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_Right);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->currentColumn(), 3);
        QCOMPARE(Grid()->currentRow(), 3);
        QCOMPARE(QApplication::focusWidget(), Grid());
        // After a typed digit the selection stays on its cell: the left arrow then leads from
        // column 3 to 2. With "Nach Ziffer weitergehen" on, it would start from another cell.
        Type(3, 3, QStringLiteral("0"));
        QTest::keyClick(Grid(), Qt::Key_Left);
        QCOMPARE(Grid()->currentColumn(), 2);
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(3, 3), tri0);
    }

    // An open editor is finished before a command runs, so the command sees the typed value.
    void commandFinishesAnOpenEdit()
    {
        // The typed 1 is still in the editor and not in the puzzle when the copy command starts.
        // The grid was empty, so the 1 in the clipboard can have come from nowhere else.
        QLineEdit* Editor = OpenEditor(1, 2);
        QVERIFY(Editor != nullptr);
        QTest::keyClicks(Editor, QStringLiteral("1"));
        QVERIFY(QApplication::focusWidget() != Grid());
        Trigger("MenuItem3");
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(1, 2), tri1);
        QVERIFY(FServices->Clipboard.contains(QLatin1Char('1')));
    }

    void showEntrySizes_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("givens");
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("6") << 6 << 5;
    }

    // Loading another size reshapes the grid; the loaded puzzle is the one entry.
    void showEntrySizes()
    {
        QFETCH(int, blockSize);
        QFETCH(int, givens);
        auto Source = TKavelo::Create(blockSize);
        // Cell i lies at (i, 2i modulo the side), so no two cells coincide: for block size 2 these
        // are (0, 0), (1, 2) and (2, 0). They are set as smUser, yet (1, 2) must be smFixed after
        // loading, because a file's cells count as givens.
        for (int i = 0; i < givens; ++i)
            Source->SetCell(i, (2 * i) % (blockSize * blockSize), i % 2 == 0 ? tri0 : tri1, smUser);
        Load(QByteArray::fromStdString(Source->ToText()));

        const int Side = blockSize * blockSize;
        const TKavelo* Shown = FForm->CurrentPuzzle();
        // Compares addresses: the current puzzle must be the listed object itself and no copy, or
        // edits would not reach the list.
        QVERIFY(Shown == &FForm->EntryPuzzle(0));
        QCOMPARE(Grid()->columnCount(), Side);
        QCOMPARE(Grid()->rowCount(), Side);
        QCOMPARE(GridRows(), PuzzleRows(*Source));
        QCOMPARE(Status(0), QString::number(Side * Side - givens));
        QCOMPARE(Status(2), QString());
        QCOMPARE(Shown->GetMethod(1, 2), smFixed);
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
    }

    void colourModeAndBlockLinesInPixels()
    {
        Load(Complete);
        TKavelo& Puzzle = *FForm->CurrentPuzzle();
        // Makes one example of each look directly in the puzzle: (1, 0) becomes empty, and (2, 2)
        // keeps its 0 but now counts as typed, which gives it another colour. The other cells
        // remain givens.
        Puzzle.SetCell(1, 0, triUnset, smUser);
        Puzzle.SetCell(2, 2, tri0, smUser);
        FForm->ShowEntry(-1);
        // A current or selected cell is painted in a highlight colour, which would falsify the
        // pixels read below.
        Grid()->setCurrentCell(-1, -1);
        Grid()->clearSelection();

        const auto Pixel
            = [this](QPoint At) { return Grid()->viewport()->grab().toImage().pixelColor(At); };
        // Digits are anti-aliased: a colour counts when some pixel inside the cell, away from
        // its block lines, comes close to it.
        const auto HasColour = [this](int X, int Y, const QColor& Colour) {
            const QImage Image = Grid()->viewport()->grab().toImage();
            const QRect Cell = Grid()->visualRect(Grid()->model()->index(Y, X));
            const int Line = FForm->LineWidth();
            for (int Px = Cell.left() + Line; Px <= Cell.right() - Line; ++Px)
                for (int Py = Cell.top() + Line; Py <= Cell.bottom() - Line; ++Py) {
                    const QColor C = Image.pixelColor(Px, Py);
                    // The distance adds the differences of the three channels. Below 100 counts as
                    // the same colour, which leaves room for smoothed edges but keeps black and
                    // pure blue apart, as they differ by 255.
                    if (std::abs(C.red() - Colour.red()) + std::abs(C.green() - Colour.green())
                            + std::abs(C.blue() - Colour.blue())
                        < 100)
                        return true;
                }
            return false;
        };
        // Cell (2, 2) begins a block of size 2, so its left edge is a block line. The left edge of
        // cell (1, 2) lies inside a block and serves as the counterexample at the same height.
        const QRect Block = Grid()->visualRect(Grid()->model()->index(2, 2));
        const QPoint LineBetweenBlocks(Block.left(), Block.center().y());
        const QPoint NoLine(
            Grid()->visualRect(Grid()->model()->index(2, 1)).left(), Block.center().y());

        // Digits: a given is black, a typed digit blue; block lines, but none inside a block.
        QVERIFY(HasColour(0, 0, Qt::black));
        QVERIFY(HasColour(2, 2, QColor(0, 0, 255)));
        QVERIFY(!HasColour(2, 2, Qt::black));
        QCOMPARE(Pixel(LineBetweenBlocks), QColor(Qt::black));
        QVERIFY(Pixel(NoLine) != QColor(Qt::black));

        QComboBox* Mode = Find<QComboBox>("ComboBox1");
        Mode->setFocus();
        QTest::keyClick(Mode, Qt::Key_Down);
        QCOMPARE(Mode->currentIndex(), 1);
        // Row 0 is 1.10 and row 1 is 0101, so the points below meet a one, a one, a zero and the
        // emptied cell in turn: black, black, white and grey.
        QCOMPARE(Pixel(CellCentre(0, 0)), QColor(0, 0, 0));
        QCOMPARE(Pixel(CellCentre(1, 1)), QColor(0, 0, 0));
        QCOMPARE(Pixel(CellCentre(0, 1)), QColor(255, 255, 255));
        QCOMPARE(Pixel(CellCentre(1, 0)), QColor(192, 192, 192));
        QVERIFY(!HasColour(2, 2, QColor(0, 0, 255)));
        QCOMPARE(Pixel(LineBetweenBlocks), QColor(Qt::black));

        // Switching back shows the digits again, unchanged.
        QTest::keyClick(Mode, Qt::Key_Up);
        QVERIFY(HasColour(2, 2, QColor(0, 0, 255)));
        QCOMPARE(GridRows()[0], QStringLiteral("1.10"));
    }

    void scoreOfAFullGrid()
    {
        Load(Complete);
        // A grid full of givens can be scored as soon as it is loaded. One empty cell is enough to
        // clear the panel again.
        QCOMPARE(Status(0), QStringLiteral("0"));
        QCOMPARE(Status(2), QStringLiteral("Schierigkeit: 0"));
        Type(0, 0, QStringLiteral("x"));
        // The counts follow the edit at once, as a redisplay shows them.
        QCOMPARE(Status(0), QStringLiteral("1"));
        QCOMPARE(Status(2), QString());
        FForm->ShowEntry(-1);
        QCOMPARE(Status(0), QStringLiteral("1"));
        QCOMPARE(Status(2), QString());
    }

    // A grid completed by typing has no score; the panel says "Gelöst" instead of the error
    // the score raises, and the command's message follows.
    void scoreOfAGridCompletedByTyping()
    {
        Load(Complete);
        Type(0, 0, QStringLiteral("x"));
        FForm->ShowEntry(-1);
        Type(0, 0, QStringLiteral("1"));
        FServices->Log.clear();
        Trigger("logicSolve");
        QCOMPARE(FServices->Log, QStringList { "message: " + Solved });
        QCOMPARE(Status(0), QStringLiteral("0"));
        QCOMPARE(Status(2), QStringLiteral("Gelöst"));
        // Solving turns the typed cell into a given (see solvingFixesTypedCells). The grid then
        // consists of givens alone and has a score, so "Gelöst" gives way to 0.
        FServices->Messages.clear();
        Trigger("singleSolve");
        QCOMPARE(FServices->Messages, QStringList { Solved });
        QCOMPARE(Status(2), QStringLiteral("Schierigkeit: 0"));
    }

    void solvers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("empty"); // empty: what the rules make of a broken grid
        // An empty 16 x 16 grid gives the rules nothing to start from, so the logical solver ends
        // with "nur teilweise" and 256 cells still empty.
        const QByteArray Empty16 = QByteArray::fromStdString(TKavelo::Create(4)->ToText());
        const QStringList Kavelo { QStringLiteral("Kavelo") };
        QTest::newRow("one solution")
            << "singleSolve" << QByteArray(UniqueByRules) << Solved << Kavelo << "0";
        QTest::newRow("one of three")
            << "singleSolve" << QByteArray(ThreeSolutions) << Solved << Kavelo << "0";
        QTest::newRow("one, overfull row")
            << "singleSolve" << QByteArray(OverfullRow) << Wrong << Kavelo << "";
        QTest::newRow("rules complete")
            << "logicSolve" << QByteArray(UniqueByRules) << Solved << Kavelo << "0";
        QTest::newRow("rules partly") << "logicSolve" << Empty16 << Partly << Kavelo << "256";
        QTest::newRow("rules, overfull row")
            << "logicSolve" << QByteArray(OverfullRow) << Wrong << Kavelo << "";
        QTest::newRow("all of one") << "allSolve" << QByteArray(UniqueByRules) << Solved
                                    << QStringList { "1. Lösung" } << "0";
        QTest::newRow("all of three")
            << "allSolve" << QByteArray(ThreeSolutions) << Solved
            << QStringList { "1. Lösung", "2. Lösung", "3. Lösung" } << "0";
        // Without a solution the list is left as it was, so the entry keeps its name and the 9
        // empty cells of the fixture remain.
        QTest::newRow("all of none")
            << "allSolve" << QByteArray(Unsolvable) << NoSolution << Kavelo << "9";
    }

    void solvers()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, fixture);
        QFETCH(QString, message);
        QFETCH(QStringList, entries);
        QFETCH(QString, empty);
        Load(fixture);
        const QStringList Before = GridRows();
        Trigger(action.toLatin1().constData());

        QCOMPARE(FServices->Messages, QStringList { message });
        QVERIFY(FServices->BusyWhileAsked);
        // Override cursors are kept on a stack for the whole application. Null means that the
        // command took back what it had set; a forgotten one would also disturb the slots that
        // follow.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(EntryNames(), entries);
        QCOMPARE(FForm->EntryCount(), int(entries.size()));
        QCOMPARE(Find<QWidget>("Panel2")->isVisible(), entries.size() > 1);
        QCOMPARE(FForm->CurrentIndex(), 0);
        QVERIFY(FForm->CurrentPuzzle() == &FForm->EntryPuzzle(0));
        if (!empty.isEmpty())
            QCOMPARE(Status(0), empty);
        // When nothing was found the grid must look as before the command. Otherwise the display
        // is compared with the puzzle now current, whatever the solver made of it.
        if (message == NoSolution)
            QCOMPARE(GridRows(), Before);
        else
            QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        // The score is computed again from the puzzle and not written into the table, so the check
        // is that the panel shows the score of the entry on display.
        if (empty == QLatin1String("0"))
            QCOMPARE(Status(2),
                "Schierigkeit: " + QString::number(FForm->CurrentPuzzle()->DifficultyScore()));
        if (action == QLatin1String("allSolve") && message == Solved) {
            // The rows are joined into one text per solution. A set drops duplicates, so an equal
            // size means that no solution is listed twice.
            QSet<QString> Distinct;
            for (int i = 0; i < FForm->EntryCount(); ++i) {
                QCOMPARE(FForm->EntryPuzzle(i).CheckStatus(), ssSolved);
                Distinct.insert(PuzzleRows(FForm->EntryPuzzle(i)).join(QLatin1Char('/')));
            }
            QCOMPARE(Distinct.size(), FForm->EntryCount());
        }
    }

    // Solving marks what was filled as given: typed cells show like loaded ones afterwards,
    // the cells found in the solvers' colours.
    void solvingFixesTypedCells()
    {
        Load(UniqueByRules);
        // A solved copy supplies the right digit for (0, 0). A wrong one would take away the
        // puzzle's single solution, and the comparison at the end could not hold.
        auto Solution = FForm->CurrentPuzzle()->Clone();
        Solution->Solve(false, false);
        Type(0, 0, QString(QLatin1Char(".01"[Solution->GetCell(0, 0)])));
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(0, 0), smUser);
        Trigger("singleSolve");
        const TKavelo& Puzzle = *FForm->CurrentPuzzle();
        QCOMPARE(Puzzle.GetMethod(0, 0), smFixed);
        QCOMPARE(Puzzle.GetMethod(3, 0), smFixed);
        // The command fills the cells it found with a solver's method, numbered from
        // smBacktracking1 on. Cell (3, 0) is a loaded given, (0, 0) the typed cell.
        QVERIFY(Puzzle.GetMethod(1, 0) >= smBacktracking1);
        QCOMPARE(PuzzleRows(Puzzle), PuzzleRows(*Solution));
    }

    void userPicksAnEntry()
    {
        Load(ThreeSolutions);
        Trigger("allSolve");
        const QRect Third = List()->visualItemRect(List()->item(2));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, Third.center());
        QCOMPARE(FForm->CurrentIndex(), 2);
        QVERIFY(FForm->CurrentPuzzle() == &FForm->EntryPuzzle(2));
        QCOMPARE(GridRows(), PuzzleRows(FForm->EntryPuzzle(2)));

        // Edits go into the picked entry, and a later load keeps that one alone.
        const TKavelo* Picked = FForm->CurrentPuzzle();
        // Picking an entry makes that object the current puzzle, so the edit must arrive in it.
        // The pointer was taken before the edit to prove that no copy was made.
        Type(3, 3, QStringLiteral("x"));
        QCOMPARE(Picked->GetCell(3, 3), triUnset);
        const int32_t Steps = Picked->FStepCounter;
        Load(UniqueByRules);
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        // Loading does not set the counter back: the 16 cells of the loaded text, empty ones
        // included, take a step each on top of what the picked entry already had.
        QCOMPARE(FForm->CurrentPuzzle()->FStepCounter, Steps + 16);
        QVERIFY(Find<QWidget>("Panel2")->isHidden());
    }

    // Rules alone complete the puzzle, so after "eine Lösung" the grid is full: the givens come
    // first as "Ausgang", then one entry per cell the rules set, in step order.
    void stepsWithGivens()
    {
        Load(UniqueByRules);
        Trigger("singleSolve");
        const auto Solution = PuzzleRows(*FForm->CurrentPuzzle());
        Trigger("showSteps");

        const int Entries = FForm->EntryCount();
        // One entry for the givens and one for each of the 16 - 5 cells that were found, 12 in
        // all.
        QCOMPARE(Entries, 1 + 16 - 5);
        QCOMPARE(List()->item(0)->text(), QStringLiteral("Ausgang"));
        QCOMPARE(FilledCells(FForm->EntryPuzzle(0)), 5);
        int Previous = 0;
        // The entries are named by the step in which their cell was set. The numbers must rise but
        // may have gaps. Entry i shows the five givens and the first i found cells, so the last,
        // with i = 11, is the full grid.
        for (int i = 1; i < Entries; ++i) {
            const int Step = List()->item(i)->text().toInt();
            QVERIFY(Step > Previous);
            Previous = Step;
            QCOMPARE(FilledCells(FForm->EntryPuzzle(i)), 5 + i);
        }
        QCOMPARE(PuzzleRows(FForm->EntryPuzzle(Entries - 1)), Solution);
        QCOMPARE(FForm->CurrentIndex(), 0);
        QCOMPARE(GridRows(), PuzzleRows(FForm->EntryPuzzle(0)));
        QVERIFY(Find<QWidget>("Panel2")->isVisible());
        QCOMPARE(FServices->Messages, QStringList { Solved });
    }

    // With empty cells there is no "Ausgang": loaded cells replay in reading order.
    void stepsWithoutGivens()
    {
        Load(UniqueByRules);
        Trigger("showSteps");
        // Loading numbers every cell, empty ones too, row by row: (3,0) is step 4, (2,1) step 7.
        QCOMPARE(EntryNames(), (QStringList { "4", "7", "14", "15", "16" }));
        // One cell is added per entry: the first holds the cell of step 4 alone, the last the
        // whole loaded grid. With four cells in a row, the names 14, 15 and 16 are the last three
        // cells of the bottom row.
        QCOMPARE(
            PuzzleRows(FForm->EntryPuzzle(0)), (QStringList { "...0", "....", "....", "...." }));
        QCOMPARE(
            PuzzleRows(FForm->EntryPuzzle(4)), (QStringList { "...0", "..1.", "....", ".100" }));
        QCOMPARE(FForm->EntryPuzzle(4).GetStep(2, 1), 7);
        QCOMPARE(FForm->EntryPuzzle(4).GetMethod(2, 1), smFixed);
    }

    void stepsOfAnEmptyGrid()
    {
        const TKavelo* Shown = FForm->CurrentPuzzle();
        Trigger("showSteps");
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        // The command gives up before it touches the list, so the very same object stays current.
        QVERIFY(FForm->CurrentPuzzle() == Shown);
        QCOMPARE(FServices->Messages,
            QStringList { QString::fromUtf8(
                "Keine gefüllten Felder: es gibt keine Einzelschritte zu zeigen") });
        QVERIFY(Find<QWidget>("Panel2")->isHidden());
    }

    void cancelChangesNothing_data()
    {
        // The second column is the question that the command is expected to ask before it is
        // cancelled.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("asked");
        QTest::newRow("laden") << "loadkavelo"
                               << "open: Vorhandene Datei öffnen";
        QTest::newRow("speichern") << "saveKavelo"
                                   << "save: Datei sichern als";
        QTest::newRow("alle speichern") << "saveAll"
                                        << "save: Datei sichern als";
        QTest::newRow("erzeugen") << "createKavelo"
                                  << "modal: CreateParamsDialog";
        QTest::newRow("verschluesseln")
            << "MenuItem4"
            << "query: Kaveloverschlüsselung | Bitte geben Sie den zu versteckenden Text ein:";
    }

    void cancelChangesNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, asked);
        Load(ThreeSolutions);
        Trigger("allSolve");
        const QStringList Names = EntryNames();
        const QStringList Rows = GridRows();
        const TKavelo* Shown = FForm->CurrentPuzzle();
        // The log is emptied after loading and solving, so that it ends up with the one question
        // of the command under test. No answer is queued for that question, which the scripted
        // services take as a cancelled dialog. The list of files is read beforehand, so a file
        // written in spite of that would show.
        FServices->Log.clear();
        const QStringList Files = QDir(FDir->path()).entryList(QDir::Files);

        Trigger(action.toLatin1().constData());

        QCOMPARE(FServices->Log, QStringList { asked });
        QCOMPARE(EntryNames(), Names);
        QCOMPARE(GridRows(), Rows);
        QVERIFY(FForm->CurrentPuzzle() == Shown);
        QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), Files);
    }

    void saveWritesThePuzzleText()
    {
        Load(ThreeSolutions);
        Type(1, 2, QStringLiteral("1"));
        FServices->FileNames.push_back(Path(QStringLiteral("saved")));
        Trigger("saveKavelo");
        QFile Saved(Path(QStringLiteral("saved")));
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        // Compared byte by byte with the puzzle's own text, so the file has to contain the typed
        // cell and no translated line ends.
        QCOMPARE(Saved.readAll(), QByteArray::fromStdString(FForm->CurrentPuzzle()->ToText()));
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
    }

    void saveAllNamesFilesByEntry_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("files");
        // The entry's name is appended to the chosen file name as it stands, without a separator
        // or a new extension: "p.txt" and "1. Lösung" give "p.txt1. Lösung".
        QTest::newRow("one entry") << QString() << QStringList { "p.txtKavelo" };
        QTest::newRow("solutions")
            << "allSolve" << QStringList { "p.txt1. Lösung", "p.txt2. Lösung", "p.txt3. Lösung" };
    }

    void saveAllNamesFilesByEntry()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, files);
        // A folder of its own, because the fixture file lies in the main one and would appear in
        // the listing.
        QDir Folder(FDir->filePath(QStringLiteral("sub")));
        QVERIFY(Folder.mkpath(QStringLiteral(".")));
        Load(ThreeSolutions);
        if (!before.isEmpty())
            Trigger(before.toLatin1().constData());
        FServices->FileNames.push_back(Folder.filePath(QStringLiteral("p.txt")));
        Trigger("saveAll");

        QCOMPARE(Folder.entryList(QDir::Files, QDir::Name), files);
        // The listing is sorted by name, and "1." to "3." sort like the entries, so index i means
        // the same solution in both.
        for (int i = 0; i < files.size(); ++i) {
            QFile Saved(Folder.filePath(files[i]));
            QVERIFY(Saved.open(QIODevice::ReadOnly));
            QCOMPARE(Saved.readAll(), QByteArray::fromStdString(FForm->EntryPuzzle(i).ToText()));
        }
    }

    void brokenFilesAreShownAndSurvived_data()
    {
        // An empty text can mean two things here, so a second column tells a file of length 0 from
        // one that does not exist.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("one byte") << QByteArray("|") << true;
        QTest::newRow("surplus cells") << QByteArray(Complete) + "0101\n" << true;
        QTest::newRow("block size 9") << QByteArray(90, '-') + "\n|\n" << true;
    }

    void brokenFilesAreShownAndSurvived()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        Load(ThreeSolutions);
        Trigger("allSolve");
        const TKavelo* Shown = FForm->CurrentPuzzle();
        const QStringList Rows = GridRows();
        const QStringList Names = EntryNames();
        const QString File
            = exists ? WriteFile(QStringLiteral("broken"), bytes) : Path(QStringLiteral("missing"));
        FServices->FileNames.push_back(File);

        Trigger("loadkavelo");

        // A failed load changes nothing, not even the list.
        QCOMPARE(FServices->Errors.size(), 1);
        QVERIFY(!FServices->Errors[0].isEmpty());
        QCOMPARE(EntryNames(), Names);
        QVERIFY(FForm->CurrentPuzzle() == Shown);
        QCOMPARE(PuzzleRows(*Shown), Rows);
        QCOMPARE(GridRows(), Rows);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // Copying works on the current puzzle, so this shows that it can still be used after the
        // failed load and has not merely kept its address.
        Trigger("MenuItem3");
        QCOMPARE(FServices->Clipboard, QString::fromStdString(Shown->ToText()));
    }

    void createWithSettings_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("difficulty");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("mostEmpty"); // -1: no bound but the grid
        QTest::newRow("defaults") << 4 << int(dNormal) << int(symNone) << int(symNone) << -1;
        QTest::newRow("4, leicht") << 4 << int(dEasy) << int(symNone) << int(symNone) << 100;
        QTest::newRow("2, schwer, inverted and mirrored")
            << 2 << int(dHard) << int(symInverted) << int(symMirrored) << -1;
    }

    void createWithSettings()
    {
        QFETCH(int, blockSize);
        QFETCH(int, difficulty);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(int, mostEmpty);
        Load(ThreeSolutions);
        Trigger("allSolve");
        // The lambda refers to locals of this slot, which is fine because it runs inside the
        // Trigger below. Returning true stands for OK, false for cancelling.
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))
                ->setCurrentText(QString::number(blockSize));
            // The enumerators' numbers serve as item indices, for the difficulty and for the
            // symmetries, so the order of the items must agree with the order of the enumerators.
            Dialog.findChild<QComboBox*>(QStringLiteral("difficulty"))->setCurrentIndex(difficulty);
            Dialog.findChild<QComboBox*>(QStringLiteral("horizontal"))->setCurrentIndex(horizontal);
            Dialog.findChild<QComboBox*>(QStringLiteral("vertical"))->setCurrentIndex(vertical);
            return true;
        });
        Trigger("createKavelo");

        QCOMPARE(FServices->Errors, QStringList());
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        QVERIFY(Find<QWidget>("Panel2")->isHidden());
        const TKavelo& Made = *FForm->CurrentPuzzle();
        const int Side = blockSize * blockSize;
        QCOMPARE(Made.FBlockSize, blockSize);
        QCOMPARE(Grid()->columnCount(), Side);
        QCOMPARE(GridRows(), PuzzleRows(Made));
        QCOMPARE(Status(0), QString::number(Side * Side - FilledCells(Made)));
        QVERIFY(FilledCells(Made) > 0);
        // The generated cells have to be givens like loaded ones, so that they are shown and
        // protected as such.
        for (int32_t i = 0; i < Side * Side; ++i)
            if (Made.FCells[i] != triUnset)
                QCOMPARE(Made.FMethods[i], smFixed);
        QVERIFY(Made.HasSolution());
        if (mostEmpty >= 0)
            QVERIFY(Status(0).toInt() <= mostEmpty);
        // The generator leaves a snapshot in the temporary folder. createFailureChangesNothing
        // makes the writing of this file impossible to get a failure.
        QVERIFY(QFile::exists(Path(QStringLiteral("snapshot.txt"))));
    }

    // The generator fails: its error is shown, and puzzle, list and display stay as they were.
    void createFailureChangesNothing()
    {
        Load(ThreeSolutions);
        Trigger("allSolve");
        const QStringList Names = EntryNames();
        const QStringList Rows = GridRows();
        const TKavelo* Shown = FForm->CurrentPuzzle();
        // A regular file stands where the path needs a folder, so the snapshot cannot be written
        // there by anyone, whatever rights the run has.
        const QString Blocker = WriteFile(QStringLiteral("file"), "not a folder");
        qputenv("KAVELO_SNAPSHOT", (Blocker + "/snapshot.txt").toUtf8());
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentIndex(0);
            return true;
        });
        Trigger("createKavelo");

        QCOMPARE(FServices->Errors.size(), 1);
        QCOMPARE(EntryNames(), Names);
        QVERIFY(FForm->CurrentPuzzle() == Shown);
        QCOMPARE(GridRows(), Rows);
        QCOMPARE(PuzzleRows(*Shown), Rows);
    }

    void createRefusesOtherSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("empty item") << QString();
        QTest::newRow("odd") << "3";
        QTest::newRow("large") << "8";
        QTest::newRow("letters") << "vier";
    }

    void createRefusesOtherSizes()
    {
        QFETCH(QString, size);
        // The dialog is accepted with an unusable size, so the refusal comes from the command
        // afterwards. It must happen before the puzzle, the list or the display is touched.
        Load(ThreeSolutions);
        const TKavelo* Shown = FForm->CurrentPuzzle();
        const QStringList Rows = GridRows();
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentText(size);
            return true;
        });
        Trigger("createKavelo");

        QCOMPARE(FServices->Errors.size(), 1);
        QVERIFY(FServices->Errors[0].contains(QStringLiteral("2, 4 und 6")));
        QVERIFY(FForm->CurrentPuzzle() == Shown);
        QCOMPARE(GridRows(), Rows);
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
    }

    void createKeepsItsSettings()
    {
        // Two dialogs are answered in turn and both cancelled. The second sees the 2 that was
        // chosen in the first, so cancelling keeps the settings, although the puzzle itself stays
        // at block size 4.
        QComboBox* Seen = nullptr;
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentIndex(0);
            return false;
        });
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            Seen = Dialog.findChild<QComboBox*>(QStringLiteral("size"));
            return false;
        });
        Trigger("createKavelo");
        Trigger("createKavelo");
        QVERIFY(Seen != nullptr);
        QCOMPARE(Seen->currentText(), QStringLiteral("2"));
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 4);
    }

    void minimizeKeepsTheSolution()
    {
        Load(ThreeSolutions);
        Trigger("allSolve");
        // The second solution is picked, not the first, so the minimizer must start from the entry
        // on display and not from the top of the list.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
            List()->visualItemRect(List()->item(1)).center());
        const QStringList Solution = PuzzleRows(*FForm->CurrentPuzzle());
        Grid()->setFocus();
        QTest::keySequence(Grid(), QKeySequence("Ctrl+M"));

        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        const TKavelo* Shown = FForm->CurrentPuzzle();
        QVERIFY(FilledCells(*Shown) < 16);
        QCOMPARE(GridRows(), PuzzleRows(*Shown));
        // Counting and solving work on copies, because they would otherwise fill the puzzle on
        // display. One solution, and the same one as before, is what the removed cells must leave
        // behind.
        QCOMPARE(Shown->Clone()->CountSolutions(true, 0, nullptr), 1);
        auto Copy = Shown->Clone();
        Copy->Solve(false, false);
        QCOMPARE(PuzzleRows(*Copy), Solution);
    }

    void hideAndReveal_data()
    {
        // The text comes back in lower case, and letters without a code come back as blanks:
        // "Grüße" gives "gr", two blanks and "e".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("revealed");
        QTest::newRow("mixed case and marks") << "Hallo, Welt!"
                                              << "hallo, welt!";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("umlauts") << "Grüße"
                                 << "gr  e";
    }

    void hideAndReveal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, revealed);
        // Two typed cells replayed as steps give a list of two entries, so that hiding a text has
        // a list to reduce to a single "Kavelo".
        Type(0, 0, QStringLiteral("1"));
        Type(1, 0, QStringLiteral("0"));
        Trigger("showSteps");
        QCOMPARE(FForm->EntryCount(), 2);
        FServices->Texts.push_back(typed);
        FServices->Answers.push_back(true); // hide also what comes back as blanks
        Trigger("MenuItem4");
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        const TKavelo* Shown = FForm->CurrentPuzzle();
        QCOMPARE(Shown->FBlockSize, 4);
        QCOMPARE(GridRows(), PuzzleRows(*Shown));
        QVERIFY(FilledCells(*Shown) >= 10);

        Trigger("MenuItem5");
        QCOMPARE(FServices->Messages.size(), 1);
        const QString Shown5 = FServices->Messages[0];
        // The message goes on after the text with the blanks read from the rest of the grid. It
        // must therefore start with the expected text and hold nothing but white space after it.
        QVERIFY2(Shown5.startsWith(revealed + "  "), qPrintable(Shown5));
        QCOMPARE(Shown5.mid(revealed.size()).trimmed(), QString());
    }

    // ---- Undo and redo -----------------------------------------------------------------------

    void undoAndRedoOfTyping()
    {
        Load(ThreeSolutions);
        const QString Loaded = Dump(*FForm->CurrentPuzzle());
        Type(1, 2, QStringLiteral("1"));
        const QString Typed = Dump(*FForm->CurrentPuzzle());
        Type(1, 2, QStringLiteral("1")); // no change, no step
        Type(2, 0, QStringLiteral("x"));
        const QString Emptied = Dump(*FForm->CurrentPuzzle());
        QVERIFY(Typed != Loaded && Emptied != Typed);

        Grid()->setFocus();
        QTest::keySequence(Grid(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Typed);
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        // The second undo has to reach the loaded state. Had the repeated 1 been recorded as a
        // step, the grid would still be at Typed here.
        QTest::keySequence(Grid(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Loaded);
        // Undoing back to the state of the last load makes the puzzle count as unmodified again,
        // without a save.
        QVERIFY(!FForm->Modified());
        QTest::keySequence(Grid(), QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Typed);
        QTest::keySequence(Grid(), QKeySequence("Ctrl+Y"));
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Emptied);
        QCOMPARE(GridRows()[0], QStringLiteral("0..."));
        QCOMPARE(GridRows()[2], QStringLiteral(".1.."));
        QVERIFY(!Find<QAction>("redoStep")->isEnabled());
        QCOMPARE(FServices->Errors, QStringList());
    }

    // Undo gives back the whole list and the entry that was shown; redo the solutions and the
    // entry picked among them.
    void undoAndRedoOfAllSolutions()
    {
        Load(ThreeSolutions);
        // Setting and emptying the cell leaves the values as loaded but uses up two steps of the
        // puzzle. Undoing the listing must bring those back too, and not just the 11 empty cells.
        Type(1, 2, QStringLiteral("1"));
        Type(1, 2, QStringLiteral("x"));
        const QString Before = Dump(*FForm->CurrentPuzzle());
        Trigger("allSolve");
        QCOMPARE(FForm->EntryCount(), 3);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
            List()->visualItemRect(List()->item(2)).center());
        // Picking an entry is no undo step of its own: a single undo leads back to before the
        // listing, and the redo returns to the entry that was picked last.
        const QString Third = Dump(FForm->EntryPuzzle(2));

        Trigger("undoStep");
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        QVERIFY(Find<QWidget>("Panel2")->isHidden());
        QCOMPARE(FForm->ShownEmptyCount(), 11);

        Trigger("redoStep");
        QCOMPARE(EntryNames(), (QStringList { "1. Lösung", "2. Lösung", "3. Lösung" }));
        QCOMPARE(FForm->CurrentIndex(), 2);
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Third);
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        QVERIFY(Find<QWidget>("Panel2")->isVisible());
    }

    void undoAndRedoOfLoading()
    {
        const QString Start = Dump(*FForm->CurrentPuzzle());
        Load(ThreeSolutions);
        const QString First = Dump(*FForm->CurrentPuzzle());
        Load(Complete);
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 2);

        Trigger("undoStep");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), First);
        QVERIFY(FForm->Modified()); // the file loaded last is no longer shown
        Trigger("undoStep");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Start);
        // The first window puzzle had another size, so this undo also has to shape the grid back
        // from 4 to 16 columns.
        QCOMPARE(Grid()->columnCount(), 16);
        QCOMPARE(Status(0), QStringLiteral("256"));
        Trigger("redoStep");
        Trigger("redoStep");
        QCOMPARE(
            PuzzleRows(*FForm->CurrentPuzzle()), (QStringList { "1010", "0101", "1100", "0011" }));
        QCOMPARE(Status(2), QStringLiteral("Schierigkeit: 0"));
        // The redo ends at the file loaded last, so the puzzle again equals a file and needs no
        // saving.
        QVERIFY(!FForm->Modified());
    }

    // Delete and Backspace empty the chosen cells by the user, as deleting their texts would.
    void clearingCells()
    {
        Load(Complete);
        const QString Full = Dump(*FForm->CurrentPuzzle());
        const int32_t Steps = FForm->CurrentPuzzle()->FStepCounter;
        Grid()->setFocus();
        Grid()->setCurrentCell(0, 0);
        // The range is given as top, left, bottom and right, so it covers the four cells of the
        // first block.
        Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QTest::keyClick(Grid(), Qt::Key_Delete);
        const TKavelo& Puzzle = *FForm->CurrentPuzzle();
        QCOMPARE(PuzzleRows(Puzzle), (QStringList { "..10", "..01", "1100", "0011" }));
        QCOMPARE(GridRows(), PuzzleRows(Puzzle));
        QCOMPARE(Puzzle.GetMethod(1, 1), smUser);
        QCOMPARE(Puzzle.FStepCounter, Steps + 4);
        QCOMPARE(Status(0), QStringLiteral("4")); // as after typing, the count follows at once

        Grid()->clearSelection();
        Grid()->setCurrentCell(3, 3);
        QTest::keyClick(Grid(), Qt::Key_Backspace);
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(3, 3), triUnset);
        // The puzzle counted four steps for the four emptied cells, but Delete was a single
        // command. Two undos therefore take back Backspace and the whole Delete.
        Trigger("undoStep");
        Trigger("undoStep");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Full);
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
    }

    // ---- Paste and drop ----------------------------------------------------------------------

    void pasteTakesAPuzzleText()
    {
        Load(ThreeSolutions);
        Trigger("allSolve");
        FServices->PasteText = QString::fromLatin1(UniqueByRules);
        Grid()->setFocus();
        QTest::keySequence(Grid(), QKeySequence("Ctrl+V"));
        QCOMPARE(FServices->Errors, QStringList());
        QCOMPARE(EntryNames(), QStringList { QStringLiteral("Kavelo") });
        QCOMPARE(
            PuzzleRows(*FForm->CurrentPuzzle()), (QStringList { "...0", "..1.", "....", ".100" }));
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(3, 0), smFixed);
        QVERIFY(FForm->Modified()); // a pasted puzzle is in no file
        Trigger("undoStep");
        // The paste replaced a list of three solutions by one entry, and one undo brings all three
        // back.
        QCOMPARE(FForm->EntryCount(), 3);
    }

    void pasteOfABrokenTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("too short") << "|";
        QTest::newRow("surplus cells") << QString::fromLatin1(Complete) + "0101\r\n";
        QTest::newRow("block size 9") << QString(90, QLatin1Char('-')) + "\n|\n";
    }

    void pasteOfABrokenTextChangesNothing()
    {
        QFETCH(QString, text);
        Load(ThreeSolutions);
        Trigger("allSolve");
        const QStringList Names = EntryNames();
        const QString Shown = Dump(*FForm->CurrentPuzzle());
        FServices->PasteText = text;
        Trigger("pasteKavelo");
        QCOMPARE(FServices->Errors.size(), 1);
        // Pasted text goes through the same reader as a file, with the clipboard's name in place
        // of the file's.
        QVERIFY(FServices->Errors[0].startsWith(QStringLiteral("Die Datei \"Zwischenablage\"")));
        QCOMPARE(EntryNames(), Names);
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Shown);
        Trigger("undoStep");
        QCOMPARE(EntryNames(),
            QStringList { QStringLiteral("Kavelo") }); // the last step was the listing
    }

    void droppedFileIsLoaded()
    {
        const QString File = WriteFile(QStringLiteral("dropped.txt"), Complete);
        QMimeData Mime;
        Mime.setUrls({ QUrl::fromLocalFile(File) });
        const QPoint At = FForm->rect().center();
        // A real drag cannot be played here, so the two events are built by hand and sent in the
        // order the desktop would use. The drop follows only after the window has accepted the
        // entering drag.
        QDragEnterEvent Enter(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FForm.get(), &Enter);
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FForm.get(), &Drop);
        QCOMPARE(
            PuzzleRows(*FForm->CurrentPuzzle()), (QStringList { "1010", "0101", "1100", "0011" }));
        QCOMPARE(Grid()->columnCount(), 4);
        // A dropped file counts as opened and so enters the menu of recent files.
        QCOMPARE(Find<QMenu>("recentFiles")->actions().size(), 1);

        QMimeData Text;
        Text.setText(QStringLiteral("no file"));
        QDragEnterEvent Refused(At, Qt::CopyAction, &Text, Qt::LeftButton, Qt::NoModifier);
        // The flag is cleared first, so that an accepted event could only mean that the window
        // took it.
        Refused.ignore();
        QApplication::sendEvent(FForm.get(), &Refused);
        QVERIFY(!Refused.isAccepted());
    }

    // ---- Remembered between runs -------------------------------------------------------------

    void recentFiles()
    {
        QStringList Files;
        for (int i = 0; i < 9; ++i) {
            // prepend puts the newest file first, so Files[0] is p8.txt and Files[8] is p0.txt,
            // the order in which the menu lists them.
            Files.prepend(WriteFile(QStringLiteral("p%1.txt").arg(i), ThreeSolutions));
            FServices->FileNames.push_back(Files.first());
            Trigger("loadkavelo");
        }
        FServices->FileNames.push_back(Files[3]);
        Trigger("loadkavelo");
        // The menu shows native separators; they are turned back so that the texts can be compared
        // with the paths. The menu is read again at each call, so this also works for the window
        // opened later.
        const auto Shown = [this] {
            QStringList Texts;
            for (const QAction* Item : Find<QMenu>("recentFiles")->actions())
                Texts << QDir::fromNativeSeparators(Item->text());
            return Texts;
        };
        // p5 (Files[3]) was loaded again and moves to the top instead of appearing twice: p5, p8,
        // p7, p6, p4, p3, p2, p1. These are the eight places of the menu, and p0, the oldest, has
        // dropped out.
        QStringList Expected = QStringList { Files[3] } + Files.mid(0, 3) + Files.mid(4, 4);
        QCOMPARE(Shown(), Expected);

        // A file that has gone is dropped from the menu with a message; the puzzle stays.
        QVERIFY(QFile::remove(Files[0]));
        const QString Before = Dump(*FForm->CurrentPuzzle());
        // The actions are numbered from 0, so recentFile1 is the second item, p8, which has just
        // been deleted.
        Trigger("recentFile1");
        QCOMPARE(FServices->Messages.size(), 1);
        QVERIFY(FServices->Messages[0].contains(QDir::toNativeSeparators(Files[0])));
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        Expected.removeAt(1);
        QCOMPARE(Shown(), Expected);

        // The next run offers the same files, and opens them.
        FForm.reset();
        Open();
        QCOMPARE(Shown(), Expected);
        WriteFile(QStringLiteral("p5.txt"), Complete);
        // After p8 has gone the menu reads p5, p7, p6, p4, so item 3 is p4, which is Files[4]. A
        // new window starts with block size 4; the 2 shows that the file was read.
        Trigger("recentFile3");
        QCOMPARE(Shown().first(), Files[3 + 1]);
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 2);
    }

    void settingsAreRemembered()
    {
        QComboBox* Mode = Find<QComboBox>("ComboBox1");
        Mode->setFocus();
        QTest::keyClick(Mode, Qt::Key_Down);
        QCOMPARE(FForm->DisplayMode(), dmColours);
        // The window's size is set to something other than its default, so the comparison in the
        // next run cannot succeed by chance. The position is not compared, since a window manager
        // may change it.
        FForm->setGeometry(QRect(40, 50, 600, 480));
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))
                ->setCurrentText(QStringLiteral("2"));
            Dialog.findChild<QComboBox*>(QStringLiteral("difficulty"))->setCurrentIndex(2);
            Dialog.findChild<QComboBox*>(QStringLiteral("subvertical"))->setCurrentIndex(1);
            // The dialog is cancelled, and yet its settings must be found again in the next run.
            return false;
        });
        Trigger("createKavelo");
        FForm->close();
        QVERIFY(FForm->isHidden());

        Open();
        QCOMPARE(FForm->DisplayMode(), dmColours);
        QCOMPARE(Find<QComboBox>("ComboBox1")->currentIndex(), 1);
        QCOMPARE(FForm->size(), QSize(600, 480));
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 4); // the start stays as it always is
        const auto* Dialog = Find<TCreateParamsDialog>("CreateParamsDialog");
        QCOMPARE(Dialog->SizeText(), QStringLiteral("2"));
        QCOMPARE(Dialog->Difficulty(), dHard);
        QCOMPARE(Dialog->findChild<QComboBox*>(QStringLiteral("subvertical"))->currentIndex(), 1);
        QCOMPARE(Dialog->findChild<QComboBox*>(QStringLiteral("vertical"))->currentIndex(), 0);
    }

    // ---- Unsaved changes ---------------------------------------------------------------------

    void unsavedChangesAreAskedAbout_data()
    {
        // An empty file name with Save means that the save dialog is cancelled in turn, so the
        // window stays open as it does for Cancel.
        QTest::addColumn<QString>("how");
        QTest::addColumn<TSaveChoice>("choice");
        QTest::addColumn<QString>("file"); // what the save dialog answers; none: cancelled
        QTest::addColumn<bool>("closed");
        QTest::newRow("closing, Abbrechen") << "close" << TSaveChoice::Cancel << "" << false;
        QTest::newRow("Beenden, Abbrechen") << "quitKavelo" << TSaveChoice::Cancel << "" << false;
        QTest::newRow("Verwerfen") << "close" << TSaveChoice::Discard << "" << true;
        QTest::newRow("Speichern") << "quitKavelo" << TSaveChoice::Save << "saved.txt" << true;
        QTest::newRow("Speichern, dialog cancelled") << "close" << TSaveChoice::Save << "" << false;
        // The folders of this path do not exist, so writing fails. The slash in the name also
        // tells the slot to expect an error.
        QTest::newRow("Speichern fails")
            << "close" << TSaveChoice::Save << "no/such/folder/p.txt" << false;
    }

    // "Speichern" runs "speichern..." and closes only when the puzzle was saved.
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, how);
        QFETCH(TSaveChoice, choice);
        QFETCH(QString, file);
        QFETCH(bool, closed);
        Load(ThreeSolutions);
        Type(1, 2, QStringLiteral("1"));
        FServices->Log.clear();
        FServices->SaveChoices = { choice };
        if (!file.isEmpty())
            FServices->FileNames.push_back(Path(file));
        if (how == QLatin1String("close"))
            FForm->close();
        else
            Trigger("quitKavelo");
        // The question has to come before anything else. For Save the dialog for the file name
        // follows as the second line of the log.
        QCOMPARE(FServices->Log.first(),
            QStringLiteral("save?: Das Rätsel oder die Liste wurde geändert und nicht gespeichert. "
                           "Änderungen speichern?"));
        if (choice == TSaveChoice::Save)
            QCOMPARE(FServices->Log[1], QStringLiteral("save: Datei sichern als"));
        QCOMPARE(FServices->Errors.size(), file.contains(QLatin1Char('/')) ? 1 : 0);
        QCOMPARE(FForm->isHidden(), closed);
        // Whatever the answer, the edit is still in the puzzle: neither discarding nor a failed
        // save changes the game.
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(1, 2), tri1);
        if (choice == TSaveChoice::Save && closed) {
            QFile Saved(Path(file));
            QVERIFY(Saved.open(QIODevice::ReadOnly));
            QCOMPARE(Saved.readAll(), QByteArray::fromStdString(FForm->CurrentPuzzle()->ToText()));
        }
    }

    void savedWorkIsNotAskedAbout_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("speichern") << "saveKavelo";
        QTest::newRow("alle speichern") << "saveAll";
    }

    void savedWorkIsNotAskedAbout()
    {
        QFETCH(QString, save);
        QVERIFY(!FForm->Modified());
        Load(ThreeSolutions);
        Trigger("allSolve");
        // Listing the solutions counts as a change. Saving the shown entry and saving the whole
        // list both have to clear it, after which quitting asks nothing.
        QVERIFY(FForm->Modified());
        FServices->FileNames.push_back(Path(QStringLiteral("saved")));
        Trigger(save.toLatin1().constData());
        QVERIFY(!FForm->Modified());
        FServices->Log.clear();
        QTest::keySequence(Grid(), QKeySequence("Ctrl+Q"));
        QCOMPARE(FServices->Log, QStringList());
        QVERIFY(FForm->isHidden());
    }

    // ---- The grid's size ---------------------------------------------------------------------

    void gridGrowsWithTheWindowAndZooms()
    {
        QCOMPARE(FForm->CellSize(), 20); // the default window looks as it always has
        QCOMPARE(Grid()->horizontalHeader()->defaultSectionSize(), 20);
        QCOMPARE(FForm->LineWidth(), 3);
        const qreal Font = Grid()->font().pointSizeF();

        Grid()->setFocus();
        QTest::keySequence(Grid(), QKeySequence("Ctrl++"));
        // One step up leads from 20 to 25. Of the two steps down that follow, the first returns to
        // 20 and the second has no effect, because 20 is the lower limit.
        QCOMPARE(FForm->CellSize(), 25);
        QCOMPARE(Grid()->verticalHeader()->defaultSectionSize(), 25);
        QVERIFY(Grid()->font().pointSizeF() > Font);
        QTest::keySequence(Grid(), QKeySequence("Ctrl+-"));
        QTest::keySequence(Grid(), QKeySequence("Ctrl+-"));
        QCOMPARE(FForm->CellSize(), 20); // never below the default
        QTest::keySequence(Grid(), QKeySequence("Ctrl++"));
        QTest::keySequence(Grid(), QKeySequence("Ctrl+0"));
        QCOMPARE(FForm->CellSize(), 20);

        // Square cells fill the room a larger window gives, without scrolling.
        FForm->resize(900, 800);
        // The new window size reaches the cells through layout events, so the check waits for
        // them. The cell size is read after that and used as the measure for the rest.
        QTRY_VERIFY(FForm->CellSize() > 40);
        const int Size = FForm->CellSize();
        QCOMPARE(Grid()->horizontalHeader()->defaultSectionSize(), Size);
        // The viewport is exactly as large as its 16 cells, which leaves neither a scrolled part
        // nor a strip beyond the last column.
        QTRY_COMPARE(Grid()->viewport()->size(), QSize(16 * Size, 16 * Size));
        QVERIFY(!Grid()->verticalScrollBar()->isVisible());
        QVERIFY(Grid()->font().pointSizeF() > 2 * Font);
        // The block lines grow with the cells, as on paper: 3 pixels at 40, 6 at 80.
        QCOMPARE(FForm->LineWidth(), BoardLineWidth(Size));
        QTest::keySequence(Grid(), QKeySequence("Ctrl++"));
        QTest::keySequence(Grid(), QKeySequence("Ctrl++"));
        QTest::keySequence(Grid(), QKeySequence("Ctrl++"));
        QVERIFY(FForm->LineWidth() > 3);
        QTest::keySequence(Grid(), QKeySequence("Ctrl+0"));
        // Here zooming out does work: the cells that fit the large window are above the lower
        // limit of 20, so there is room to go down.
        QTest::keySequence(Grid(), QKeySequence("Ctrl+-"));
        QVERIFY(FForm->CellSize() < Size);
    }

    // ---- Texts shown in full -----------------------------------------------------------------

    void noTextIsCut()
    {
        // The largest empty count, a five-digit score, a name beyond the list's limit.
        const QLabel* Count = Find<QLabel>("StatusPanel0");
        // 1296 is the 36 x 36 cells of block size 6. The widths are measured with the label's own
        // font, without having to load such a puzzle.
        QVERIFY(Count->width() >= Count->fontMetrics().horizontalAdvance(QStringLiteral("1296")));
        const QLabel* Score = Find<QLabel>("StatusPanel2");
        QVERIFY(Score->width()
            >= Score->fontMetrics().horizontalAdvance(QStringLiteral("Schierigkeit: 99999")));
        const QLabel* Label = Find<QLabel>("StatusPanel1");
        QVERIFY(Label->width() >= Label->fontMetrics().horizontalAdvance(Label->text()));

        Load(ThreeSolutions);
        Trigger("allSolve");
        // Whatever the status bar shows (the clock runs now), each of its parts keeps its room.
        const auto PartsFit = [this] {
            // Only the direct children are parts of the bar itself. A part narrower than its
            // minimum size hint would cut its text.
            for (const QWidget* Part :
                Find<QStatusBar>("StatusBar1")
                    ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (Part->isVisible() && Part->width() < Part->minimumSizeHint().width())
                    return false;
            return true;
        };
        QTRY_VERIFY(PartsFit());
        // A long list gets a vertical scroll bar, whose width is taken off the room for names
        // before the comparison.
        const int Room = List()->contentsRect().width()
            - List()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QVERIFY(Room >= List()->fontMetrics().horizontalAdvance(QStringLiteral("10003. Lösung")));
    }

    // ---- The window's own fields -------------------------------------------------------------

    void stateLivesInFields()
    {
        QCOMPARE(FForm->ShownEmptyCount(), 256);
        QCOMPARE(FForm->EntryName(0), QStringLiteral("Kavelo"));
        Load(ThreeSolutions);
        QCOMPARE(FForm->ShownEmptyCount(), 11);
        Trigger("allSolve");
        QCOMPARE(FForm->EntryName(1), QStringLiteral("2. Lösung"));
        QCOMPARE(FForm->ShownEmptyCount(), 0);
        // The replay reads the field, not the panel: a panel showing something else changes
        // nothing.
        Find<QLabel>("StatusPanel0")->setText(QStringLiteral("7"));
        Trigger("showSteps");
        // "Ausgang" appears when the grid counts as full. Had the 7 from the panel been believed,
        // the replay would have treated the grid as having empty cells and named the first entry
        // by its step.
        QCOMPARE(FForm->EntryName(0), QStringLiteral("Ausgang"));
    }

    void aboutNamesVersionLicenceAndQt()
    {
        Trigger("aboutKavelo");
        QCOMPARE(FServices->Messages.size(), 1);
        const QString About = FServices->Messages[0];
        QVERIFY(About.contains(QStringLiteral("Kavelo ")));
        QVERIFY(About.contains(QStringLiteral("GPL-3.0-or-later")));
        // qVersion() is the version of the Qt library in use at run time, and that is the one the
        // text must name.
        QVERIFY(About.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    }

    // ---- Long work on the worker -------------------------------------------------------------

    void cancelLeavesEverythingAsItWas_data()
    {
        // The column how has three values: "Escape" and "Abbrechen" act on the progress dialog,
        // while "early" presses Escape in the grid as soon as the work runs. Block size 8 is not
        // offered by the creation dialog, but a file can bring it.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("blockSize"); // of the loaded puzzle
        QTest::addColumn<bool>("solved"); // a full grid, else empty
        QTest::addColumn<QString>("how");
        // Minimizing a full 64 x 64 grid takes minutes and hiding the long text in one takes
        // more than a second; the others take a second or less, so "alle Lösungen" and
        // "erzeugen" (a hard 36 x 36 puzzle, some 0.3 s) are stopped by Escape as soon as the
        // work runs, before the dialog shows.
        QTest::newRow("minimieren, Escape") << "minizeKavelo" << 8 << true << "Escape";
        QTest::newRow("minimieren, Abbrechen") << "minizeKavelo" << 8 << true << "Abbrechen";
        QTest::newRow("alle Lösungen, early Escape") << "allSolve" << 6 << false << "early";
        QTest::newRow("Verschlüsselung erzeugen") << "MenuItem4" << 8 << false << "Abbrechen";
        QTest::newRow("erzeugen, early Escape") << "createKavelo" << 4 << false << "early";
    }

    // Entries, puzzle, step counter, display and undo steps are exactly as before, and no
    // message is shown; while the work ran, the window took no input.
    void cancelLeavesEverythingAsItWas()
    {
        QFETCH(QString, action);
        QFETCH(int, blockSize);
        QFETCH(bool, solved);
        QFETCH(QString, how);
        // A typed cell among the loaded ones: loaded empty, then typed as its solution holds it.
        auto Large = TKavelo::Create(blockSize);
        if (solved)
            Large->Solve(false, false);
        // The cell is emptied before loading and typed afterwards with the value it had, so it is
        // an entry among givens while the grid stays consistent. The minimizer needs that, as it
        // starts from a full grid.
        const trilean Typed = solved ? Large->GetCell(0, 0) : tri1;
        Large->SetCell(0, 0, triUnset, smUnknown);
        Load(QByteArray::fromStdString(Large->ToText()));
        Type(0, 0, QString::number(Typed == tri1));
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(0, 0), Typed);
        const QString Before = Dump(*FForm->CurrentPuzzle());
        const QStringList Rows = GridRows();
        const QStringList Names = EntryNames();
        const bool Undo = Find<QAction>("undoStep")->isEnabled();
        // Answers are queued for the commands that ask for a text or for settings. The other rows
        // leave them unused. The long text makes hiding slow enough for the progress dialog to
        // show.
        FServices->Texts.push_back(QStringLiteral("Hallo Welt, ").repeated(40));
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentIndex(2);
            Dialog.findChild<QComboBox*>(QStringLiteral("difficulty"))->setCurrentIndex(2);
            return true;
        });
        FServices->Log.clear();
        QString Label;
        int Maximum = -1;
        bool Cancelled = false;
        const auto Refused = [this] {
            // Ctrl+O would log an open dialog and 5 would open an editor. The check of the log and
            // the comparison of the rows below would show either.
            QTest::keySequence(Grid(), QKeySequence("Ctrl+O")); // no command while work runs
            QTest::keyClick(Grid(), Qt::Key_5);
        };
        const auto When = how == QLatin1String("early")
            ? WhenWorking([&] {
                  Refused();
                  QTest::keyClick(Grid(), Qt::Key_Escape);
              })
            : WhenProgressShows([&](QProgressDialog& Dialog) {
                  Label = Dialog.labelText();
                  Maximum = Dialog.maximum();
                  Refused();
                  // Abbrechen cancels the dialog; Escape may only reject it.
                  bool Rejected = false;
                  connect(&Dialog, &QDialog::rejected, &Dialog, [&Rejected] { Rejected = true; });
                  if (how == QLatin1String("Escape"))
                      QTest::keyClick(&Dialog, Qt::Key_Escape);
                  else
                      Dialog.findChild<QPushButton*>()->click();
                  Cancelled = Dialog.wasCanceled() || Rejected;
              });

        RandomSeed(5); // the minimizer's draws, and so how long it takes, are the same each run
        Trigger(action.toLatin1().constData());

        QVERIFY2(When->Acted(), "the work ended before the test could stop it");
        if (how != QLatin1String("early")) {
            // The dialog's label begins with the caption of the command, followed by a line break.
            // The early rows are left out, since no dialog had shown by then.
            QVERIFY2(Label.startsWith(ActionCaption(action) + '\n'), qPrintable(Label));
            QCOMPARE(Maximum, 1000); // a bar that counts
            QVERIFY(Cancelled);
        }
        QVERIFY(!FForm->Working());
        // Requests made before the work, for the text or the settings, are permitted. A message,
        // an error or another dialog would mean that the cancelled command went on.
        for (const QString& Asked : FServices->Log)
            QVERIFY2(Asked.startsWith(QStringLiteral("query"))
                    || Asked.startsWith(QStringLiteral("modal")),
                qPrintable(Asked));
        QCOMPARE(EntryNames(), Names);
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        QCOMPARE(GridRows(), Rows);
        QCOMPARE(Find<QAction>("undoStep")->isEnabled(), Undo);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(FForm->findChild<QProgressDialog*>() == nullptr);
        // The window answers again.
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        Type(1, 0, QStringLiteral("0"));
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(1, 0), tri0);
    }

    void workerGivesTheSynchronousResults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("fixture");
        // The last column holds the same work as a function that runs directly on a puzzle and
        // returns a dump per resulting entry. Solutions gives one dump per solution, and Alone
        // wraps work that changes the one puzzle it gets.
        QTest::addColumn<std::function<QStringList(TKavelo&)>>("synchronous");
        const auto Solutions = [](TKavelo& P) {
            TSolveResult Result = P.Solve(true, true);
            QStringList Dumps;
            for (const auto& Solution : *Result.Solutions)
                Dumps << Dump(*Solution);
            return Dumps;
        };
        const auto Alone = [](std::function<void(TKavelo&)> Work) {
            return [Work](TKavelo& P) {
                Work(P);
                return QStringList { Dump(P) };
            };
        };
        const QByteArray Empty16 = QByteArray::fromStdString(TKavelo::Create(4)->ToText());
        QTest::newRow("alle Lösungen")
            << "allSolve" << QByteArray(ThreeSolutions) << std::function(Solutions);
        QTest::newRow("alle Lösungen, 10000") << "allSolve" << Empty16 << std::function(Solutions);
        QTest::newRow("eine Lösung")
            << "singleSolve" << Empty16
            << std::function(Alone([](TKavelo& P) { P.Solve(false, false); }));
        QTest::newRow("minimieren") << "minizeKavelo" << QByteArray(Complete)
                                    << std::function(Alone([](TKavelo& P) { P.Minimize(); }));
        QTest::newRow("Verschlüsselung erzeugen")
            << "MenuItem4" << Empty16
            << std::function(Alone([](TKavelo& P) { P.HideText("Hallo"); }));
    }

    void workerGivesTheSynchronousResults()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, fixture);
        QFETCH(std::function<QStringList(TKavelo&)>, synchronous);
        Load(fixture);
        // The copy is taken before the command runs, so that both start from the same cells,
        // methods and step numbers.
        auto Copy = FForm->CurrentPuzzle()->Clone();
        RandomSeed(7); // the minimizer draws
        const QStringList Expected = synchronous(*Copy);
        // This text must be the same "Hallo" that the last row of the table hides directly; the
        // other rows do not ask for it.
        FServices->Texts.push_back(QStringLiteral("Hallo"));
        // The draws come from a shared random sequence. Without setting the seed again, the
        // command would go on where the direct run stopped and could remove other cells.
        RandomSeed(7);
        Trigger(action.toLatin1().constData());
        QStringList Entries;
        for (int32_t i = 0; i < FForm->EntryCount(); ++i)
            Entries << Dump(FForm->EntryPuzzle(i));
        QCOMPARE(Entries.size(), Expected.size());
        QVERIFY(Entries == Expected);
        QCOMPARE(FServices->Errors, QStringList());
    }

    // The generator on the worker makes the puzzle a direct call makes from the same seed.
    void workerGeneratesTheSynchronousPuzzle()
    {
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("horizontal"))->setCurrentIndex(1);
            return true;
        });
        Trigger("createKavelo");
        auto Direct = TKavelo::Create(4);
        // Index 1 in the horizontal box corresponds to symMirrored, and the untouched boxes to
        // normal and no symmetry. The direct call writes its snapshot to another file than the
        // command.
        Direct->Generate(dNormal,
            Direct->BuildSymmetryGroups(symMirrored, symNone, symNone, symNone),
            TGenerateSettings {
                SnapshotWriter({ Path(QStringLiteral("direct.txt")).toStdString() }), 1 });
        QCOMPARE(PuzzleRows(*FForm->CurrentPuzzle()), PuzzleRows(*Direct));
        QVERIFY(!FForm->Modified());
    }

    // Closing stops the work; the window closes once it has stopped, and nothing leaks.
    void closingDuringWork()
    {
        // Minimizing a full 64 x 64 grid takes long enough for the window to be closed in the
        // middle of it.
        auto Full = TKavelo::Create(8);
        Full->Solve(false, false);
        Load(QByteArray::fromStdString(Full->ToText()));
        const QString Before = Dump(*FForm->CurrentPuzzle());
        const auto When = WhenWorking([this] { FForm->close(); });
        RandomSeed(5);
        Trigger("minizeKavelo");
        QVERIFY2(When->Acted(), "the work ended before the window was closed");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        QCOMPARE(FServices->Messages, QStringList());
        // Closing during the work is put off until the worker has stopped, so the window may still
        // be visible for a moment after the command has returned.
        QTRY_VERIFY(FForm->isHidden());
        FForm.reset();
    }

    // Closing releases every listed puzzle once, also with an edit still open (the sanitizer
    // run turns a leak or a late signal into a failure).
    void closingReleasesEverything()
    {
        Load(ThreeSolutions);
        Trigger("allSolve");
        QLineEdit* Editor = OpenEditor(0, 0);
        QVERIFY(Editor != nullptr);
        QTest::keyClicks(Editor, QStringLiteral("1"));
        // The QPointer turns null when the dialog is destroyed, which shows that the dialog goes
        // together with its window.
        const QPointer<QDialog> Dialog = Find<TCreateParamsDialog>("CreateParamsDialog");
        FForm->close();
        FForm.reset();
        QVERIFY(Dialog.isNull());
    }

    // ---- Playing aids ------------------------------------------------------------------------

    // The message below the grid as the player sees it: nothing while its line is hidden.
    QString AidMessage() const
    {
        const QLabel* Message = Find<QLabel>("AidMessage");
        // isVisibleTo asks whether the label would show along with the window, so the answer does
        // not depend on the window itself being visible.
        return Message->isVisibleTo(FForm.get()) ? Message->text() : QString();
    }
    int MarkPixels(const QImage& Shown, int X, int Y) const
    {
        // Adds 1 for each pixel that has exactly the colour of the cross. Smoothed edges do not
        // match, which is why callers ask for a minimum and not for an exact number.
        const QRect Cell = Grid()->visualRect(Grid()->model()->index(Y, X));
        int Count = 0;
        for (int x = Cell.left(); x <= Cell.right(); ++x)
            for (int y = Cell.top(); y <= Cell.bottom(); ++y)
                Count += QColor(Shown.pixel(x, y)) == WrongColour;
        return Count;
    }

    // Only the wrong entries get the cross, and it goes with the next edit of its cell or the
    // next command.
    void checkMarksExactlyTheWrongEntries()
    {
        Load(UniqueGivens);
        Type(0, 0, QStringLiteral("0")); // right
        Type(2, 0, QStringLiteral("1")); // wrong: the solution holds 0
        Type(1, 3, QStringLiteral("1")); // wrong
        Trigger("checkEntries");
        // The marks come sorted by X and then Y, so (1, 3) stands before (2, 0), although it was
        // typed later.
        QCOMPARE(FForm->CheckMarks(), (std::vector<TGridCell> { { 1, 3 }, { 2, 0 } }));
        QCOMPARE(AidMessage(), QStringLiteral("2 Felder sind falsch"));
        QVERIFY(FForm->ShownLook(2, 0).Wrong);
        QVERIFY(!FForm->ShownLook(0, 0).Wrong);
        const QImage Shown = Grid()->viewport()->grab().toImage();
        QVERIFY(MarkPixels(Shown, 1, 3) > 10);
        QCOMPARE(MarkPixels(Shown, 0, 0), 0);

        Type(2, 0, QStringLiteral("0"));
        QCOMPARE(FForm->CheckMarks(), (std::vector<TGridCell> { { 1, 3 } }));
        // Zooming does not touch the puzzle, but it is a command and so ends the marks that the
        // edit above had left.
        Trigger("zoomIn");
        QVERIFY(FForm->CheckMarks().empty());

        Type(1, 3, QStringLiteral("0"));
        Trigger("checkEntries");
        QCOMPARE(AidMessage(), QStringLiteral("Bisher kein Fehler"));
        // ThreeSolutions leaves a choice, so there is no single solution to compare with and no
        // cell is marked. The message tells just whether the entries can still be completed.
        Load(ThreeSolutions);
        Trigger("checkEntries");
        QCOMPARE(AidMessage(),
            QStringLiteral("Die Vorgaben legen keine eindeutige Lösung fest; die Eingaben lassen "
                           "sich noch zu einer Lösung ergänzen"));
    }

    void hintSetsTheCellAndSaysWhy()
    {
        Load(TwoZerosInRow);
        Trigger("hintStep");
        const TKavelo* Shown = FForm->CurrentPuzzle();
        QCOMPARE(Shown->GetCell(2, 0), tri1);
        QCOMPARE(Shown->GetMethod(2, 0), smLogicTrivial);
        // Two givens and one hint. The fourth cell of the row could be deduced as well, but a hint
        // sets a single cell and makes it the current one.
        QCOMPARE(FilledCells(*Shown), 3);
        QCOMPARE(GridRows()[0], QStringLiteral("001."));
        QCOMPARE(Grid()->currentRow(), 0);
        QCOMPARE(Grid()->currentColumn(), 2);
        QCOMPARE(AidMessage(), QStringLiteral("Zeile 1 hat schon 2 Nullen: hier steht 1."));
        Trigger("undoStep");
        QCOMPARE(FilledCells(*FForm->CurrentPuzzle()), 2);
        QCOMPARE(AidMessage(), QString()); // the next command ends the message

        Load(OverfullRow);
        Trigger("hintStep");
        // With a rule already broken no deduction is sound, so no cell is set and the three givens
        // remain. The message names the broken rule instead.
        QCOMPARE(FilledCells(*FForm->CurrentPuzzle()), 3);
        QCOMPARE(AidMessage(),
            QStringLiteral(
                "Die Eingaben verletzen eine Regel: Zeile 1 hat 3 Nullen, erlaubt sind 2."));
    }

    // Nine ones in a row of 16 break the rule in each of its cells, and only there.
    void ruleBreaksAreMarkedAsTheUserTypes()
    {
        QVERIFY(FForm->ShowsRuleBreaks());
        for (int X = 0; X < 9; ++X)
            Type(X, 0, QStringLiteral("1"));
        // Cells 0 and 8 are the ends of the nine ones, and 15 is an empty cell of the same row:
        // the mark covers the whole row, since eight ones are allowed and the ninth breaks it.
        for (const int X : { 0, 8, 15 })
            QVERIFY(FForm->ShownLook(X, 0).RuleBroken);
        QVERIFY(!FForm->ShownLook(0, 1).RuleBroken);
        const QImage Shown = Grid()->viewport()->grab().toImage();
        const QRect Cell = Grid()->visualRect(Grid()->model()->index(0, 15));
        // The frame is looked for near the lower edge of the cell, two pixels above its last row,
        // where it cannot be mistaken for a digit.
        QCOMPARE(QColor(Shown.pixel(Cell.center().x(), Cell.bottom() - 2)), RuleBreakColour);

        Type(8, 0, QStringLiteral("0"));
        for (const int X : { 0, 8, 15 })
            QVERIFY(!FForm->ShownLook(X, 0).RuleBroken);
        Type(8, 0, QStringLiteral("1"));
        Trigger("showRuleBreaks");
        QVERIFY(!FForm->ShownLook(0, 0).RuleBroken);
        Open(); // remembered
        QVERIFY(!FForm->ShowsRuleBreaks());
    }

    void remainingCountsBesideTheGrid()
    {
        QVERIFY(Grid()->horizontalHeader()->isHidden());
        Trigger("showRemaining");
        Type(0, 0, QStringLiteral("1"));
        Type(0, 1, QStringLiteral("0"));
        QVERIFY(!Grid()->horizontalHeader()->isHidden());
        const auto Header = [this](Qt::Orientation Side, int Section) {
            return Grid()->model()->headerData(Section, Side).toString();
        };
        // A row or column of 16 needs 8 of each digit, and zeros are named first. Column 0 holds a
        // one and a zero, hence 7 and 7. Row 0 holds the one and lacks 8 and 7, row 1 the zero and
        // lacks 7 and 8.
        QCOMPARE(Header(Qt::Horizontal, 0), QStringLiteral("7\n7"));
        QCOMPARE(Header(Qt::Horizontal, 1), QStringLiteral("8\n8"));
        QCOMPARE(Header(Qt::Vertical, 0), QStringLiteral("8 7"));
        QCOMPARE(Header(Qt::Vertical, 1), QStringLiteral("7 8"));
        // Blocks are counted row by row from 1. Row 5 lies in the second row of blocks and column
        // 14 in the fourth column: 1 * 4 + 3 + 1 = 8. The arguments are row, then column.
        Grid()->setCurrentCell(5, 14);
        QCOMPARE(Find<QLabel>("BlockRemaining")->text(),
            QStringLiteral("Block 8: es fehlen 8 Nullen und 8 Einsen"));
        Grid()->setCurrentCell(1, 1);
        QCOMPARE(Find<QLabel>("BlockRemaining")->text(),
            QStringLiteral("Block 1: es fehlen 7 Nullen und 7 Einsen"));
        Open();
        QVERIFY(FForm->ShowsRemaining());
    }

    void solvedAfterTypingTheLastCell()
    {
        QElapsedTimer SinceLoad; // started before the clock, which counts from the load
        SinceLoad.start();
        Load(CompleteButOne);
        QVERIFY(!Find<QLabel>("SolveClock")->isHidden());
        Type(0, 0, QStringLiteral("1"));
        const QString Clock = Find<QLabel>("SolveClock")->text();
        // The minutes may have several digits and the seconds have two. The groups are turned back
        // into seconds for the comparison below.
        const QRegularExpressionMatch Shown
            = QRegularExpression(QStringLiteral("^Gelöst in (\\d+):(\\d\\d)$")).match(Clock);
        QVERIFY2(Shown.hasMatch(), qPrintable(Clock));
        QVERIFY2(Shown.captured(1).toInt() * 60 + Shown.captured(2).toInt()
                <= SinceLoad.elapsed() / 1000,
            qPrintable(Clock));
        // Showing the puzzle again must keep "Gelöst": a grid completed by typing has no score to
        // put in its place.
        FForm->ShowEntry(-1);
        QCOMPARE(Status(2), QStringLiteral("Gelöst"));
        QCOMPARE(FServices->Errors, QStringList());
    }

    void hiddenTextQuestion_data()
    {
        QTest::addColumn<QByteArray>("puzzle");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("answer");
        // Letters that would be lost are named once each, in the order of their first appearance,
        // although "ó" and "ł" occur twice. The empty puzzle column means the 16 x 16 grid of the
        // start.
        QTest::newRow("letters without a code")
            << QByteArray() << QStringLiteral("Zażółć, łódź")
            << QStringLiteral(
                   "Diese Zeichen kommen als Leerzeichen zurück: „ż“, „ó“, „ł“, „ć“, „ź“. "
                   "Trotzdem verstecken?")
            << false;
        // The small grid has room for 1 of the 26 letters, so the question tells where the text
        // will end.
        QTest::newRow("too long")
            << QByteArray(TwoZerosInRow) << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
            << QStringLiteral("Das Rätsel fasst nur 1 der 26 Zeichen; der Text endet nach "
                              "„a“. Trotzdem verstecken?")
            << true;
    }

    void hiddenTextQuestion()
    {
        QFETCH(QByteArray, puzzle);
        QFETCH(QString, typed);
        QFETCH(QString, asked);
        QFETCH(bool, answer);
        if (!puzzle.isEmpty())
            Load(puzzle);
        const QString Before = Dump(*FForm->CurrentPuzzle());
        FServices->Texts.push_back(typed);
        FServices->Answers.push_back(answer);
        Trigger("MenuItem4");
        QCOMPARE(FServices->Log.last(), "ask: " + asked);
        // One comparison covers both answers: after "no" the puzzle is as before, after "yes" it
        // has changed.
        QCOMPARE(Dump(*FForm->CurrentPuzzle()) == Before, !answer);
        FServices->Log.clear();
        // A single letter that has a code and fits must be hidden without a question, even in the
        // small grid.
        FServices->Texts.push_back(QStringLiteral("a"));
        Trigger("MenuItem4");
        QVERIFY(!FServices->Log.join(QLatin1Char('\n')).contains(QStringLiteral("ask: ")));
    }

    void newEmptyPuzzleAndTypedGivens()
    {
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("NewEmptySize"))->setCurrentText("2");
            return true;
        });
        Trigger("newEmpty");
        QCOMPARE(FServices->Log, QStringList { QStringLiteral("modal: NewEmptyDialog") });
        QCOMPARE(Grid()->columnCount(), 4);
        Type(0, 0, QStringLiteral("1"));
        Type(1, 0, QStringLiteral("1"));
        Trigger("entriesAsGivens");
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(0, 0), smFixed);
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(1, 0), smFixed);
        // Both cells became givens in one command, so one undo turns both back into entries. Their
        // values are not affected.
        Trigger("undoStep");
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(0, 0), smUser);
        QCOMPARE(FForm->CurrentPuzzle()->GetCell(1, 0), tri1);
    }

    // Several files become the list; the list goes into one PDF, four a page, solutions after.
    void bookletFromSeveralFiles()
    {
        const QString A = WriteFile(QStringLiteral("a.txt"), ThreeSolutions);
        const QString B = WriteFile(QStringLiteral("b.txt"), UniqueGivens);
        FServices->FileLists.push_back({ A, B });
        Trigger("loadSeveral");
        QCOMPARE(EntryNames(), (QStringList { "a.txt", "b.txt" }));
        QVERIFY(!Find<QWidget>("Panel2")->isHidden());

        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QCheckBox*>(QStringLiteral("Solutions"))->setChecked(true);
            return true;
        });
        const QString Pdf = Path(QStringLiteral("heft.pdf"));
        FServices->FileNames.push_back(Pdf);
        Trigger("exportAll");
        QFile Written(Pdf);
        QVERIFY(Written.open(QIODevice::ReadOnly));
        const QByteArray Content = Written.readAll();
        QVERIFY(Content.startsWith("%PDF-"));
        // Two puzzles fit on one page and their solutions go on a second. The line break in the
        // pattern keeps the page tree, whose type is "/Pages", from being counted.
        QCOMPARE(Content.count("/Type /Page\n"), 2);

        FServices->Dialogs.push_back([](QDialog&) { return true; });
        FServices->FileNames.push_back(Path(QStringLiteral("eins.png")));
        Trigger("exportKavelo");
        QVERIFY(!QImage(Path(QStringLiteral("eins.png"))).isNull());
        FServices->Dialogs.push_back([](QDialog&) { return true; });
        // The file's extension selects the format. A PNG has just been written, while ".gif" has
        // to end in an error.
        FServices->FileNames.push_back(Path(QStringLiteral("eins.gif")));
        Trigger("exportKavelo");
        QCOMPARE(FServices->Errors.size(), 1);

        FServices->Log.clear();
        FServices->Dialogs.push_back([](QDialog&) { return true; });
        bool Previewed = false;
        FServices->Dialogs.push_back([&Previewed](QDialog& Dialog) {
            Previewed = qobject_cast<QPrintPreviewDialog*>(&Dialog) != nullptr;
            return false;
        });
        QTest::keySequence(Grid(), QKeySequence("Ctrl+P"));
        // Printing asks for the paper first and opens the preview afterwards, and the log proves
        // the order.
        QCOMPARE(FServices->Log,
            (QStringList {
                QStringLiteral("modal: PaperDialog"), QStringLiteral("modal: PrintPreview") }));
    }

    // ---- Playing in the grid -----------------------------------------------------------------

    int UndoIndex() const { return FForm->findChild<QUndoStack*>()->index(); }
    // Shift and Ctrl can be held during the click, which clicksPlayTheCell needs to tell choosing
    // from playing.
    void Click(int X, int Y, Qt::MouseButton Button = Qt::LeftButton,
        Qt::KeyboardModifiers Modifiers = {}) const
    {
        QTest::mouseClick(Grid()->viewport(), Button, Modifiers, CellCentre(X, Y));
    }
    QString Cell(int X, int Y) const
    {
        return QString(QLatin1Char(".01"[FForm->CurrentPuzzle()->GetCell(X, Y)]));
    }

    void keysPlayAsTypingDoes_data()
    {
        // Cell (3, 1) is empty in the fixture, so before alone decides what it holds. An empty
        // typed stands for deleting the text in the editor. Where before and typed agree, the key
        // must change nothing.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("before"); // typed into the cell first
        QTest::addColumn<QString>("typed"); // the same change through the cell's editor
        QTest::newRow("0 into empty") << int(Qt::Key_0) << 0 << ""
                                      << "0";
        QTest::newRow("1 over 0") << int(Qt::Key_1) << 0 << "0"
                                  << "1";
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << ""
                                  << "1";
        QTest::newRow("the value it holds") << int(Qt::Key_1) << 0 << "1"
                                            << "1";
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << "1"
                               << "";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "0"
                                << "";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "1"
                                   << "";
    }

    // One key sets or empties the cell, leaves no editor open and is one undo step with the
    // values, methods and step numbers that typing the same and Return gives; the arrow keys
    // then move on.
    void keysPlayAsTypingDoes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        Load(ThreeSolutions);
        if (!before.isEmpty())
            TypeInEditor(3, 1, before);
        const QString Before = Dump(*FForm->CurrentPuzzle());
        const int Steps = UndoIndex();
        // The row comes first here, so this is cell (3, 1) in the order that the helpers use.
        Grid()->setCurrentCell(1, 3);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(Cell(3, 1), typed.isEmpty() ? QStringLiteral(".") : typed);
        QCOMPARE(Grid()->item(1, 3)->text(), typed);
        const QString ByKey = Dump(*FForm->CurrentPuzzle());
        // A key that repeats the cell's value must not leave an undo step. The bool is added as 0
        // or 1 to the expected position.
        const bool Changed = typed != before;
        QCOMPARE(UndoIndex(), Steps + Changed);
        QCOMPARE(ByKey != Before, Changed);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->currentRow(), 2);

        // After an undo the same change is made through the editor. Equal dumps then mean that key
        // and editor agree down to the step numbers, which also requires the undo to set the step
        // counter back.
        if (Changed)
            Trigger("undoStep");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        TypeInEditor(3, 1, typed);
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), ByKey);
        QCOMPARE(FServices->Errors, QStringList());
    }

    void otherKeysOpenTheEditor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("2") << "2";
        QTest::newRow("x") << "x";
        QTest::newRow("minus") << "-";
    }

    void otherKeysOpenTheEditor()
    {
        QFETCH(QString, key);
        Grid()->setCurrentCell(2, 2);
        Grid()->setFocus();
        QTest::keyClicks(Grid(), key);
        auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(Editor != nullptr);
        // The key that opened the editor must not be lost: it is the first character of the text.
        // Escape then gives the edit up, so the puzzle stays empty.
        QCOMPARE(Editor->text(), key);
        QTest::keyClick(Editor, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(FilledCells(*FForm->CurrentPuzzle()), 0);
    }

    void keysMoveAsInATable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("to"); // X, Y
        // The start is (1, 1) in a grid of four rows. That grid is shown whole, so Page Up and
        // Page Down lead to the first and the last row within the same column.
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QPoint(0, 1);
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QPoint(3, 1);
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << QPoint(0, 0);
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier) << QPoint(3, 3);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << QPoint(1, 3);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << QPoint(1, 0);
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << QPoint(2, 1);
    }

    void keysMoveAsInATable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, to);
        Load(ThreeSolutions);
        Grid()->setCurrentCell(1, 1);
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), to);
        QCOMPARE(QApplication::focusWidget(), Grid());
    }

    // Off at first; on, a digit moves the selection to the next cell in reading order.
    void digitsMoveOnWhenAsked()
    {
        Load(ThreeSolutions);
        QVERIFY(!Find<QAction>("advanceAfterDigit")->isChecked());
        // With the option off, the digit leaves the selection on its cell.
        Type(3, 1, QStringLiteral("1"));
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), QPoint(3, 1));
        Trigger("advanceAfterDigit");
        Type(2, 1, QStringLiteral("1"));
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), QPoint(3, 1));
        // Cell (3, 1) ends its row, so the selection goes on to (0, 2). The 0 also replaces the 1
        // typed there before, which makes the second row .010.
        QTest::keyClick(Grid(), Qt::Key_0);
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), QPoint(0, 2));
        QCOMPARE(PuzzleRows(*FForm->CurrentPuzzle())[1], QStringLiteral(".010"));
        Type(3, 3, QStringLiteral("1")); // the last cell: the selection stays
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), QPoint(3, 3));
        Open();
        QVERIFY(Find<QAction>("advanceAfterDigit")->isChecked());
    }

    // Off, a click only chooses the cell. On, the left button goes empty, 0, 1, empty, the right
    // one back, each click one undo step, a double-click two; with Shift or Ctrl a click chooses.
    void clicksPlayTheCell()
    {
        Load(ThreeSolutions);
        Click(3, 1);
        QCOMPARE(Cell(3, 1), QStringLiteral("."));
        QCOMPARE(QPoint(Grid()->currentColumn(), Grid()->currentRow()), QPoint(3, 1));
        Trigger("clickPlay");
        const int Steps = UndoIndex();
        QStringList Seen;
        for (int i = 0; i < 3; ++i) {
            Click(3, 1);
            Seen << Cell(3, 1);
        }
        for (int i = 0; i < 3; ++i) {
            Click(3, 1, Qt::RightButton);
            Seen << Cell(3, 1);
        }
        // The left button goes 0, 1, empty. The right button starts from that empty cell and goes
        // the other way: 1, 0, empty. The six clicks are six undo steps.
        QCOMPARE(Seen, (QStringList { "0", "1", ".", "1", "0", "." }));
        QCOMPARE(UndoIndex(), Steps + 6);
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(3, 1), smUser);
        QCOMPARE(Grid()->item(1, 3)->text(), QString());
        // A double-click acts as two clicks, so the empty cell goes to 0 and then to 1. The
        // editor, which a double-click opens otherwise, must stay away.
        DoubleClick(2, 2);
        QCOMPARE(Cell(2, 2), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), Grid()); // no editor
        Click(3, 3, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Cell(3, 3), QStringLiteral("."));
        // The click with Shift extends the selection from the current cell (2, 2), which gives two
        // rows of two cells and plays none of them.
        QCOMPARE(Grid()->selectedItems().size(), 4); // (2, 2) to (3, 3)
        // One undo takes back the second half of the double-click, so the 0 is there again.
        Trigger("undoStep");
        QCOMPARE(Cell(2, 2), QStringLiteral("0"));
        Open();
        QVERIFY(Find<QAction>("clickPlay")->isChecked());
        Load(ThreeSolutions);
        Click(3, 1, Qt::RightButton);
        QCOMPARE(Cell(3, 1), QStringLiteral("1"));
    }

    void protectedGivens_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("digit") << "key 1";
        QTest::newRow("Space") << "key Space";
        QTest::newRow("Delete") << "key Delete";
        QTest::newRow("typed text") << "type x";
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("click") << "click";
    }

    // With "Vorgaben schützen" a given keeps its value whatever the player does, and the
    // message below the grid says why; entries change as ever. Off, a given is typed over.
    void protectedGivens()
    {
        QFETCH(QString, how);
        const auto Touch = [this, &how](int X, int Y) {
            // The cell is chosen before each attempt, and what follows depends on the row of the
            // table. The double-click branch needs an editor to open, so it can be used only on
            // cells that are not protected.
            Grid()->setCurrentCell(Y, X);
            Grid()->setFocus();
            if (how == QLatin1String("key 1"))
                QTest::keyClick(Grid(), Qt::Key_1);
            else if (how == QLatin1String("key Space"))
                QTest::keyClick(Grid(), Qt::Key_Space);
            else if (how == QLatin1String("key Delete"))
                QTest::keyClick(Grid(), Qt::Key_Delete);
            else if (how == QLatin1String("type x"))
                Type(X, Y, QStringLiteral("x"));
            else if (how == QLatin1String("double-click"))
                TypeInEditor(X, Y, QStringLiteral("1"));
            else
                Click(X, Y);
        };
        Load(ThreeSolutions);
        TypeInEditor(3, 0, QStringLiteral("0")); // an entry, which every way changes
        if (how == QLatin1String("click"))
            Trigger("clickPlay");
        QVERIFY(!Find<QAction>("protectGivens")->isChecked());
        // As long as the protection is off, each way changes the given and turns it into a user's
        // cell. The undo restores it for the second half.
        Touch(2, 0); // a given "0"
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(2, 0), smUser);
        Trigger("undoStep");

        Trigger("protectGivens");
        const QString Before = Dump(*FForm->CurrentPuzzle());
        const int Steps = UndoIndex();
        // On a protected cell the double-click must open no editor at all, so this calls
        // OpenEditor directly and expects null. TypeInEditor would report that as a failure.
        if (how == QLatin1String("double-click")) {
            QVERIFY(OpenEditor(2, 0) == nullptr);
        } else {
            Touch(2, 0);
        }
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
        QCOMPARE(UndoIndex(), Steps);
        // The two givens, an empty cell at (1, 0) and the entry typed at (3, 0) before the
        // protection was switched on.
        QCOMPARE(GridRows()[0], QStringLiteral("0.00"));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(AidMessage(), QStringLiteral("Vorgegebene Felder sind geschützt"));
        if (how != QLatin1String("double-click")) {
            Touch(3, 0);
            QVERIFY(Dump(*FForm->CurrentPuzzle()) != Before);
        }
        Open();
        QVERIFY(Find<QAction>("protectGivens")->isChecked());
        Load(ThreeSolutions);
        // The option came back with the new window and works on a freshly loaded puzzle: (0, 0) is
        // a given, while (1, 0) is empty and so open for entries.
        QVERIFY(FForm->Protected(0, 0));
        QVERIFY(!FForm->Protected(1, 0));
    }

    // Several cells chosen: the entries are emptied, the givens among them kept.
    void deleteSparesProtectedGivens()
    {
        Load(ThreeSolutions);
        Type(1, 0, QStringLiteral("1"));
        Trigger("protectGivens");
        Grid()->setFocus();
        Grid()->setCurrentCell(0, 0);
        Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
        QTest::keyClick(Grid(), Qt::Key_Delete);
        // The chosen cells are the givens (0, 0) and (1, 1), the entry (1, 0) and the empty (0,
        // 1). The entry alone goes, and the message tells why the givens stayed.
        QCOMPARE(PuzzleRows(*FForm->CurrentPuzzle()).mid(0, 2),
            (QStringList { QStringLiteral("0.0."), QStringLiteral(".0..") }));
        QCOMPARE(GridRows()[0], QStringLiteral("0.0."));
        QCOMPARE(AidMessage(), QStringLiteral("Vorgegebene Felder sind geschützt"));
    }

    // Counts, frames, the counts beside the grid, the block line and the score follow every
    // change at once, Delete too; a check's message goes with the next change.
    void everythingFollowsEachChange()
    {
        Trigger("showRemaining");
        for (int X = 0; X < 9; ++X)
            Type(X, 0, QStringLiteral("1"));
        QCOMPARE(Status(0), QStringLiteral("247"));
        QVERIFY(FForm->ShownLook(15, 0).RuleBroken);
        const auto Header = [this](Qt::Orientation Side, int Section) {
            return Grid()->model()->headerData(Section, Side).toString();
        };
        // Nine ones where eight belong: 8 zeros are lacking, and the -1 stands for a one too many.
        QCOMPARE(Header(Qt::Vertical, 0), QStringLiteral("8 -1"));
        Grid()->setCurrentCell(0, 1);
        // Block 1 reaches to column 3, so four of the nine ones lie in it and it still needs 4
        // more and all 8 zeros.
        QCOMPARE(Find<QLabel>("BlockRemaining")->text(),
            QStringLiteral("Block 1: es fehlen 8 Nullen und 4 Einsen"));
        Trigger("checkEntries");
        QVERIFY(!AidMessage().isEmpty());
        Type(8, 0, QStringLiteral("0"));
        QCOMPARE(AidMessage(), QString());
        QVERIFY(!FForm->ShownLook(15, 0).RuleBroken);
        // The ninth one became a zero, so the row now has eight ones and one zero and lacks 7
        // zeros and no ones.
        QCOMPARE(Header(Qt::Vertical, 0), QStringLiteral("7 0"));

        Grid()->setCurrentCell(0, 8);
        QTest::keyClick(Grid(), Qt::Key_Delete);
        // Nine cells were filled and one has been emptied again: 256 - 8. Row and column 8 get
        // their zero back in the counts beside the grid.
        QCOMPARE(Status(0), QStringLiteral("248"));
        QVERIFY(!FForm->ShownLook(15, 0).RuleBroken);
        QCOMPARE(Header(Qt::Vertical, 0), QStringLiteral("8 0"));
        QCOMPARE(Header(Qt::Horizontal, 8), QStringLiteral("8\n8"));
        QCOMPARE(AidMessage(), QString());

        // A full grid gets its score or "Gelöst" at once; one filled wrongly has none.
        Load(CompleteButOne);
        // The 0 fills the last cell, so nothing is empty any more, but the grid breaks the rules
        // and panel 2 stays blank.
        Type(0, 0, QStringLiteral("0"));
        QCOMPARE(Status(0), QStringLiteral("0"));
        QCOMPARE(Status(2), QString());
        QCOMPARE(FServices->Errors, QStringList());
        Type(0, 0, QStringLiteral("1"));
        QCOMPARE(Status(2), QStringLiteral("Gelöst"));
        Grid()->setCurrentCell(0, 0);
        QCOMPARE(Find<QLabel>("BlockRemaining")->text(), QStringLiteral("Block 1 ist vollständig"));
    }

    // ---- The finish, the clock and the statistics ----------------------------------------

    QString Clock() const { return Find<QLabel>("SolveClock")->text(); }
    // Loads CompleteButOne (an own game), lets Ms pass and types its last cell.
    void SolveOwnGame(int64_t Ms)
    {
        // Loading starts the clock. The time is moved between loading and typing, so exactly Ms
        // milliseconds count for the game, however long the run really takes.
        Load(CompleteButOne);
        FNow += Ms;
        Type(0, 0, QStringLiteral("1"));
    }

    // The last right cell stops the clock, says the time with the best time of its kind, and
    // runs a wave over every cell that then goes; the counts agree.
    void finishShowsTheTimeAndTheBestTime()
    {
        // 3 * 60000 + 12000 = 192000 milliseconds, shown as 3:12. It is the first solved game in
        // the statistics and so a best time.
        SolveOwnGame(3 * 60000 + 12000);
        QCOMPARE(AidMessage(), QStringLiteral("Gelöst in 3:12 – Neue Bestzeit!"));
        QCOMPARE(Clock(), QStringLiteral("Gelöst in 3:12"));
        QCOMPARE(Status(0), QStringLiteral("0"));
        QCOMPARE(Status(2), QStringLiteral("Gelöst"));
        FNow += 10000;
        // Ten seconds more have passed on the time source, but the clock stopped with the last
        // cell.
        QCOMPARE(FForm->Clock().Played(), int64_t(192000));

        auto* Wave = Find<QVariantAnimation>("FinishWave");
        QCOMPARE(Wave->state(), QAbstractAnimation::Running);
        // The animation is put to chosen moments instead of waiting for it. At a tenth of its time
        // the wave has reached the first corner but not the opposite one, at nine tenths it covers
        // the whole grid.
        Wave->setCurrentTime(Wave->duration() / 10);
        QVERIFY(FForm->ShownLook(0, 0).Finished);
        QVERIFY(!FForm->ShownLook(3, 3).Finished);
        Wave->setCurrentTime(Wave->duration() * 9 / 10);
        for (int X = 0; X < 4; ++X)
            for (int Y = 0; Y < 4; ++Y)
                QVERIFY(FForm->ShownLook(X, Y).Finished);
        // Painted over the cell's white, clear of its digit and lines.
        const QImage Shown = Grid()->viewport()->grab().toImage();
        const QRect Covered = Grid()->visualRect(Grid()->model()->index(2, 1));
        // A point three pixels from the lower left corner of the cell. Much red and green with
        // little blue is a yellowish tint; plain white would fail on blue.
        const QColor Tint = Shown.pixelColor(Covered.left() + 3, Covered.bottom() - 3);
        QVERIFY2(
            Tint.red() > 200 && Tint.green() > 150 && Tint.blue() < 150, qPrintable(Tint.name()));
        Wave->setCurrentTime(Wave->duration());
        QCOMPARE(Wave->state(), QAbstractAnimation::Stopped);
        QVERIFY(!FForm->ShownLook(3, 3).Finished);

        SolveOwnGame(2 * 60000 + 58000);
        QCOMPARE(AidMessage(), QStringLiteral("Gelöst in 2:58 – Neue Bestzeit!"));
        // 2:58 has beaten 3:12, and 3:30 beats neither, so this message names the best time
        // instead of announcing a new one.
        SolveOwnGame(3 * 60000 + 30000);
        QCOMPARE(AidMessage(), QStringLiteral("Gelöst in 3:30 – Bestzeit: 2:58"));
        QCOMPARE(FServices->Errors, QStringList());
    }

    // A solver's last cell ends no game: no finish and no time counted; nor does a cell typed
    // into a grid that is solved already.
    void solversDoNotFinish()
    {
        Load(CompleteButOne);
        Trigger("singleSolve");
        QVERIFY(!AidMessage().startsWith(QStringLiteral("Gelöst")));
        QVERIFY(Clock().startsWith(QStringLiteral("Zeit")));
        QCOMPARE(Find<QVariantAnimation>("FinishWave")->state(), QAbstractAnimation::Stopped);
        SolveOwnGame(1000);
        Type(0, 0, QStringLiteral("0"));
        Type(0, 0, QStringLiteral("1"));
        QSettings Settings;
        const std::vector<TCategoryRecord> Records = ReadStatistics(Settings);
        QCOMPARE(Records.size(), size_t(1));
        // Both loads started a game, the one solved by the command and the one solved by typing.
        // The only time kept is the 1000 of the second, so neither the solver nor the retyped cell
        // was counted.
        QCOMPARE(Records[0].Started, 2);
        QCOMPARE(Records[0].Times, std::vector<int64_t> { 1000 });
    }

    // F9 hides the grid and holds the clock; so do a minimized window and another program in
    // front for more than a minute.
    void theClockHoldsWhileNobodyPlays()
    {
        Load(ThreeSolutions);
        FNow += 5000;
        QTest::keyClick(Grid(), Qt::Key_F9);
        QVERIFY(Grid()->isHidden());
        QVERIFY(Find<QLabel>("PauseCover")->isVisible());
        QCOMPARE(Clock(), QStringLiteral("Pause"));
        FNow += 60000;
        // The grid is hidden during the pause and cannot take keys, so the second F9 goes to the
        // window.
        QTest::keySequence(FForm.get(), QKeySequence(QStringLiteral("F9")));
        QVERIFY(Grid()->isVisible());
        QVERIFY(Find<QLabel>("PauseCover")->isHidden());
        // The 60000 that passed during the pause are missing from the played time, and the same
        // holds below for the minimized window.
        QCOMPARE(FForm->Clock().Played(), int64_t(5000));

        FForm->showMinimized();
        FNow += 60000;
        FForm->showNormal();
        QCOMPARE(FForm->Clock().Played(), int64_t(5000));

        FForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
        // Another program cannot be brought to the front from here, so the application's own
        // signal is emitted in its place.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        FNow += 5 * 60000;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // Five minutes went by, but only the first minute away counts: 5000 + 60000 = 65000
        // milliseconds, or 1:05.
        QCOMPARE(Clock(), QStringLiteral("Zeit 1:05")); // the first minute away counts
        FNow += 1000;
        QCOMPARE(FForm->Clock().Played(), int64_t(5000 + 60000 + 1000));
    }

    // Per block size and kind: started, solved, the best and the median time, kept in the
    // settings; "Zurücksetzen" forgets them once the player says so.
    void statisticsOfTheGames()
    {
        // Two solved games of 60000 and 100000 and a third that was merely loaded give one line
        // with 3 started, 2 solved, the best time 1:00 and the median 80000, or 1:20. The puzzle
        // created below is a game of the kind "normal" that stays unsolved, so its times are
        // dashes.
        SolveOwnGame(60000);
        SolveOwnGame(100000);
        Load(ThreeSolutions);
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentIndex(0);
            return true;
        });
        Trigger("createKavelo");
        Open(); // kept from run to run
        QStringList Rows;
        bool Reset = false;
        FServices->Answers = { false, true };
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            const auto* Table = Dialog.findChild<QTableWidget*>(QStringLiteral("StatisticsTable"));
            for (int Row = 0; Row < Table->rowCount(); ++Row) {
                QStringList Cells;
                for (int Column = 0; Column < Table->columnCount(); ++Column)
                    Cells << Table->item(Row, Column)->text();
                Rows << Cells.join(QLatin1Char('|'));
            }
            auto* Button = Dialog.findChild<QPushButton*>(QStringLiteral("ResetStatistics"));
            // The two clicks use up the queued answers in order. After "Nein" the statistics must
            // still be there, and "Ja" then replaces the table by a note, still inside the open
            // dialog.
            Button->click(); // "Nein"
            Button->click(); // "Ja"
            Reset = Table->isHidden()
                && Dialog.findChild<QLabel*>(QStringLiteral("NoGames"))->isVisibleTo(&Dialog);
            return false;
        });
        FServices->Log.clear();
        Trigger("statistics");
        QCOMPARE(Rows,
            (QStringList { QStringLiteral("4 × 4|normal|1|0|–|–"),
                QStringLiteral("4 × 4|eigene|3|2|1:00|1:20") }));
        QCOMPARE(FServices->Log,
            (QStringList { QStringLiteral("modal: StatisticsDialog"),
                QStringLiteral("ask: Die ganze Statistik zurücksetzen?"),
                QStringLiteral("ask: Die ganze Statistik zurücksetzen?") }));
        QVERIFY(Reset);
        QSettings Settings;
        QVERIFY(ReadStatistics(Settings).empty());
    }

    // ---- A new game in one key ---------------------------------------------------------------

    // F2 makes what "erzeugen..." would with its last settings, without asking.
    void newGameInOneKey()
    {
        // Index 0 of the sizes is 2 and index 2 of the difficulties is "schwer", so both puzzles
        // made here belong to the category { 2, gkHard }.
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            Dialog.findChild<QComboBox*>(QStringLiteral("size"))->setCurrentIndex(0);
            Dialog.findChild<QComboBox*>(QStringLiteral("difficulty"))->setCurrentIndex(2);
            return true;
        });
        Trigger("createKavelo");
        const QString Created = Dump(*FForm->CurrentPuzzle());
        Load(ThreeSolutions);
        FServices->Log.clear();
        Grid()->setFocus();
        QTest::keyClick(Grid(), Qt::Key_F2);
        // No dialog was opened: the settings come from the one answered above, which is kept by
        // the window.
        QCOMPARE(FServices->Log, QStringList());
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Created); // the same seed: the same puzzle
        QCOMPARE(Grid()->columnCount(), 4);
        QVERIFY(!FForm->Modified());
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(Clock(), QStringLiteral("Zeit 0:00"));
        QSettings Settings;
        // The loaded puzzle is a game of block size 2 as well, but its kind sorts after gkHard, so
        // the generated games come first. "erzeugen..." and F2 each started one.
        QCOMPARE(ReadStatistics(Settings).front().Category, (TGameCategory { 2, gkHard }));
        QCOMPARE(ReadStatistics(Settings).front().Started, 2);
    }

    // The real dialog: a size typed into its box and Return make the puzzle.
    void returnInTheCreationDialog()
    {
        FServices->Dialogs.push_back([](QDialog& Dialog) {
            // exec() blocks until the dialog ends, so the keys are planned beforehand. The timer
            // fires once the dialog's own event loop runs.
            QTimer::singleShot(0, &Dialog, [&Dialog] {
                QLineEdit* Size = Dialog.findChild<QComboBox*>(QStringLiteral("size"))->lineEdit();
                // The 4 in the box is selected so that the typed 2 replaces it; otherwise the two
                // digits would stand side by side.
                Size->selectAll();
                QTest::keyClicks(Size, QStringLiteral("2"));
                QTest::keyClick(Size, Qt::Key_Return);
            });
            return Dialog.exec() == QDialog::Accepted;
        });
        Trigger("createKavelo");
        QCOMPARE(FServices->Errors, QStringList());
        QCOMPARE(FForm->CurrentPuzzle()->FBlockSize, 2);
        QVERIFY(FilledCells(*FForm->CurrentPuzzle()) > 0);
    }

    void returnAndEscapeInTheOtherDialogs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after"); // what is asked once the dialog has ended
        QTest::newRow("Neues leeres Rätsel, Return") << "newEmpty" << int(Qt::Key_Return) << "";
        QTest::newRow("Neues leeres Rätsel, Escape") << "newEmpty" << int(Qt::Key_Escape) << "";
        QTest::newRow("exportieren, Return")
            << "exportKavelo" << int(Qt::Key_Return) << "save: Rätsel exportieren";
        QTest::newRow("exportieren, Escape") << "exportKavelo" << int(Qt::Key_Escape) << "";
        QTest::newRow("Statistik, Return") << "statistics" << int(Qt::Key_Return) << "";
        QTest::newRow("Spielregeln, Escape") << "rulesKavelo" << int(Qt::Key_Escape) << "";
    }

    // The real dialogs: Return in the control that has the focus accepts, Escape cancels.
    void returnAndEscapeInTheOtherDialogs()
    {
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(QString, after);
        Load(ThreeSolutions);
        int Result = -1;
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            QTimer::singleShot(0, &Dialog, [&Dialog, key] {
                // The keys go to the control that has the focus, as they would for a user. The
                // dialog itself takes them when none has it.
                QWidget* Focused = Dialog.focusWidget() ? Dialog.focusWidget() : &Dialog;
                QTest::keyClick(Focused, Qt::Key(key));
            });
            Result = Dialog.exec();
            return Result == QDialog::Accepted;
        });
        FServices->Log.clear();
        Trigger(action.toLatin1().constData());
        // Return accepts in the two dialogs that lead to an action. The statistics and the help
        // only show something, so they end as rejected with either key.
        const bool Accepting = key == Qt::Key_Return
            && (action == QLatin1String("newEmpty") || action == QLatin1String("exportKavelo"));
        QCOMPARE(Result, Accepting ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The first line of the log is the dialog itself and is skipped. What follows is the
        // question for the file name when exporting was accepted, or nothing.
        QCOMPARE(FServices->Log.mid(1), after.isEmpty() ? QStringList() : QStringList { after });
        // An accepted new puzzle has 16 columns by default; otherwise the loaded puzzle with its
        // four stays.
        if (action == QLatin1String("newEmpty"))
            QCOMPARE(Grid()->columnCount(), Accepting ? 16 : 4);
    }

    // ---- Games kept whole --------------------------------------------------------------------

    // Entries stay entries, the clock goes on, "Prüfen" still finds the wrong entry; the game
    // in progress at the end comes back in the next run.
    void gameSavedLoadedAndResumed()
    {
        Load(UniqueGivens);
        Type(0, 0, QStringLiteral("0")); // right
        Type(2, 0, QStringLiteral("1")); // wrong
        FNow += 65000;
        const QString Played = Dump(*FForm->CurrentPuzzle());
        const QString File = Path(QStringLiteral("partie.kavelo-spiel"));
        FServices->FileNames.push_back(File);
        Trigger("saveGame");
        QCOMPARE(
            FServices->Log.last(), QStringLiteral("save: Spielstand speichern (*.kavelo-spiel)"));
        // A saved game counts as saved work, just like a puzzle written by "speichern...".
        QVERIFY(!FForm->Modified());

        Load(ThreeSolutions);
        // This second belongs to the other game, which the loading below ends. It must not appear
        // in the time of the game that is loaded.
        FNow += 1000;
        FServices->FileNames.push_back(File);
        Trigger("loadGame");
        QCOMPARE(FServices->Log.last(), QStringLiteral("open: Spielstand laden (*.kavelo-spiel)"));
        QCOMPARE(FServices->Errors, QStringList());
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Played);
        QCOMPARE(GridRows(), PuzzleRows(*FForm->CurrentPuzzle()));
        QCOMPARE(FForm->CurrentPuzzle()->GetMethod(2, 0), smUser);
        FNow += 5000;
        // The saved 65000 and the 5000 since loading. Neither the start of the other game nor its
        // second shows.
        QCOMPARE(FForm->Clock().Played(), int64_t(70000));
        Trigger("checkEntries");
        // The entry at (2, 0) can be found wrong only because it came back as an entry. Saved as a
        // given, it would have become part of the puzzle that is solved for the comparison.
        QCOMPARE(FForm->CheckMarks(), (std::vector<TGridCell> { { 2, 0 } }));

        // Quitting keeps the game, whole, in a file of its own and nothing beside it.
        Type(1, 3, QStringLiteral("1"));
        FNow += 1000;
        const QString AtEnd = Dump(*FForm->CurrentPuzzle());
        // The new entry makes the game modified, so quitting asks. "Verwerfen" declines saving to
        // a file of the player's, but the last game is kept for resuming all the same.
        FServices->SaveChoices = { TSaveChoice::Discard };
        Trigger("quitKavelo");
        QVERIFY(FForm->isHidden());
        // One file and no other: the writing must not leave a temporary file beside it.
        QCOMPARE(QDir(Path(QStringLiteral("data"))).entryList(QDir::Files),
            QStringList { QStringLiteral("letztes-spiel.kavelo-spiel") });
        Open();
        Trigger("resumeGame");
        QCOMPARE(FServices->Errors, QStringList());
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), AtEnd);
        // 70000 at the check and 1000 more before quitting. The resumed clock goes on from there.
        QCOMPARE(FForm->Clock().Played(), int64_t(71000));
        QVERIFY(!FForm->Modified());

        // A run that plays nothing leaves the kept game as it was.
        Open();
        // This window is closed without a game in it. It must not replace the kept game by its
        // empty grid, which the resuming afterwards shows.
        FForm->close();
        Open();
        Trigger("resumeGame");
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), AtEnd);
    }

    void resumingWithoutALastGame()
    {
        const QString Before = Dump(*FForm->CurrentPuzzle());
        Trigger("resumeGame");
        QCOMPARE(FServices->Messages,
            QStringList { QStringLiteral("Es gibt noch kein letztes Spiel zum Fortsetzen") });
        // The message is all that happens, and the start grid stays current.
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Before);
    }

    void brokenGameFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "kann nicht geöffnet werden";
        QTest::newRow("a puzzle file") << QByteArray(Complete) << "ist kein Kavelo-Spielstand";
        QTest::newRow("foreign JSON")
            << QByteArray("{\"format\":\"anderes\"}") << "ist kein Kavelo-Spielstand";
        // Format and version are right, so the file is taken for a saved game. Its puzzle is a
        // number instead of a text, and the message changes from "kein Spielstand" to
        // "beschädigt".
        QTest::newRow("broken game")
            << QByteArray("{\"format\":\"kavelo-spiel\",\"version\":1,\"puzzle\":1}")
            << "ist beschädigt";
    }

    void brokenGameFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Load(ThreeSolutions);
        Trigger("allSolve");
        const QStringList Names = EntryNames();
        const QString Shown = Dump(*FForm->CurrentPuzzle());
        const int Steps = UndoIndex();
        // The name "missing" is never written to the folder, so it stands for a file that is not
        // there.
        FServices->FileNames.push_back(bytes.isEmpty() ? Path(QStringLiteral("missing"))
                                                       : WriteFile(QStringLiteral("game"), bytes));
        Trigger("loadGame");
        QCOMPARE(FServices->Errors.size(), 1);
        QVERIFY2(FServices->Errors[0].contains(message), qPrintable(FServices->Errors[0]));
        QCOMPARE(EntryNames(), Names);
        QCOMPARE(Dump(*FForm->CurrentPuzzle()), Shown);
        // A failed load must leave no undo step behind, or the next undo would seem to do nothing.
        QCOMPARE(UndoIndex(), Steps);
    }

    // ---- The first window and the help -------------------------------------------------------

    // Without remembered settings every menu title shows, beside nothing hidden behind the
    // menu bar's extension, and the grid at the default cell size with the room kept for the
    // counts and the message; the window stays within the screen.
    void firstWindowShowsEveryMenu()
    {
        const QMenuBar* Bar = Find<QMenuBar>("MainMenu1");
        QTRY_VERIFY(Bar->isVisible());
        // A title's geometry is given in the coordinates of the menu bar, so it must lie within
        // the bar's own rectangle to be seen in full.
        for (QAction* Menu : Bar->actions())
            QVERIFY2(Bar->rect().contains(Bar->actionGeometry(Menu)), qPrintable(Menu->text()));
        // This is the object name Qt gives to the button behind which a menu bar puts titles that
        // do not fit. It may not exist at all, which is as good as hidden.
        const QWidget* Extension
            = Bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(Extension == nullptr || Extension->isHidden());
        QVERIFY(FForm->height() >= 370);
        QVERIFY(FForm->width() >= 411);
        QCOMPARE(FForm->CellSize(), DefaultCellSize);
        // The scroll bars depend on the final layout, so the first check waits until it has
        // settled.
        QTRY_VERIFY(!Grid()->verticalScrollBar()->isVisible()); // the grid shows whole
        QVERIFY(!Grid()->horizontalScrollBar()->isVisible());
        QVERIFY(FForm->width() <= FForm->screen()->availableGeometry().width());
    }

    void rulesAndShortcutsInTheHelp()
    {
        QString Rules;
        bool Pictures = false;
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            const auto* Text = Dialog.findChild<QTextBrowser*>(QStringLiteral("HelpText"));
            Rules = Text->toPlainText();
            // The pictures in the help are resources of its document under the scheme "kavelo:". A
            // missing one gives a null pixmap of width 0, which fails the demand for four cells of
            // 20 pixels.
            const QVariant Picture = Text->document()->resource(
                QTextDocument::ImageResource, QUrl(QStringLiteral("kavelo:beispiel-aufgabe")));
            Pictures = Picture.value<QPixmap>().width() >= 4 * 20;
            return false;
        });
        QTest::keyClick(Grid(), Qt::Key_F1);
        QCOMPARE(FServices->Log, QStringList { QStringLiteral("modal: HelpDialog") });
        QVERIFY(Rules.contains(QStringLiteral("gleich viele Nullen wie Einsen")));
        QVERIFY(Rules.contains(QStringLiteral("Mausklick setzt Werte")));
        QVERIFY(Rules.contains(QStringLiteral("blau")));
        QVERIFY(Rules.contains(QStringLiteral("Farbenblind-freundlich")));
        QVERIFY(Rules.contains(QStringLiteral("Dreieck")));
        QVERIFY(Pictures);

        QString Keys;
        FServices->Dialogs.push_back([&](QDialog& Dialog) {
            Keys = Dialog.findChild<QTextBrowser*>(QStringLiteral("HelpText"))->toPlainText();
            return false;
        });
        Trigger("shortcutsKavelo");
        int Listed = 0;
        for (const QAction* Action : FForm->findChildren<QAction*>())
            for (const QKeySequence& Key : Action->shortcuts()) {
                // The list must contain the shortcuts in their native spelling, the one that the
                // menus show as well.
                QVERIFY2(Keys.contains(Key.toString(QKeySequence::NativeText)),
                    qPrintable(Key.toString()));
                ++Listed;
            }
        // Without a lower limit the loop above would also succeed if it found no shortcuts at all.
        QVERIFY(Listed >= 30);
        QVERIFY(Keys.contains(QStringLiteral("Neues Spiel")));
        QVERIFY(!Keys.contains(QLatin1Char('&')));
    }

    // ---- The board ---------------------------------------------------------------------------

    void boardInPixels_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::newRow("4 x 4") << 2;
        QTest::newRow("16 x 16") << 4;
    }

    // Block lines as wide as the look says, centred on the blocks' edges and the frame's; a cell
    // line on every other edge; each digit's ink in the middle of its cell and well over a third
    // of it high, whatever room the font leaves around its glyphs.
    void boardInPixels()
    {
        QFETCH(int, blockSize);
        const int Side = blockSize * blockSize;
        // The upper left part of the fixture's full grid, as large as the block size of this row
        // needs.
        std::vector<std::string> Rows;
        for (int Y = 0; Y < Side; ++Y)
            Rows.push_back(FullGrid16[size_t(Y)].substr(0, size_t(Side)));
        // Two cells are emptied, (2, 1) and the one before the last. The first is typed below, so
        // that an entry's digit is measured too, and the other shows how a cell without ink looks.
        Rows[1][2] = Rows[Side - 1][Side - 2] = '.';
        // The leading colons select the fixture function, because inside the class the name Grid
        // means the member that returns the table.
        Load(QByteArray::fromStdString(::Grid(blockSize, Rows)->ToText()));
        Type(2, 1, QStringLiteral("1"));
        FForm->resize(900, 800);
        QTRY_COMPARE(Grid()->viewport()->width(), Side * FForm->CellSize());
        Grid()->setCurrentCell(-1, -1);
        Grid()->clearSelection();

        // The whole table is grabbed and not just its viewport, because half of the outer block
        // lines lies outside the cells. Origin turns cell positions into positions in this
        // picture.
        const QImage Image = Grid()->grab().toImage();
        const int Cell = FForm->CellSize(), Width = FForm->LineWidth();
        const QPoint Origin = Grid()->viewport()->mapTo(Grid(), QPoint(0, 0));
        const QColor Text = Grid()->palette().color(QPalette::Text);
        const auto Pixel = [&Image](int X, int Y) { return QColor(Image.pixel(X, Y)); };
        for (int Border = 0; Border <= Side; ++Border)
            for (int Across = 0; Across < Side; ++Across) {
                // Beside lies a quarter into the cell, which keeps the samples away from the lines
                // that cross there.
                const int At = Border * Cell, Beside = Across * Cell + Cell / 4;
                // The pixels across a vertical line at Offset, then across a horizontal one.
                const std::array<std::function<QColor(int)>, 2> Lines = {
                    [&](int Offset) {
                        return Pixel(Origin.x() + At + Offset, Origin.y() + Beside);
                    },
                    [&](int Offset) {
                        return Pixel(Origin.x() + Beside, Origin.y() + At + Offset);
                    },
                };
                for (const auto& Line : Lines) {
                    if (Border % blockSize == 0) {
                        // For a width of 3 the offsets run from -1 to 1 and have the text colour,
                        // while -2 and 2 must not. An even width of 4 covers -2 to 1, so the line
                        // has one pixel more before the edge.
                        for (int Offset = -Width / 2; Offset < (Width + 1) / 2; ++Offset)
                            QCOMPARE(Line(Offset), Text);
                        QVERIFY(Line(-Width / 2 - 1) != Text);
                        QVERIFY(Line((Width + 1) / 2) != Text);
                    } else {
                        // A line inside a block is compared with the pixel two further on. It need
                        // not have a certain colour, just enough contrast to be seen.
                        QVERIFY2(ContrastRatio(Line(0), Line(2)) >= 1.4,
                            qPrintable(QStringLiteral("%1 %2").arg(Border).arg(Across)));
                    }
                }
            }

        for (int Y = 0; Y < Side; ++Y)
            for (int X = 0; X < Side; ++X) {
                // The cell without a margin of one block line on each side, so that no line is
                // taken for part of the digit. The corner of what is left gives the background
                // colour.
                const QRect Box = QRect(Origin + QPoint(X * Cell, Y * Cell), QSize(Cell, Cell))
                                      .adjusted(Width, Width, -Width, -Width);
                const QColor Background = Pixel(Box.left(), Box.top());
                // Starts as a null rectangle and grows to enclose the pixels that stand out from
                // the background. It stays null in a cell without a digit.
                QRect Ink;
                for (int Px = Box.left(); Px <= Box.right(); ++Px)
                    for (int Py = Box.top(); Py <= Box.bottom(); ++Py)
                        if (ContrastRatio(Pixel(Px, Py), Background) >= 2)
                            Ink |= QRect(Px, Py, 1, 1);
                // Ink is missing exactly where the text has a dot, apart from (2, 1), whose dot
                // was replaced by typing.
                QCOMPARE(Ink.isNull(), Rows[size_t(Y)][size_t(X)] == '.' && (X != 2 || Y != 1));
                if (Ink.isNull())
                    continue;
                const QPointF Middle = QRectF(Box).center();
                const QString Where = QStringLiteral("%1, %2").arg(X).arg(Y);
                QVERIFY2(std::abs(QRectF(Ink).center().x() - Middle.x()) <= 2, qPrintable(Where));
                QVERIFY2(std::abs(QRectF(Ink).center().y() - Middle.y()) <= 2, qPrintable(Where));
                QVERIFY2(Ink.height() >= 0.35 * Cell, qPrintable(Where));
            }
    }

    void boardStaysWhereItIs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shows");
        QTest::newRow("a message") << "checkEntries"
                                   << "AidMessage";
        QTest::newRow("the counts") << "showRemaining"
                                    << "";
    }

    // The message below the grid and the counts beside it have their room from the start: the
    // cells keep their place and their size when either appears.
    void boardStaysWhereItIs()
    {
        QFETCH(QString, action);
        QFETCH(QString, shows);
        const auto Cells = [this] {
            // The place is measured in the window's coordinates, so a move of the whole table
            // would show just as a change in the size of its cells.
            return QRect(
                Grid()->viewport()->mapTo(FForm.get(), QPoint(0, 0)), Grid()->viewport()->size());
        };
        // Pending layout events are handled first, or the window's own start could be mistaken for
        // a shift. The same happens again before the second measurement.
        QCoreApplication::processEvents();
        const QRect Before = Cells();
        QCOMPARE(Before.size(), QSize(16 * DefaultCellSize, 16 * DefaultCellSize));
        Trigger(action.toLatin1().constData());
        // An empty name in the table means the counts beside the grid, which are headers of the
        // table and no label.
        if (shows.isEmpty())
            QTRY_VERIFY(Grid()->horizontalHeader()->isVisible());
        else
            QTRY_VERIFY(Find<QLabel>(shows.toLatin1().constData())->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(Cells(), Before);
        QCOMPARE(FForm->CellSize(), DefaultCellSize);
    }

    // A screen reader hears where a cell is, what it holds and where that came from, and follows
    // the chosen cell.
    void cellsTellAScreenReaderWhatTheyHold()
    {
        Load(UniqueGivens);
        Type(0, 0, QStringLiteral("0"));
        QAccessibleInterface* Table = QAccessible::queryAccessibleInterface(Grid());
        QVERIFY(Table != nullptr && Table->tableInterface() != nullptr);
        QCOMPARE(Table->text(QAccessible::Name), QStringLiteral("Rätselgitter"));
        // Rows and columns count from 0 here and from 1 in the spoken text: (0, 1) is "Zeile 1,
        // Spalte 2".
        const auto Cell = [Table](int Row, int Column, QAccessible::Text Kind) {
            return Table->tableInterface()->cellAt(Row, Column)->text(Kind);
        };
        QCOMPARE(Cell(0, 1, QAccessible::Name), QStringLiteral("Zeile 1, Spalte 2: 1, Vorgabe"));
        QCOMPARE(Cell(0, 1, QAccessible::Description), QStringLiteral("Vorgabe"));
        QCOMPARE(
            Cell(0, 0, QAccessible::Name), QStringLiteral("Zeile 1, Spalte 1: 0, eigene Eingabe"));
        QCOMPARE(Cell(0, 2, QAccessible::Name), QStringLiteral("Zeile 1, Spalte 3: leer"));
        QCOMPARE(Cell(0, 2, QAccessible::Description), QStringLiteral("leer"));
        // Three ones in a row of four break the rule; "Prüfen" finds the one that is wrong.
        Type(2, 0, QStringLiteral("1"));
        Type(3, 0, QStringLiteral("1"));
        Trigger("checkEntries");
        // Row 0 is now 0111, while the solution has 0101. Cell (3, 0) takes part in the broken
        // rule but holds the right digit, so it is not called wrong; (2, 0) is both.
        QVERIFY(Cell(0, 3, QAccessible::Description).contains(QStringLiteral("zu viele")));
        QVERIFY(!Cell(0, 3, QAccessible::Description).contains(QStringLiteral("falsch")));
        QVERIFY(Cell(0, 2, QAccessible::Description).contains(QStringLiteral("falsch")));
        Trigger("singleSolve");
        // The name reads like "Zeile 4, Spalte 1: 1, von den Regeln gefunden". Its part after the
        // second comma is the origin, which keeps the digit out of the comparison.
        QCOMPARE(Cell(3, 0, QAccessible::Name).section(QLatin1Char(','), 2).trimmed(),
            QStringLiteral("von den Regeln gefunden"));

        Grid()->setFocus();
        // Row 2 and column 3 hold the last given of the third row. The accessible focus must move
        // there together with the current cell.
        Grid()->setCurrentCell(2, 3);
        QVERIFY(Table->focusChild() != nullptr);
        QCOMPARE(Table->focusChild()->text(QAccessible::Name),
            QStringLiteral("Zeile 3, Spalte 4: 1, Vorgabe"));
    }

    // Under a dark theme the help's example is drawn as the grid is: light digits and lines on a
    // dark base.
    void helpExampleFollowsTheTheme()
    {
        const QPalette Light = QApplication::palette();
        const QPalette Dark = DarkPalette();
        QApplication::setPalette(Dark);
        QImage Picture;
        FServices->Dialogs.push_back([&Picture](QDialog& Dialog) {
            const auto* Text = Dialog.findChild<QTextBrowser*>(QStringLiteral("HelpText"));
            // The pixels are copied into Picture while the dialog exists, since the document goes
            // away with it.
            Picture = Text->document()
                          ->resource(QTextDocument::ImageResource,
                              QUrl(QStringLiteral("kavelo:beispiel-loesung")))
                          .value<QPixmap>()
                          .toImage();
            return false;
        });
        Trigger("rulesKavelo");
        // The light palette returns before the first check. A failed check leaves the slot at once
        // and would otherwise pass the dark palette on to the slots after it.
        QApplication::setPalette(Light);
        QVERIFY(!Picture.isNull());
        int Digits = 0, Dim = 0;
        for (int X = 0; X < Picture.width(); ++X)
            for (int Y = 0; Y < Picture.height(); ++Y) {
                const QColor Pixel = Picture.pixelColor(X, Y);
                // Counts the pixels in the exact text colour of the dark palette and, beside them,
                // the dark ones. More than half of the picture must be dark, which rules out a
                // light background.
                Digits += Pixel == Dark.color(QPalette::Text);
                Dim += Luminance(Pixel) < 0.1;
            }
        QVERIFY(Digits > Picture.width());
        QVERIFY(Dim > Picture.width() * Picture.height() / 2);
    }

    // A window narrower than it asks for (a small screen, a tiling desktop) keeps the clock and
    // the display mode whole in its status bar: the counts give way first.
    void statusBarKeepsTheClockAndTheDisplayMode()
    {
        Load(ThreeSolutions);
        const QStatusBar* Bar = Find<QStatusBar>("StatusBar1");
        const auto Whole = [Bar](const char* Name) {
            // A part is whole when it shows, is not squeezed below its minimum size hint and ends
            // inside the bar.
            const QWidget* Part = Bar->findChild<QWidget*>(QLatin1String(Name));
            return Part->isVisible() && Part->width() >= Part->minimumSizeHint().width()
                && Part->geometry().right() < Bar->width();
        };
        // Takes away the window's own lower limit, which would otherwise keep it from becoming 380
        // pixels wide.
        FForm->setMinimumSize(1, 1);
        FForm->resize(380, FForm->height());
        QTRY_COMPARE(Bar->width(), 380);
        QTRY_VERIFY(Whole("SolveClock"));
        QTRY_VERIFY(Whole("ComboBox1"));
        // With room again the score panel has to come back at its full width, so the narrow state
        // must not stick.
        FForm->resize(700, FForm->height());
        QTRY_VERIFY(Whole("StatusPanel2"));
        QVERIFY(Find<QLabel>("StatusPanel2")->width()
            >= Find<QLabel>("StatusPanel2")
                   ->fontMetrics()
                   .horizontalAdvance(QStringLiteral("Schierigkeit: 99999")));
    }

    // Tab leaves the grid, whose arrow keys move from cell to cell, for the display mode.
    void tabLeavesTheGrid()
    {
        Grid()->setFocus();
        // A table widget uses Tab to go to the next cell unless this is switched off. Here the key
        // must reach the focus chain, and a second one leads back to the grid.
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QComboBox>("ComboBox1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Grid());
    }

    void lookToggles_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("colour-blind") << "colourBlind";
        QTest::newRow("lines") << "highlightLines";
    }

    // Off at first, on when chosen, remembered; the grid paints what they say.
    void lookToggles()
    {
        QFETCH(QString, action);
        const auto Shown = [this, &action] {
            // Cell (5, 6) becomes current, but the view is taken from the first cell of the same
            // row. It is not the current one, so Lined can be true for it only through the
            // highlighted line.
            Grid()->setCurrentCell(6, 5);
            const TCellView View = Grid()->CellView(Grid()->model()->index(6, 0));
            return action == QStringLiteral("colourBlind") ? View.ColourBlind : View.Lined;
        };
        // Both lambdas look things up at each call and keep no pointers, so they still work after
        // Open has replaced the window.
        const auto Item = [this, &action] { return Find<QAction>(action.toLatin1().constData()); };
        QVERIFY(Item()->isCheckable());
        QVERIFY(!Item()->isChecked());
        QVERIFY(!Shown());
        Trigger(action.toLatin1().constData());
        QVERIFY(Item()->isChecked());
        QVERIFY(Shown());
        Open();
        QVERIFY(Item()->isChecked());
        QVERIFY(Shown());
        Trigger(action.toLatin1().constData());
        // A second trigger switches the look off again, and the grid has to follow without being
        // reloaded.
        QVERIFY(!Shown());
    }
};

QTEST_MAIN(TestKaveloForm)
#include "test_kaveloform.moc"
