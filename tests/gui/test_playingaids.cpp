// The playing aids without a window: marks that follow the shown puzzle, the finish of a game,
// and the toggles kept in the settings.
#include "fixtures.h"
#include "gui/playingaids.h"
#include "gui/puzzlesession.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestPlayingAids : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    std::unique_ptr<TPuzzleSession> FSession;
    std::unique_ptr<TPlayingAids> FAids;
    int64_t FNow = 0;

    void Play(int32_t X, int32_t Y, trilean Value)
    {
        FSession->EditShown(QStringLiteral("Eingabe"),
            [X, Y, Value](TKavelo& Puzzle) { Puzzle.SetUserCell(X, Y, Value); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
    }

    void init()
    {
        // Block size 2, one cell short of 0101 / 0110 / 1001 / 1010.
        FSession = std::make_unique<TPuzzleSession>(Grid(2, { ".101", "0110", "1001", "1010" }));
        FAids = std::make_unique<TPlayingAids>(*FSession);
        FAids->SetClockSource([this] { return FNow; });
        FNow = 0;
    }

    void cleanup()
    {
        FAids.reset();
        FSession.reset();
    }

    // A mark stays until its cell changes, and goes with the puzzle it was made on.
    void marksFollowTheShownPuzzle()
    {
        QSignalSpy Look(FAids.get(), &TPlayingAids::LookChanged);
        FAids->MarkWrong({ { 1, 0 }, { 2, 0 } });
        QCOMPARE(Look.count(), 1);
        QVERIFY(FAids->WithMarks(TCellLook(), 1, 0).Wrong);
        QVERIFY(!FAids->WithMarks(TCellLook(), 0, 0).Wrong);
        Play(1, 0, tri0);
        FAids->ForgetChangedMarks();
        QCOMPARE(FAids->CheckMarks(), (std::vector<TGridCell> { { 2, 0 } }));

        TPuzzleSession::TEntries Two;
        for (const char* Name : { "1", "2" })
            Two.push_back({ QString::fromLatin1(Name), FSession->CurrentPuzzle()->Clone() });
        FSession->ReplaceEntries(QStringLiteral("alle Lösungen"), std::move(Two));
        QVERIFY(FAids->CheckMarks().empty());
        FAids->MarkWrong({ { 2, 0 } });
        FSession->Show(1);
        QVERIFY(FAids->CheckMarks().empty());
    }

    // The player's last cell ends the game once: the clock stops, the time is said and the
    // finish runs; a full grid that breaks the rules ends nothing.
    void theFinishComesOnce()
    {
        FAids->StartGame(std::nullopt);
        QSignalSpy Said(FAids.get(), &TPlayingAids::Said);
        FNow = 5000;
        Play(0, 0, tri1);
        FAids->NoticeSolved();
        QVERIFY(Said.isEmpty());
        QVERIFY(!FAids->WithMarks(TCellLook(), 0, 0).Finished);

        Play(0, 0, tri0);
        FAids->NoticeSolved();
        QCOMPARE(Said.count(), 1);
        QCOMPARE(Said.front().front().toString(), QStringLiteral("Gelöst in 0:05"));
        QVERIFY(FAids->WithMarks(TCellLook(), 0, 0).Finished);
        FNow = 9000;
        QCOMPARE(FAids->ClockText(), QStringLiteral("Gelöst in 0:05"));
        FAids->NoticeSolved();
        QCOMPARE(Said.count(), 1);
    }

    // Unset, each toggle has its default; set, it comes back in the next run.
    void togglesAreRemembered()
    {
        QSettings Settings;
        Settings.clear();
        FAids->RestoreSettings(Settings);
        for (const auto& [Toggle, Default] :
            { std::pair { atRuleBreaks, true }, { atRemaining, false }, { atProtectGivens, false },
                { atClickPlay, false }, { atAdvance, false } })
            QCOMPARE(FAids->On(Toggle), Default);
        FAids->Set(atRuleBreaks, false);
        FAids->Set(atAdvance, true);
        FAids->SaveSettings(Settings);
        TPlayingAids Next(*FSession);
        Next.RestoreSettings(Settings);
        QVERIFY(!Next.On(atRuleBreaks));
        QVERIFY(Next.On(atAdvance));
        QVERIFY(!Next.On(atClickPlay));
    }
};

QTEST_MAIN(TestPlayingAids)
#include "test_playingaids.moc"
