// Every menu of the main window, in menu order: one line per item, with its caption, keys,
// object name and handler. "Verwaltung" and "Algorithmen" come first, as they always have.
#include "gui/gui.h"
#include "ui_gui.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

namespace {

QMenu* AddMenu(QMenuBar* Bar, const char* Name, const char* Title)
{
    QMenu* Menu = Bar->addMenu(QString::fromUtf8(Title));
    Menu->setObjectName(QLatin1String(Name));
    return Menu;
}

QList<QKeySequence> Keys(std::initializer_list<const char*> Texts)
{
    QList<QKeySequence> Sequences;
    for (const char* Text : Texts)
        Sequences << QKeySequence(QLatin1String(Text));
    return Sequences;
}

}

QAction* TKaveloForm::AddItem(QMenu* Menu, const char* Name, const char* Caption,
    const QList<QKeySequence>& Shortcuts, THandler Handler)
{
    QAction* Item = Menu->addAction(QString::fromUtf8(Caption));
    Item->setObjectName(QLatin1String(Name));
    Item->setShortcuts(Shortcuts);
    // Every command ends the marks of the last check and the aids' last message; the message's
    // line stays, so that the grid keeps its size.
    connect(Item, &QAction::triggered, this, [this, Handler] {
        RunCommand([this, Handler] {
            FCheckMarks.clear();
            FAidMessage->clear();
            (this->*Handler)();
        });
    });
    return Item;
}

void TKaveloForm::BuildMenus()
{
    QMenuBar* Bar = FForm->MainMenu1;
    using F = TKaveloForm;

    QMenu* Menu = AddMenu(Bar, "MenuItem1", "Verwaltung");
    AddItem(Menu, "createKavelo", "erzeugen...", Keys({ "Ctrl+N" }), &F::createKaveloClick);
    AddItem(Menu, "MenuItem4", "Verschlüsselung erzeugen...", {}, &F::MenuItem4Click);
    AddItem(Menu, "loadkavelo", "laden...", Keys({ "Ctrl+O" }), &F::loadkaveloClick);
    QAction* Save
        = AddItem(Menu, "saveKavelo", "speichern...", Keys({ "Ctrl+S" }), &F::saveKaveloClick);
    AddItem(Menu, "saveAll", "alle speichern...", Keys({ "Ctrl+Alt+S" }), &F::saveAllClick);
    AddItem(Menu, "MenuItem3", "kopieren", Keys({ "Ctrl+C" }), &F::MenuItem3Click);
    Menu->addSeparator();
    AddItem(Menu, "printKavelo", "drucken...", Keys({ "Ctrl+P" }), &F::printClick);
    AddItem(Menu, "exportKavelo", "exportieren...", Keys({ "Ctrl+E" }), &F::exportClick);
    AddItem(Menu, "exportAll", "alle exportieren...", Keys({ "Ctrl+Shift+E" }), &F::exportAllClick);
    AddItem(
        Menu, "loadSeveral", "mehrere laden...", Keys({ "Ctrl+Shift+O" }), &F::loadSeveralClick);
    FRecentMenu = Menu->addMenu(QStringLiteral("Zuletzt geöffnet"));
    FRecentMenu->setObjectName(QStringLiteral("recentFiles"));
    Menu->addSeparator();
    AddItem(Menu, "quitKavelo", "Beenden", Keys({ "Ctrl+Q" }), &F::quitClick);

    Menu = AddMenu(Bar, "MenuItem2", "Algorithmen");
    AddItem(Menu, "singleSolve", "eine Lösung", {}, &F::singleSolveClick);
    AddItem(Menu, "allSolve", "alle Lösungen", Keys({ "Ctrl+L" }), &F::allSolveClick);
    AddItem(Menu, "logicSolve", "eine logische Teillösung", {}, &F::logicSolveClick);
    AddItem(Menu, "minizeKavelo", "minimieren", Keys({ "Ctrl+M" }), &F::minizeKaveloClick);
    // One key can run one action only: Ctrl+S belongs to "speichern...", and the replay merely
    // shows it, as text after the tab, which the menu draws in its shortcut column.
    QAction* Steps = AddItem(Menu, "showSteps", "Einzelschritte zeigen", {}, &F::showStepsClick);
    Steps->setText(
        Steps->text() + QLatin1Char('\t') + Save->shortcut().toString(QKeySequence::NativeText));
    AddItem(Menu, "MenuItem5", "versteckten Text anzeigen", {}, &F::MenuItem5Click);

    Menu = AddMenu(Bar, "MenuEdit", "Bearbeiten");
    QAction* Undo = AddItem(Menu, "undoStep", "Rückgängig", Keys({ "Ctrl+Z" }), &F::undoClick);
    QAction* Redo = AddItem(
        Menu, "redoStep", "Wiederholen", Keys({ "Ctrl+Shift+Z", "Ctrl+Y" }), &F::redoClick);
    AddItem(Menu, "pasteKavelo", "Einfügen", Keys({ "Ctrl+V" }), &F::pasteClick);
    QAction* Clear = AddItem(
        Menu, "clearCells", "Feld leeren", Keys({ "Delete", "Backspace" }), &F::clearCellsClick);
    AddItem(Menu, "entriesAsGivens", "Eingaben als Vorgaben", Keys({ "Ctrl+G" }),
        &F::entriesAsGivensClick);

    Menu = AddMenu(Bar, "MenuView", "Ansicht");
    AddItem(Menu, "zoomIn", "Vergrößern", Keys({ "Ctrl++" }), &F::zoomInClick);
    AddItem(Menu, "zoomOut", "Verkleinern", Keys({ "Ctrl+-" }), &F::zoomOutClick);
    AddItem(Menu, "zoomReset", "Originalgröße", Keys({ "Ctrl+0" }), &F::zoomResetClick);
    Menu->addSeparator();
    for (QAction* Toggle : {
             AddItem(Menu, "showRuleBreaks", "Regelverstöße markieren", Keys({ "Ctrl+R" }),
                 &F::ruleBreaksClick),
             AddItem(Menu, "showRemaining", "Restzahlen zeigen", Keys({ "Ctrl+Shift+R" }),
                 &F::remainingClick),
         })
        Toggle->setCheckable(true);

    Menu = AddMenu(Bar, "MenuAids", "Spielhilfen");
    AddItem(Menu, "checkEntries", "Prüfen", Keys({ "Ctrl+K" }), &F::checkEntriesClick);
    AddItem(Menu, "hintStep", "Tipp", Keys({ "Ctrl+H" }), &F::hintClick);
    AddItem(
        Menu, "newEmpty", "Neues leeres Rätsel...", Keys({ "Ctrl+Shift+N" }), &F::newEmptyClick);
    AddItem(Menu, "showPath", "Lösungsweg zeigen", {}, &F::showPathClick);

    Menu = AddMenu(Bar, "MenuHelp", "Hilfe");
    AddItem(Menu, "aboutKavelo", "Über Kavelo", {}, &F::aboutClick);

    // Undo and redo are offered only when there is a step; the keys that clear cells belong to
    // the grid, so that Backspace in the list or an editor keeps its own meaning.
    Undo->setEnabled(false);
    Redo->setEnabled(false);
    connect(FUndo, &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
    connect(FUndo, &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);
    Clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FForm->StringGrid1->addAction(Clear);
}
