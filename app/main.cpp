// kavelo: the desktop program. Starts the main window, optionally on a puzzle file.
#include "app/startup.h"
#include "gui/gui.h"
#include "gui/qtservices.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>
#include <csignal>

int main(int argc, char* argv[])
{
    // A file size limit makes a save fail with its reason instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavelo"));
    QApplication::setOrganizationName(QStringLiteral("Kavelo")); // where the settings live
    QApplication::setApplicationDisplayName(QStringLiteral("Kavelo"));
    QApplication::setApplicationVersion(QStringLiteral(KAVELO_VERSION));
    // The desktop entry and the installed icon: Wayland finds the window's icon by the entry.
    QApplication::setDesktopFileName(QStringLiteral(KAVELO_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KAVELO_APP_ID)));

    // The interface is German on every system, Qt's own buttons and dialogs included.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator QtTranslations;
    InstallGermanQtTranslations(QtTranslations);

    // Seeded once, so that "minimieren" differs from run to run; "erzeugen..." seeds itself.
    RandomSeed(MillisecondTicks());

    TQtServices Services;
    const std::unique_ptr<TKaveloForm> KaveloForm
        = StartMainWindow(QApplication::arguments(), Services);
    return QApplication::exec();
}
