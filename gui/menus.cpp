// Every menu of the main window, in menu order: one row per menu, item or separator, with its
// caption, keys, object name and handler. "Verwaltung" and "Algorithmen" come first, as they
// always have.
#include "gui/gui.h"
#include "ui_gui.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

enum TMenuRowKind : uint8_t { mrMenu, mrItem, mrToggle, mrSeparator, mrRecentFiles };

struct TKaveloForm::TMenuRow {
    TMenuRowKind Kind;
    const char* Name = nullptr; // the object name
    const char* Caption = nullptr; // with its mnemonic
    std::array<const char*, 2> Keys {};
    THandler Handler = nullptr;
};

namespace {

using F = TKaveloForm;

}

// Every title and item has a mnemonic ("&"), unique in its menu bar or menu; no shortcut uses
// Alt with a letter, so none clashes with them.
const TKaveloForm::TMenuRow TKaveloForm::MenuRows[] = {
    { mrMenu, "MenuItem1", "&Verwaltung" },
    { mrItem, "createKavelo", "&erzeugen...", { "Ctrl+N" }, &F::createKaveloClick },
    { mrItem, "newGame", "&Neues Spiel", { "F2" }, &F::newGameClick },
    { mrItem, "MenuItem4", "&Verschlüsselung erzeugen...", {}, &F::MenuItem4Click },
    { mrItem, "loadkavelo", "&laden...", { "Ctrl+O" }, &F::loadkaveloClick },
    { mrItem, "saveKavelo", "&speichern...", { "Ctrl+S" }, &F::saveKaveloClick },
    { mrItem, "saveAll", "&alle speichern...", { "Ctrl+Alt+S" }, &F::saveAllClick },
    { mrItem, "MenuItem3", "&kopieren", { "Ctrl+C" }, &F::MenuItem3Click },
    { mrSeparator },
    { mrItem, "printKavelo", "&drucken...", { "Ctrl+P" }, &F::printClick },
    { mrItem, "exportKavelo", "e&xportieren...", { "Ctrl+E" }, &F::exportClick },
    { mrItem, "exportAll", "alle expor&tieren...", { "Ctrl+Shift+E" }, &F::exportAllClick },
    { mrItem, "loadSeveral", "&mehrere laden...", { "Ctrl+Shift+O" }, &F::loadSeveralClick },
    { mrRecentFiles, "recentFiles", "&Zuletzt geöffnet" },
    { mrSeparator },
    { mrItem, "saveGame", "Spielstand s&peichern...", {}, &F::saveGameClick },
    { mrItem, "loadGame", "Sp&ielstand laden...", {}, &F::loadGameClick },
    { mrItem, "resumeGame", "Letztes Spiel &fortsetzen", {}, &F::resumeGameClick },
    { mrSeparator },
    { mrItem, "quitKavelo", "&Beenden", { "Ctrl+Q" }, &F::quitClick },

    { mrMenu, "MenuItem2", "&Algorithmen" },
    { mrItem, "singleSolve", "&eine Lösung", {}, &F::singleSolveClick },
    { mrItem, "allSolve", "a&lle Lösungen", { "Ctrl+L" }, &F::allSolveClick },
    { mrItem, "logicSolve", "eine lo&gische Teillösung", {}, &F::logicSolveClick },
    { mrItem, "minizeKavelo", "&minimieren", { "Ctrl+M" }, &F::minizeKaveloClick },
    { mrItem, "showSteps", "Einzel&schritte zeigen", {}, &F::showStepsClick },
    { mrItem, "MenuItem5", "&versteckten Text anzeigen", {}, &F::MenuItem5Click },

    { mrMenu, "MenuEdit", "&Bearbeiten" },
    { mrItem, "undoStep", "&Rückgängig", { "Ctrl+Z" }, &F::undoClick },
    { mrItem, "redoStep", "&Wiederholen", { "Ctrl+Shift+Z", "Ctrl+Y" }, &F::redoClick },
    { mrItem, "pasteKavelo", "&Einfügen", { "Ctrl+V" }, &F::pasteClick },
    { mrItem, "clearCells", "Feld &leeren", { "Delete", "Backspace" }, &F::clearCellsClick },
    { mrItem, "entriesAsGivens", "Eingaben als &Vorgaben", { "Ctrl+G" }, &F::entriesAsGivensClick },

    { mrMenu, "MenuView", "A&nsicht" },
    { mrItem, "zoomIn", "&Vergrößern", { "Ctrl++" }, &F::zoomInClick },
    { mrItem, "zoomOut", "Ver&kleinern", { "Ctrl+-" }, &F::zoomOutClick },
    { mrItem, "zoomReset", "&Originalgröße", { "Ctrl+0" }, &F::zoomResetClick },
    { mrSeparator },
    { mrToggle, "showRuleBreaks", "&Regelverstöße markieren", { "Ctrl+R" }, &F::ruleBreaksClick },
    { mrToggle, "showRemaining", "Rest&zahlen zeigen", { "Ctrl+Shift+R" }, &F::remainingClick },
    { mrToggle, "colourBlind", "&Farbenblind-freundlich", {}, &F::colourBlindClick },
    { mrToggle, "highlightLines", "Zeile und Spalte &hervorheben", {}, &F::highlightLinesClick },

    { mrMenu, "MenuAids", "&Spielhilfen" },
    { mrItem, "checkEntries", "&Prüfen", { "Ctrl+K" }, &F::checkEntriesClick },
    { mrItem, "hintStep", "&Tipp", { "Ctrl+H" }, &F::hintClick },
    { mrItem, "newEmpty", "Neues &leeres Rätsel...", { "Ctrl+Shift+N" }, &F::newEmptyClick },
    { mrSeparator },
    { mrToggle, "protectGivens", "&Vorgaben schützen", {}, &F::protectGivensClick },
    { mrToggle, "clickPlay", "&Mausklick setzt Werte", {}, &F::clickPlayClick },
    { mrToggle, "advanceAfterDigit", "Nach Ziffer &weitergehen", {}, &F::advanceClick },
    { mrSeparator },
    { mrToggle, "pauseGame", "P&ause", { "F9" }, &F::pauseClick },
    { mrItem, "statistics", "&Statistik...", {}, &F::statisticsClick },
    { mrSeparator },
    { mrItem, "showPath", "Lösungsweg &zeigen", {}, &F::showPathClick },

    { mrMenu, "MenuHelp", "&Hilfe" },
    { mrItem, "rulesKavelo", "&Spielregeln", { "F1" }, &F::rulesClick },
    { mrItem, "shortcutsKavelo", "&Tastenkürzel", {}, &F::shortcutsClick },
    { mrSeparator },
    { mrItem, "aboutKavelo", "Ü&ber Kavelo", {}, &F::aboutClick },
};

void TKaveloForm::BuildMenus()
{
    QMenu* Menu = nullptr;
    for (const TMenuRow& Row : MenuRows) {
        const QString Caption = QString::fromUtf8(Row.Caption);
        switch (Row.Kind) {
        case mrMenu:
            Menu = FForm->MainMenu1->addMenu(Caption);
            Menu->setObjectName(QLatin1String(Row.Name));
            break;
        case mrItem:
        case mrToggle:
            AddItem(Menu, Row);
            break;
        case mrSeparator:
            Menu->addSeparator();
            break;
        case mrRecentFiles:
            FRecentMenu = Menu->addMenu(Caption);
            FRecentMenu->setObjectName(QLatin1String(Row.Name));
            break;
        }
    }
    FinishMenus();
}

QAction* TKaveloForm::AddItem(QMenu* Menu, const TMenuRow& Row)
{
    QAction* Item = Menu->addAction(QString::fromUtf8(Row.Caption));
    Item->setObjectName(QLatin1String(Row.Name));
    QList<QKeySequence> Shortcuts;
    for (const char* Key : Row.Keys)
        if (Key != nullptr)
            Shortcuts << QKeySequence(QLatin1String(Key));
    Item->setShortcuts(Shortcuts);
    Item->setCheckable(Row.Kind == mrToggle);
    // Every command ends the marks of the last check and the aids' last message; the message's
    // line stays, so that the grid keeps its size.
    connect(Item, &QAction::triggered, this, [this, Handler = Row.Handler] {
        RunCommand([this, Handler] {
            FAids->ForgetMarks();
            FAidMessage->clear();
            (this->*Handler)();
        });
    });
    return Item;
}

// What the rows cannot say.
void TKaveloForm::FinishMenus()
{
    // One key can run one action only: Ctrl+S belongs to "speichern...", and the replay merely
    // shows it, as text after the tab, which the menu draws in its shortcut column.
    QAction* Steps = Action("showSteps");
    Steps->setText(Steps->text() + QLatin1Char('\t')
        + Action("saveKavelo")->shortcut().toString(QKeySequence::NativeText));
    // Undo and redo are offered only when there is a step.
    QAction* Undo = Action("undoStep");
    QAction* Redo = Action("redoStep");
    Undo->setEnabled(false);
    Redo->setEnabled(false);
    connect(FSession->UndoStack(), &QUndoStack::canUndoChanged, Undo, &QAction::setEnabled);
    connect(FSession->UndoStack(), &QUndoStack::canRedoChanged, Redo, &QAction::setEnabled);
    // The keys that clear cells belong to the grid, so that Backspace in the list or an editor
    // keeps its own meaning.
    QAction* Clear = Action("clearCells");
    Clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FForm->StringGrid1->addAction(Clear);
}
