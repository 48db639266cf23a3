// The window as the program starts it from its command line: `kavelo FILE` opens FILE.
#include "app/startup.h"
#include "fakeservices.h"
#include "fixtures.h"
#include "gui/gui.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Starts the main window from an argument list with faked services and checks the puzzle it then
// holds and the errors it reported. Start puts the program name in front, as on a real command
// line, so a test passes just the arguments after it. The tests share one FServices, whose Errors
// list carries over from one to the next.
class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    TFakeServices FServices;

    std::unique_ptr<TKaveloForm> Start(const QStringList& Arguments)
    {
        return StartMainWindow(QStringList { QStringLiteral("kavelo") } + Arguments, FServices);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path());
    }

    void aFileOnTheCommandLineIsOpened()
    {
        // Block size 2 differs from the 4 of the empty start puzzle, so the texts can match only
        // if the file was really loaded.
        const auto Saved = Grid(2, { "10..", "..1.", "0..1", ".0.." });
        const QString File = FDir.filePath(QStringLiteral("start.txt"));
        Saved->SaveToFile(File.toStdString());
        const auto Form = Start({ File });
        QCOMPARE(QString::fromStdString(Form->CurrentPuzzle()->ToText()),
            QString::fromStdString(Saved->ToText()));
        QVERIFY(FServices.Errors.isEmpty());
    }

    void withoutAFileTheWindowShowsTheEmptyPuzzle()
    {
        const auto Form = Start({});
        QCOMPARE(QString::fromStdString(Form->CurrentPuzzle()->ToText()),
            QString::fromStdString(TKavelo::Create(4)->ToText()));
    }

    void aFileThatCannotBeLoadedIsReportedAndTheWindowStarts()
    {
        const QString Missing = FDir.filePath(QStringLiteral("missing.txt"));
        // Emptied so that the count of 1 below covers this start alone.
        FServices.Errors.clear();
        const auto Form = Start({ Missing });
        QCOMPARE(FServices.Errors.size(), 1);
        QVERIFY2(FServices.Errors.first().contains(Missing), qPrintable(FServices.Errors.first()));
        QVERIFY(Form->isVisible());
        QCOMPARE(Form->CurrentPuzzle()->FBlockSize, 4);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
