// Renders the main window with a generated 16 x 16 puzzle and its "Spielhilfen" menu open into a
// PNG, for the README:
//   render_screenshot docs/screenshot.png
// With --hint, just after "Tipp", with the rule breaks and the remaining counts shown:
//   render_screenshot --hint docs/hint.png
// With --dark, under a dark desktop theme, after three hints, the chosen cell's row, column and
// block tinted:
//   render_screenshot --dark docs/screenshot-dark.png
#include "files/files.h"
#include "gui/gui.h"
#include "gui/qtservices.h"
#include "palettes.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const QByteArray Kind = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    const bool Hint = Kind == "--hint", Dark = Kind == "--dark";
    if (argc != 2 && !Hint && !Dark) {
        qCritical("usage: render_screenshot [--hint | --dark] FILE.png");
        return 2;
    }
    if (Dark)
        QApplication::setPalette(DarkPalette());
    QTranslator QtTranslations;
    InstallGermanQtTranslations(QtTranslations);

    // A fixed seed keeps the picture the same from run to run; nothing the window remembers
    // goes into the user's settings.
    QTemporaryDir Dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    auto Puzzle = TKavelo::Create(4);
    Puzzle->Generate(dNormal, {},
        TGenerateSettings {
            SnapshotWriter({ Dir.filePath(QStringLiteral("snapshot.txt")).toStdString() }), 2024 });
    const QString File = Dir.filePath(QStringLiteral("puzzle.txt"));
    Puzzle->SaveToFile(File.toStdString());

    TQtServices Services;
    TKaveloForm KaveloForm(Services);
    if (Hint || Dark)
        KaveloForm.resize(720, 640);
    KaveloForm.show();
    KaveloForm.RunCommand([&] { KaveloForm.LoadPuzzle(File); });
    const auto Trigger = [&KaveloForm](const char* Name) {
        KaveloForm.findChild<QAction*>(QLatin1String(Name))->trigger();
    };
    if (Hint)
        for (const char* Name : { "showRemaining", "hintStep" })
            Trigger(Name);
    if (Dark)
        for (const char* Name : { "highlightLines", "hintStep", "hintStep", "hintStep" })
            Trigger(Name);
    // The menu is a window of its own: it is drawn into the picture where it opens.
    auto* Aids = KaveloForm.findChild<QMenu*>(QStringLiteral("MenuAids"));
    const QMenuBar* Bar = KaveloForm.menuBar();
    const QPoint MenuAt
        = Bar->mapTo(&KaveloForm, Bar->actionGeometry(Aids->menuAction()).bottomLeft());
    const bool Menu = !Hint && !Dark;
    if (Menu)
        Aids->popup(KaveloForm.mapToGlobal(MenuAt));
    // The window grows to what its status bar needs only after a few rounds of layout.
    QEventLoop Settle;
    QTimer::singleShot(200, &Settle, &QEventLoop::quit);
    Settle.exec();
    QPixmap Picture = KaveloForm.grab();
    if (Menu) {
        const QPixmap Items = Aids->grab();
        QPainter Painter(&Picture);
        Painter.drawPixmap(
            std::min(MenuAt.x(), Picture.width() - Items.width()), MenuAt.y(), Items);
    }
    return Picture.save(QString::fromLocal8Bit(argv[argc - 1])) ? 0 : 1;
}
