// The window's puzzles without a window: the list, the shown entry, the undo steps and the
// signals that tell what they changed.
#include "fixtures.h"
#include "gui/puzzlesession.h"
#include "puzzledump.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

TPuzzleSession::TEntries Solutions(int Count)
{
    TPuzzleSession::TEntries Entries;
    for (int i = 0; i < Count; ++i) {
        auto Puzzle = Grid(2, { "01..", "....", "....", "...." });
        Puzzle->SetCell(2, i, tri1, smBacktracking1);
        Entries.push_back({ QStringLiteral("%1. Lösung").arg(i + 1), std::move(Puzzle) });
    }
    return Entries;
}

}

class TestPuzzleSession : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TPuzzleSession> FSession;
    std::unique_ptr<QSignalSpy> FListChanged;
    std::unique_ptr<QSignalSpy> FShownChanged;

    QStringList Names() const
    {
        QStringList Names;
        for (int32_t i = 0; i < FSession->EntryCount(); ++i)
            Names << FSession->EntryName(i);
        return Names;
    }
    // How often each signal came since the last call.
    QList<int> Signals()
    {
        const QList<int> Counts { int(FListChanged->count()), int(FShownChanged->count()) };
        FListChanged->clear();
        FShownChanged->clear();
        return Counts;
    }

private slots:
    void init()
    {
        FSession = std::make_unique<TPuzzleSession>(Grid(2, { "0...", "....", "....", "...1" }));
        FListChanged = std::make_unique<QSignalSpy>(FSession.get(), &TPuzzleSession::ListChanged);
        FShownChanged = std::make_unique<QSignalSpy>(FSession.get(), &TPuzzleSession::ShownChanged);
    }

    void startsWithTheFirstPuzzleAlone()
    {
        QCOMPARE(Names(), QStringList { QStringLiteral("Kavelo") });
        QCOMPARE(FSession->CurrentIndex(), 0);
        QCOMPARE(Rows(*FSession->CurrentPuzzle()),
            (std::vector<std::string> { "0...", "....", "....", "...1" }));
        QVERIFY(!FSession->Modified());
        QVERIFY(!FSession->Undo());
        QVERIFY(!FSession->Redo());
        QCOMPARE(Signals(), (QList<int> { 0, 0 }));
    }

    // Undo gives the list back with the very puzzles it held and the entry shown then; redo
    // the new list with the entry shown when it was undone.
    void replacingTheListIsOneStep()
    {
        const TKavelo* First = FSession->CurrentPuzzle();
        FSession->ReplaceEntries(QStringLiteral("alle Lösungen"), Solutions(3));
        QCOMPARE(Names(), (QStringList { "1. Lösung", "2. Lösung", "3. Lösung" }));
        QCOMPARE(FSession->CurrentIndex(), 0);
        QCOMPARE(FSession->CurrentPuzzle()->GetCell(2, 0), tri1);
        QCOMPARE(Signals(), (QList<int> { 1, 1 }));
        QVERIFY(FSession->Modified());
        QCOMPARE(FSession->UndoStack()->undoText(), QStringLiteral("alle Lösungen"));

        FSession->Show(2);
        QCOMPARE(Signals(), (QList<int> { 0, 1 }));
        FSession->Show(2);
        QCOMPARE(Signals(), (QList<int> { 0, 0 }));
        const TKavelo* Third = FSession->CurrentPuzzle();

        QVERIFY(FSession->Undo());
        QCOMPARE(Names(), QStringList { QStringLiteral("Kavelo") });
        QVERIFY(FSession->CurrentPuzzle() == First);
        QCOMPARE(Signals(), (QList<int> { 1, 1 }));
        QVERIFY(!FSession->Modified());

        QVERIFY(FSession->Redo());
        QCOMPARE(Names().size(), 3);
        QCOMPARE(FSession->CurrentIndex(), 2);
        QVERIFY(FSession->CurrentPuzzle() == Third);
        QCOMPARE(Signals(), (QList<int> { 1, 1 }));
    }

    // A list equal to the one held, names and puzzles, makes no step; the first entry is shown.
    void theSameListIsNoStep()
    {
        FSession->ReplaceEntries(QStringLiteral("mehrere laden"), Solutions(2));
        FSession->Show(1);
        const TKavelo* Kept = &FSession->EntryPuzzle(0);
        Signals();
        FSession->ReplaceEntries(QStringLiteral("mehrere laden"), Solutions(2));
        QCOMPARE(FSession->CurrentIndex(), 0);
        QVERIFY(&FSession->EntryPuzzle(0) == Kept);
        QCOMPARE(Signals(), (QList<int> { 0, 1 }));
        QCOMPARE(FSession->UndoStack()->count(), 1);
        FSession->ResetList();
        FSession->ResetList(); // alone already: nothing more
        QCOMPARE(FSession->UndoStack()->count(), 2);
    }

    // The shown puzzle alone as "Kavelo", a copy of it; undo brings the others back.
    void resetKeepsTheShownPuzzleAlone()
    {
        FSession->ReplaceEntries(QStringLiteral("Einzelschritte zeigen"), Solutions(3));
        FSession->Show(1);
        const QString Shown = Dump(*FSession->CurrentPuzzle());
        FSession->ResetList();
        QCOMPARE(Names(), QStringList { QStringLiteral("Kavelo") });
        QCOMPARE(Dump(*FSession->CurrentPuzzle()), Shown);
        QVERIFY(FSession->Undo());
        QCOMPARE(Names().size(), 3);
        QCOMPARE(FSession->CurrentIndex(), 1);
    }

    // An edit of the shown puzzle in place is a step only when it set a cell; undo gives back
    // values, methods, steps and the step counter, in the entry that was edited, and shows it.
    void editsInPlace()
    {
        FSession->ReplaceEntries(QStringLiteral("alle Lösungen"), Solutions(2));
        FSession->Show(1);
        const QString Before = Dump(*FSession->CurrentPuzzle());
        const int Steps = FSession->UndoStack()->count();
        QVERIFY(!FSession->EditShown(QStringLiteral("Eingabe"), [](TKavelo&) {}));
        QCOMPARE(FSession->UndoStack()->count(), Steps);

        QVERIFY(FSession->EditShown(QStringLiteral("Eingabe"), [](TKavelo& Puzzle) {
            Puzzle.SetUserCell(0, 3, tri0);
            Puzzle.SetUserCell(1, 3, tri1);
        }));
        const QString After = Dump(*FSession->CurrentPuzzle());
        QCOMPARE(FSession->UndoStack()->count(), Steps + 1);
        FSession->Show(0);
        Signals();

        QVERIFY(FSession->Undo());
        QCOMPARE(FSession->CurrentIndex(), 1);
        QCOMPARE(Dump(*FSession->CurrentPuzzle()), Before);
        QCOMPARE(Signals(), (QList<int> { 0, 1 }));
        QVERIFY(FSession->Redo());
        QCOMPARE(Dump(*FSession->CurrentPuzzle()), After);
        QCOMPARE(Dump(FSession->EntryPuzzle(0)), Dump(*Solutions(1)[0].Puzzle));
    }

    // A changed copy takes the shown puzzle's place; undo swaps the very object back.
    void changingTheShownPuzzle()
    {
        TKavelo* Before = FSession->CurrentPuzzle();
        std::unique_ptr<TKavelo> Changed = Before->Clone();
        Changed->SetCell(1, 0, tri1, smLogicTrivial);
        FSession->ChangeShown(QStringLiteral("Tipp"), std::move(Changed));
        QCOMPARE(FSession->CurrentPuzzle()->GetCell(1, 0), tri1);
        QCOMPARE(Signals(), (QList<int> { 0, 1 }));
        QVERIFY(FSession->Undo());
        QVERIFY(FSession->CurrentPuzzle() == Before);
        QCOMPARE(Before->GetCell(1, 0), triUnset);
        QCOMPARE(Signals(), (QList<int> { 0, 1 }));
    }

    // Saved is a point in the steps: going back from it, or forth again, is a change.
    void modifiedFollowsTheSavedStep()
    {
        FSession->ListAlone(QStringLiteral("laden"), Grid(2, { "1..." }));
        FSession->MarkSaved();
        QVERIFY(!FSession->Modified());
        FSession->ResetList(); // the same list: still saved
        QVERIFY(!FSession->Modified());
        FSession->EditShown(
            QStringLiteral("Eingabe"), [](TKavelo& Puzzle) { Puzzle.SetUserCell(3, 3, tri1); });
        QVERIFY(FSession->Modified());
        FSession->Undo();
        QVERIFY(!FSession->Modified());
        FSession->Undo();
        QVERIFY(FSession->Modified());
        FSession->Redo();
        QVERIFY(!FSession->Modified());
    }
};

QTEST_GUILESS_MAIN(TestPuzzleSession)
#include "test_puzzlesession.moc"
