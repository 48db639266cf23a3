// Renders the main window with a generated 16 x 16 puzzle into a PNG, for the README:
//   render_screenshot docs/screenshot.png
#include "gui/gui.h"
#include "gui/qtservices.h"

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    if (argc != 2) {
        qCritical("usage: render_screenshot FILE.png");
        return 2;
    }
    QTranslator QtTranslations;
    InstallGermanQtTranslations(QtTranslations);

    // A fixed seed keeps the picture the same from run to run; nothing the window remembers
    // goes into the user's settings.
    QTemporaryDir Dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    auto Puzzle = TKavelo::Create(4);
    Puzzle->Generate(dNormal, {},
        TGenerateSettings { Dir.filePath(QStringLiteral("snapshot.txt")).toStdString(), 2024 });
    const QString File = Dir.filePath(QStringLiteral("puzzle.txt"));
    Puzzle->SaveToFile(File.toStdString());

    TQtServices Services;
    TKaveloForm KaveloForm(Services);
    KaveloForm.show();
    KaveloForm.RunCommand([&] { KaveloForm.LoadPuzzle(File); });
    // The window grows to what its status bar needs only after a few rounds of layout.
    QEventLoop Settle;
    QTimer::singleShot(200, &Settle, &QEventLoop::quit);
    Settle.exec();
    return KaveloForm.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
