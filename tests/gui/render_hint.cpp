// Renders the main window just after "Tipp" on a generated 16 x 16 puzzle, with the rule
// breaks and the remaining counts shown, for the README:
//   render_hint docs/hint.png
#include "gui/gui.h"
#include "gui/qtservices.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    if (argc != 2) {
        qCritical("usage: render_hint FILE.png");
        return 2;
    }
    QTranslator QtTranslations;
    InstallGermanQtTranslations(QtTranslations);

    // A fixed seed keeps the picture the same from run to run.
    QTemporaryDir Dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path()); // nothing kept
    auto Puzzle = TKavelo::Create(4);
    Puzzle->Generate(dNormal, {},
        TGenerateSettings { Dir.filePath(QStringLiteral("snapshot.txt")).toStdString(), 2024 });
    const QString File = Dir.filePath(QStringLiteral("puzzle.txt"));
    Puzzle->SaveToFile(File.toStdString());

    TQtServices Services;
    TKaveloForm KaveloForm(Services);
    KaveloForm.resize(720, 640);
    KaveloForm.show();
    KaveloForm.RunCommand([&] { KaveloForm.LoadPuzzle(File); });
    for (const char* Name : { "showRemaining", "hintStep" })
        KaveloForm.findChild<QAction*>(QLatin1String(Name))->trigger();
    QApplication::processEvents();
    return KaveloForm.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
