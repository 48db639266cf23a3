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
            FAids->ForgetMarks();
            FAidMessage->clear();
            (this->*Handler)();
        });
    });
    return Item;
}

QAction* TKaveloForm::AddToggle(QMenu* Menu, const char* Name, const char* Caption,
    const QList<QKeySequence>& Shortcuts, THandler Handler)
{
    QAction* Item = AddItem(Menu, Name, Caption, Shortcuts, Handler);
    Item->setCheckable(true);
    return Item;
}

// Every title and item has a mnemonic ("&"), unique in its menu bar or menu; no shortcut uses
// Alt with a letter, so none clashes with them.
void TKaveloForm::BuildMenus()
{
    QMenuBar* Bar = FForm->MainMenu1;
    BuildManageMenu(AddMenu(Bar, "MenuItem1", "&Verwaltung"));
    BuildAlgorithmsMenu(AddMenu(Bar, "MenuItem2", "&Algorithmen"));
    BuildEditMenu(AddMenu(Bar, "MenuEdit", "&Bearbeiten"));
    BuildViewMenu(AddMenu(Bar, "MenuView", "A&nsicht"));
    BuildAidsMenu(AddMenu(Bar, "MenuAids", "&Spielhilfen"));
    BuildHelpMenu(AddMenu(Bar, "MenuHelp", "&Hilfe"));
}

void TKaveloForm::BuildManageMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    AddItem(Menu, "createKavelo", "&erzeugen...", Keys({ "Ctrl+N" }), &F::createKaveloClick);
    AddItem(Menu, "newGame", "&Neues Spiel", Keys({ "F2" }), &F::newGameClick);
    AddItem(Menu, "MenuItem4", "&Verschlüsselung erzeugen...", {}, &F::MenuItem4Click);
    AddItem(Menu, "loadkavelo", "&laden...", Keys({ "Ctrl+O" }), &F::loadkaveloClick);
    AddItem(Menu, "saveKavelo", "&speichern...", Keys({ "Ctrl+S" }), &F::saveKaveloClick);
    AddItem(Menu, "saveAll", "&alle speichern...", Keys({ "Ctrl+Alt+S" }), &F::saveAllClick);
    AddItem(Menu, "MenuItem3", "&kopieren", Keys({ "Ctrl+C" }), &F::MenuItem3Click);
    Menu->addSeparator();
    AddItem(Menu, "printKavelo", "&drucken...", Keys({ "Ctrl+P" }), &F::printClick);
    AddItem(Menu, "exportKavelo", "e&xportieren...", Keys({ "Ctrl+E" }), &F::exportClick);
    AddItem(
        Menu, "exportAll", "alle expor&tieren...", Keys({ "Ctrl+Shift+E" }), &F::exportAllClick);
    AddItem(
        Menu, "loadSeveral", "&mehrere laden...", Keys({ "Ctrl+Shift+O" }), &F::loadSeveralClick);
    FRecentMenu = Menu->addMenu(QStringLiteral("&Zuletzt geöffnet"));
    FRecentMenu->setObjectName(QStringLiteral("recentFiles"));
    Menu->addSeparator();
    AddItem(Menu, "saveGame", "Spielstand s&peichern...", {}, &F::saveGameClick);
    AddItem(Menu, "loadGame", "Sp&ielstand laden...", {}, &F::loadGameClick);
    AddItem(Menu, "resumeGame", "Letztes Spiel &fortsetzen", {}, &F::resumeGameClick);
    Menu->addSeparator();
    AddItem(Menu, "quitKavelo", "&Beenden", Keys({ "Ctrl+Q" }), &F::quitClick);
}

void TKaveloForm::BuildAlgorithmsMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    AddItem(Menu, "singleSolve", "&eine Lösung", {}, &F::singleSolveClick);
    AddItem(Menu, "allSolve", "a&lle Lösungen", Keys({ "Ctrl+L" }), &F::allSolveClick);
    AddItem(Menu, "logicSolve", "eine lo&gische Teillösung", {}, &F::logicSolveClick);
    AddItem(Menu, "minizeKavelo", "&minimieren", Keys({ "Ctrl+M" }), &F::minizeKaveloClick);
    // One key can run one action only: Ctrl+S belongs to "speichern...", and the replay merely
    // shows it, as text after the tab, which the menu draws in its shortcut column.
    QAction* Steps = AddItem(Menu, "showSteps", "Einzel&schritte zeigen", {}, &F::showStepsClick);
    Steps->setText(Steps->text() + QLatin1Char('\t')
        + Action("saveKavelo")->shortcut().toString(QKeySequence::NativeText));
    AddItem(Menu, "MenuItem5", "&versteckten Text anzeigen", {}, &F::MenuItem5Click);
}

// Undo and redo are offered only when there is a step; the keys that clear cells belong to the
// grid, so that Backspace in the list or an editor keeps its own meaning.
void TKaveloForm::BuildEditMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    QAction* Undo = AddItem(Menu, "undoStep", "&Rückgängig", Keys({ "Ctrl+Z" }), &F::undoClick);
    QAction* Redo = AddItem(
        Menu, "redoStep", "&Wiederholen", Keys({ "Ctrl+Shift+Z", "Ctrl+Y" }), &F::redoClick);
    AddItem(Menu, "pasteKavelo", "&Einfügen", Keys({ "Ctrl+V" }), &F::pasteClick);
    QAction* Clear = AddItem(
        Menu, "clearCells", "Feld &leeren", Keys({ "Delete", "Backspace" }), &F::clearCellsClick);
    AddItem(Menu, "entriesAsGivens", "Eingaben als &Vorgaben", Keys({ "Ctrl+G" }),
        &F::entriesAsGivensClick);
    Undo->setEnabled(false);
    Redo->setEnabled(false);
    connect(FSession->UndoStack(), &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
    connect(FSession->UndoStack(), &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);
    Clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FForm->StringGrid1->addAction(Clear);
}

void TKaveloForm::BuildViewMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    AddItem(Menu, "zoomIn", "&Vergrößern", Keys({ "Ctrl++" }), &F::zoomInClick);
    AddItem(Menu, "zoomOut", "Ver&kleinern", Keys({ "Ctrl+-" }), &F::zoomOutClick);
    AddItem(Menu, "zoomReset", "&Originalgröße", Keys({ "Ctrl+0" }), &F::zoomResetClick);
    Menu->addSeparator();
    AddToggle(Menu, "showRuleBreaks", "&Regelverstöße markieren", Keys({ "Ctrl+R" }),
        &F::ruleBreaksClick);
    AddToggle(
        Menu, "showRemaining", "Rest&zahlen zeigen", Keys({ "Ctrl+Shift+R" }), &F::remainingClick);
}

void TKaveloForm::BuildAidsMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    AddItem(Menu, "checkEntries", "&Prüfen", Keys({ "Ctrl+K" }), &F::checkEntriesClick);
    AddItem(Menu, "hintStep", "&Tipp", Keys({ "Ctrl+H" }), &F::hintClick);
    AddItem(
        Menu, "newEmpty", "Neues &leeres Rätsel...", Keys({ "Ctrl+Shift+N" }), &F::newEmptyClick);
    Menu->addSeparator();
    AddToggle(Menu, "protectGivens", "&Vorgaben schützen", {}, &F::protectGivensClick);
    AddToggle(Menu, "clickPlay", "&Mausklick setzt Werte", {}, &F::clickPlayClick);
    AddToggle(Menu, "advanceAfterDigit", "Nach Ziffer &weitergehen", {}, &F::advanceClick);
    Menu->addSeparator();
    AddToggle(Menu, "pauseGame", "P&ause", Keys({ "F9" }), &F::pauseClick);
    AddItem(Menu, "statistics", "&Statistik...", {}, &F::statisticsClick);
}

void TKaveloForm::BuildHelpMenu(QMenu* Menu)
{
    using F = TKaveloForm;
    AddItem(Menu, "rulesKavelo", "&Spielregeln", Keys({ "F1" }), &F::rulesClick);
    AddItem(Menu, "shortcutsKavelo", "&Tastenkürzel", {}, &F::shortcutsClick);
    Menu->addSeparator();
    AddItem(Menu, "aboutKavelo", "Ü&ber Kavelo", {}, &F::aboutClick);
}
