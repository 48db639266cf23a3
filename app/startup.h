// The program's start, apart from main so that tests can start the window as main does.
#pragma once

#include <QStringList>
#include <memory>

class TGuiServices;
class TKaveloForm;

// Reads the command line (argv[0] first; --help and --version print and end the program), shows
// the main window and opens the puzzle file named there, as "laden..." would; a file that cannot
// be loaded is reported through Services and the window starts without it.
std::unique_ptr<TKaveloForm> StartMainWindow(const QStringList& Arguments, TGuiServices& Services);
