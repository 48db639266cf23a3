// The desktop's own dialogs behind the services, answered as a user would, in German.
#include "createparams/createparams.h"
#include "gui/qtservices.h"

#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>

// Opens the real modal dialogs of TQtServices and checks what they showed and what the calls
// returned. Such a call blocks until its window ends, so a test first arms a timer with Answer and
// then makes the call; the timer fires inside the window's event loop and plays the user. The
// answer writes what it saw into locals of the test, and the checks follow once the call has
// returned. initTestCase has to run first: it redirects the settings and installs the German texts
// that the button checks compare with.
class TestQtServices : public QObject {
    Q_OBJECT

private:
    // A member, because Qt drops a translator's texts when the object is destroyed; it has to
    // outlive the tests that read German buttons.
    QTranslator FTranslator;
    QTemporaryDir FConfig; // the dialogs remember their folder here, not in the user's settings
    TQtServices FServices;

    // Answers the next modal window once it is up, from inside its event loop. User must end
    // it, so it records what it saw and leaves the checks to the test. The looks end with the
    // returned timer, so that one a test did not use never answers a later test's window.
    [[nodiscard]] static std::unique_ptr<QTimer> Answer(std::function<void(QWidget*)> User)
    {
        auto Poll = std::make_unique<QTimer>();
        // The timer is also the context object, so the connection dies with it. The lambda holds a
        // plain pointer because ownership goes to the caller.
        QObject::connect(
            Poll.get(), &QTimer::timeout, Poll.get(), [Poll = Poll.get(), User = std::move(User)] {
                if (QWidget* Modal = QApplication::activeModalWidget()) {
                    // Stopped before User runs, so one Answer serves one window, even if User lets
                    // events through again.
                    Poll->stop();
                    User(Modal);
                }
            });
        Poll->start(10);
        return Poll;
    }
    // Gives the texts in the order of the child objects, which need not be the order on screen;
    // compare sorted when there are several.
    static QStringList ButtonTexts(const QWidget* Window)
    {
        QStringList Texts;
        for (const QPushButton* Button : Window->findChildren<QPushButton*>())
            Texts << Button->text();
        return Texts;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Has to precede the first QSettings object, since a path set later does not move objects
        // that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FConfig.path());
        // A failure here makes Qt Test skip the test functions, instead of letting each fail on
        // English texts.
        QVERIFY(InstallGermanQtTranslations(FTranslator));
    }

    // The busy cursor of a running command gives way while the user reads the box.
    void messageBoxShowsTheText()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QString Text;
        QStringList Buttons;
        // Starts as the shape that must not be seen, so the check below fails if the answer never
        // ran.
        Qt::CursorShape Cursor = Qt::WaitCursor;
        const auto Answering = Answer([&](QWidget* Modal) {
            Buttons = ButtonTexts(Modal);
            Cursor = QGuiApplication::overrideCursor()->shape();
            if (auto* Box = qobject_cast<QMessageBox*>(Modal))
                Text = Box->text();
            Modal->close();
        });
        FServices.ShowMessage(nullptr, QStringLiteral("Das Rätsel ist unlösbar"));
        QCOMPARE(Text, QStringLiteral("Das Rätsel ist unlösbar"));
        QCOMPARE(Buttons, QStringList { QStringLiteral("OK") });
        QCOMPARE(Cursor, Qt::ArrowCursor);
        // The box must put back the wait cursor as well, as the command is still running when the
        // box closes.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Takes off the cursor pushed at the top of this test, so later tests start without one.
        QGuiApplication::restoreOverrideCursor();
    }

    void queryText_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Abbrechen") << false;
    }

    void queryText()
    {
        QFETCH(bool, confirm);
        QString Caption, Prompt, Start;
        QStringList Buttons;
        QLineEdit::EchoMode Echo = QLineEdit::NoEcho;
        const auto Answering = Answer([&](QWidget* Modal) {
            Caption = Modal->windowTitle();
            Buttons = ButtonTexts(Modal);
            auto* Query = qobject_cast<QInputDialog*>(Modal);
            // An unexpected window is closed, since leaving it open would block the call for good;
            // the untouched locals then fail the checks.
            if (Query == nullptr) {
                Modal->close();
                return;
            }
            Prompt = Query->labelText();
            Start = Query->textValue();
            Echo = Query->textEchoMode();
            // Typed in both rows, so "Abbrechen" also shows that text already entered is not
            // returned after a cancel.
            Query->setTextValue(QStringLiteral("Hallo"));
            confirm ? Query->accept() : Query->reject();
        });
        const std::optional<QString> Typed
            = FServices.QueryText(nullptr, QStringLiteral("Kaveloverschlüsselung"),
                QStringLiteral("Bitte geben Sie den zu versteckenden Text ein:"));
        QCOMPARE(Caption, QStringLiteral("Kaveloverschlüsselung"));
        QCOMPARE(Prompt, QStringLiteral("Bitte geben Sie den zu versteckenden Text ein:"));
        QCOMPARE(Start, QString());
        QCOMPARE(Echo, QLineEdit::Normal);
        QVERIFY(Buttons.contains(QStringLiteral("Abbrechen")));
        QCOMPARE(Typed.has_value(), confirm);
        if (confirm)
            QCOMPARE(*Typed, QStringLiteral("Hallo"));
    }

    void fileDialogs_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("offered"); // the suffix asked for
        QTest::newRow("open a missing file") << false << false << QString();
        QTest::newRow("save over a file") << true << true << QString();
        QTest::newRow("save a game") << true << false << "kavelo-spiel";
        QTest::newRow("open a game") << false << true << "kavelo-spiel";
    }

    // Neither dialog filters, adds an extension, insists on an existing file or asks before
    // overwriting one; only a dialog for games offers their files and names them so.
    void fileDialogs()
    {
        QFETCH(bool, save);
        QFETCH(bool, exists);
        QFETCH(QString, offered);
        QTemporaryDir Dir;
        // Has no extension, so one added by the dialog would show in the returned path; the umlaut
        // must survive too.
        const QString Chosen = Dir.filePath(QStringLiteral("rätsel"));
        if (exists) {
            QFile File(Chosen);
            QVERIFY(File.open(QIODevice::WriteOnly));
        }
        QString Title;
        // A value that no row expects, so a suffix that was never read cannot pass for an empty
        // one.
        QString Suffix = QStringLiteral("unread");
        QFileDialog::FileMode Mode = QFileDialog::Directory;
        bool AsksBeforeOverwriting = true;
        QStringList Filters;
        bool TookTheName = false;
        const auto Answering = Answer([&](QWidget* Modal) {
            Title = Modal->windowTitle();
            auto* Dialog = qobject_cast<QFileDialog*>(Modal);
            // The object name Qt's own file dialog gives its input line; without that child the
            // window is closed and the checks fail.
            auto* Name = Modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (Dialog == nullptr || Name == nullptr) {
                Modal->close();
                return;
            }
            Mode = Dialog->fileMode();
            AsksBeforeOverwriting = !Dialog->testOption(QFileDialog::DontConfirmOverwrite);
            Suffix = Dialog->defaultSuffix();
            Filters = Dialog->nameFilters();
            // Typed, as a user would; the dialog's own listing fills in later.
            Name->setText(Chosen);
            // accept() is virtual, so going through the base still runs QFileDialog's own handling
            // of the name.
            static_cast<QDialog*>(Dialog)->accept(); // QFileDialog hides its own accept()
            // A dialog that refuses the name stays open. That is noted here, and the rejection
            // below then ends the blocking call.
            TookTheName = !Dialog->isVisible();
            if (!TookTheName)
                Dialog->reject();
        });
        const std::optional<QString> Path = save
            ? FServices.SaveFileName(nullptr, QStringLiteral("Datei sichern als"), offered)
            : FServices.OpenFileName(nullptr, QStringLiteral("Vorhandene Datei öffnen"), offered);
        QCOMPARE(Title,
            save ? QStringLiteral("Datei sichern als") : QStringLiteral("Vorhandene Datei öffnen"));
        QCOMPARE(Mode, QFileDialog::AnyFile);
        QVERIFY(!AsksBeforeOverwriting);
        QCOMPARE(Suffix, save ? offered : QString());
        // With no suffix asked for, Qt may still list one general entry, so up to one filter is
        // accepted.
        if (offered.isEmpty())
            QVERIFY(Filters.size() <= 1);
        else
            QCOMPARE(Filters, QStringList { "Kavelo-Spielstände (*." + offered + ")" });
        QVERIFY(TookTheName);
        QVERIFY(Path.has_value());
        // Saving "rätsel" with the suffix "kavelo-spiel" gives "rätsel.kavelo-spiel"; opening it,
        // or saving without a suffix, gives "rätsel" unchanged.
        QCOMPARE(*Path, save && !offered.isEmpty() ? Chosen + "." + offered : Chosen);
    }

    void runModal_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "Button1" << true;
        QTest::newRow("Abbrechen") << "Button2" << false;
    }

    void runModal()
    {
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        TCreateParamsDialog Dialog;
        QWidget* Shown = nullptr;
        const auto Answering = Answer([&](QWidget* Modal) {
            Shown = Modal;
            if (auto* Button = Modal->findChild<QPushButton*>(button))
                QTest::mouseClick(Button, Qt::LeftButton);
            // After a click that ended the dialog this finds it hidden and leaves its result
            // alone; if the button was not found, it ends the loop as a rejection.
            Modal->close();
        });
        QCOMPARE(FServices.RunModal(Dialog), accepted);
        // The very object passed in must be the one shown, and it is still alive afterwards
        // because the test owns it.
        QVERIFY(Shown == &Dialog);
        QVERIFY(Dialog.isHidden());
    }

    void clipboardTakesTheText()
    {
        FServices.SetClipboardText(QStringLiteral("|--|--|\r\n"));
        // Read from Qt's clipboard directly, so the setter is checked apart from the getter; the
        // "\r\n" must come through unaltered.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("|--|--|\r\n"));
        QCOMPARE(FServices.ClipboardText(), QStringLiteral("|--|--|\r\n"));
    }

    void askToSave_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TSaveChoice>("choice");
        QTest::newRow("Speichern") << "Speichern" << TSaveChoice::Save;
        QTest::newRow("Verwerfen") << "Verwerfen" << TSaveChoice::Discard;
        QTest::newRow("Abbrechen") << "Abbrechen" << TSaveChoice::Cancel;
        QTest::newRow("closed") << "" << TSaveChoice::Cancel;
    }

    // Qt's own German buttons; Escape or closing keeps the changes.
    void askToSave()
    {
        QFETCH(QString, button);
        QFETCH(TSaveChoice, choice);
        QStringList Buttons;
        QString Text;
        QString Default;
        const auto Answering = Answer([&](QWidget* Modal) {
            Buttons = ButtonTexts(Modal);
            if (auto* Box = qobject_cast<QMessageBox*>(Modal)) {
                Text = Box->text();
                Default = Box->defaultButton()->text();
            }
            for (QPushButton* Button : Modal->findChildren<QPushButton*>())
                if (Button->text() == button) {
                    Button->click();
                    // Leaves before close(), which is meant for rows where no button has the
                    // wanted text.
                    return;
                }
            Modal->close();
        });
        QVERIFY(FServices.AskToSave(nullptr, QStringLiteral("Änderungen speichern?")) == choice);
        QCOMPARE(Text, QStringLiteral("Änderungen speichern?"));
        // The order of the buttons depends on the platform's style, so the texts are sorted before
        // comparing.
        Buttons.sort();
        QCOMPARE(Buttons, (QStringList { "Abbrechen", "Speichern", "Verwerfen" }));
        QCOMPARE(Default, QStringLiteral("Speichern"));
    }

    // Both dialogs start where the last file was chosen, also in the next run.
    void fileDialogsStartInTheLastFolder()
    {
        QTemporaryDir Dir;
        // A folder below Dir, so that starting in Dir itself would not pass. The chosen file is
        // never created.
        QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
        const QString Chosen = Dir.filePath(QStringLiteral("sub/rätsel"));
        const auto Choosing = Answer([&Chosen](QWidget* Modal) {
            if (auto* Edit = Modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                Edit->setText(Chosen);
            static_cast<QDialog*>(Modal)->accept();
        });
        QCOMPARE(FServices.OpenFileName(nullptr, QStringLiteral("Vorhandene Datei öffnen")),
            std::optional<QString>(Chosen));
        QString Started;
        // The first timer is still in scope but stopped with its first window, so this answer
        // alone meets the second dialog.
        const auto Answering = Answer([&Started](QWidget* Modal) {
            if (auto* Dialog = qobject_cast<QFileDialog*>(Modal))
                Started = Dialog->directory().absolutePath();
            static_cast<QDialog*>(Modal)->reject();
        });
        // A second object shares no members with FServices, so the folder has to reach it from
        // outside the first one.
        TQtServices NextRun;
        QCOMPARE(NextRun.SaveFileName(nullptr, QStringLiteral("Datei sichern als")), std::nullopt);
        // For a choice of "sub/rätsel" in Dir the dialog must start in "sub"; opening set the
        // folder and saving picks it up.
        QCOMPARE(Started, QFileInfo(Chosen).absolutePath());
    }
};

// Creates a full QApplication, which the widget dialogs need; a guiless main would not do.
QTEST_MAIN(TestQtServices)
#include "test_qtservices.moc"
