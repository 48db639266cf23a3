/*
 * Parses the arguments, then builds and shows the window, and only after that loads the first file
 * named, through the form's own command path.
 */
#include "app/startup.h"
#include "gui/gui.h"

#include <QCommandLineParser>

std::unique_ptr<TKaveloForm> StartMainWindow(const QStringList& Arguments, TGuiServices& Services)
{
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral("Kavelo-Rätsel erzeugen, lösen und laden"));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(QStringLiteral("datei"),
        QStringLiteral("Rätseldatei, die beim Start geladen wird"), QStringLiteral("[datei]"));
    Parser.process(Arguments);

    auto KaveloForm = std::make_unique<TKaveloForm>(Services);
    KaveloForm->show();
    if (const QStringList Files = Parser.positionalArguments(); !Files.isEmpty()) {
        TKaveloForm& Form = *KaveloForm;
        // The function holds Files by reference, and Files dies with this block, so RunCommand has
        // to finish the call before it returns.
        Form.RunCommand([&Form, &Files] { Form.LoadPuzzle(Files.first()); });
    }
    return KaveloForm;
}
