/*
 * Produces the HTML of the rules page and of the shortcuts page, and paints the two pictures of
 * the rules. RulesHtml only refers to the pictures by name; AddExampleImages paints them and
 * registers them under those names, so both have to serve the same document. The pictures come
 * from a real grid widget that is never shown, which needs a running QApplication. ShortcutsHtml
 * reads the menu bar at the time of the call and appends a fixed table for the keys that belong to
 * no menu.
 */
#include "gui/helptexts.h"
#include "gui/celllook.h"
#include "gui/griddelegate.h"
#include "gui/kavelogrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QUrl>

namespace {

// The literals here hold umlauts, arrows and symbols as UTF-8, so they have to be decoded as such;
// read as Latin-1, each would become several wrong characters.
QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// These are keys, not places to load from: the image address in the HTML and the URL passed to
// addResource must be equal, or the document finds no picture.
const char* const PuzzleImage = "kavelo:beispiel-aufgabe";
const char* const SolutionImage = "kavelo:beispiel-loesung";

// The example: a 4 x 4 puzzle of five givens that the rules alone solve, rows top to bottom.
constexpr std::array<const char*, 4> ExamplePuzzle = { "...0", "..1.", "....", ".100" };
// Has to agree with ExamplePuzzle wherever that has a digit, since ExampleGrid marks those cells
// as givens. Each row, column and 2 x 2 block holds two zeros and two ones.
constexpr std::array<const char*, 4> ExampleSolution = { "1100", "0011", "0011", "1100" };
constexpr int ExampleCell = 34; // pixels

// RulesHtml puts the puzzle's picture at %1 and the solution's at %2. The numbered steps derive
// ExampleSolution from ExamplePuzzle cell by cell, starting with ".100", whose two zeros force a 1
// in front; rows and steps must change together.
const char* const Rules = R"(
<h2>Spielregeln</h2>
<p>Ein Kavelo-Rätsel ist ein quadratisches Gitter aus N × N Blöcken zu je N × N Feldern
(N = 2, 4 oder 6; meist 4, also 16 × 16 Felder). Jedes Feld ist leer oder hält eine 0 oder
eine 1; einige Felder sind vorgegeben.</p>
<p>Füllen Sie alle leeren Felder so, dass <b>jede Zeile, jede Spalte und jeder Block gleich
viele Nullen wie Einsen</b> enthält, bei 16 × 16 Feldern also je 8 Nullen und 8 Einsen. Ein
gutes Rätsel hat genau eine Lösung, und die lässt sich ohne Raten finden.</p>
<h3>Ein Beispiel</h3>
<p>Das kleinste Rätsel hat 4 × 4 Felder in vier Blöcken zu 2 × 2: Jede Zeile, jede Spalte
und jeder Block braucht zwei Nullen und zwei Einsen.</p>
<table cellspacing="8"><tr><td><img src="%1"></td><td><img src="%2"></td></tr>
<tr><td>Aufgabe</td><td>gelöst</td></tr></table>
<ol>
<li>Zeile 4 hat schon zwei Nullen: Ihr erstes Feld ist 1.</li>
<li>Im Block rechts unten stehen unten zwei Nullen, darüber also zwei Einsen.</li>
<li>Spalte 4 hat nun zwei Nullen: In Zeile 2 steht dort 1. Damit hat Zeile 2 zwei Einsen,
und ihre ersten beiden Felder sind 0.</li>
<li>Spalte 3 hat zwei Einsen: In Zeile 1 steht dort 0. Damit hat Zeile 1 zwei Nullen und
beginnt mit 1 1.</li>
<li>Zeile 3 hat zwei Einsen: Ihre ersten beiden Felder sind 0.</li>
</ol>
<h3>Tasten und Maus</h3>
<ul>
<li><b>0</b> und <b>1</b> setzen das gewählte Feld sofort, die <b>Pfeiltasten</b> gehen zum
Nachbarfeld, <b>Pos1</b> und <b>Ende</b> an Anfang und Ende der Zeile, mit <b>Strg</b> in die
Ecken, <b>Bild auf</b> und <b>Bild ab</b> seitenweise.</li>
<li><b>Leertaste</b>, <b>Entf</b> und <b>Rücktaste</b> leeren die gewählten Felder.</li>
<li>Jede andere Taste öffnet das Feld zum Schreiben; <b>Eingabe</b> übernimmt den Text,
<b>Esc</b> verwirft ihn.</li>
<li>Mit „Nach Ziffer weitergehen“ (Spielhilfen) rückt die Auswahl nach jeder Ziffer ein Feld
weiter.</li>
<li>Ein Klick wählt ein Feld, mit Umschalt oder Strg mehrere. Mit „Mausklick setzt Werte“
(Spielhilfen) schaltet ein Linksklick leer → 0 → 1 → leer, ein Rechtsklick rückwärts.</li>
<li>Mit „Vorgaben schützen“ (Spielhilfen) bleiben die vorgegebenen Felder, wie sie sind.</li>
<li><b>F2</b> beginnt ein neues Spiel mit den letzten Einstellungen von „erzeugen...“,
<b>F9</b> hält die Uhr an und verdeckt das Gitter, <b>Strg+Z</b> nimmt einen Schritt zurück.
„Tastenkürzel“ im Menü Hilfe nennt alle Tasten.</li>
</ul>
<p>Die Uhr läuft, solange Sie spielen; sie hält bei Pause, im minimierten Fenster und wenn ein
anderes Programm länger als eine Minute vorn ist. Bestzeiten und die Statistik gibt es je
Größe und Schwierigkeit.</p>
<h3>Was die Farben bedeuten</h3>
<ul>
<li>schwarz auf leicht grau hinterlegtem Feld: vorgegeben oder geladen</li>
<li>blau: von Ihnen eingetragen</li>
<li>fett grün: von den Regeln gefunden („Tipp“, „eine logische Teillösung“)</li>
<li>fett oliv und rot: von der Suche gefunden („eine Lösung“)</li>
<li>magentafarbener Rahmen: Zeile, Spalte oder Block hat zu viele Nullen oder Einsen</li>
<li>orangerotes Kreuz: „Prüfen“ hat das Feld als falsch erkannt</li>
<li>goldene Welle über dem ganzen Gitter: gelöst</li>
<li>„Anzeige durch Farben“: weiß ist 0, schwarz 1, grau leer; ein grauer Ring im Feld
kennzeichnet eine Vorgabe</li>
</ul>
<p>Jede Ziffer ist so hell oder dunkel, dass sie sich gut vom Feld abhebt, auch auf dem gewählten
Feld: Unter einem dunklen Farbschema sind Ziffern und Linien hell und die Farben hellere Töne
derselben Farbe, auf weißem Grund sind Oliv, Rot und Grün etwas dunkler.</p>
<h3>Farbenblind-freundlich</h3>
<p>Mit „Farbenblind-freundlich“ im Menü Ansicht nimmt das Gitter Farben, die sich auch bei
einer Rot-Grün-Schwäche unterscheiden, und jede Herkunft bekommt ein eigenes Zeichen:</p>
<ul>
<li>blau und <i>kursiv</i>: von Ihnen eingetragen</li>
<li>fett bläulich grün mit einem Punkt ● oben rechts: von den Regeln gefunden</li>
<li>fett orange mit einem Dreieck ▲ oben rechts: von der Suche gefunden (sonst oliv)</li>
<li>fett purpur mit einem Quadrat ■ oben rechts: von der Suche gefunden (sonst rot)</li>
<li>Vorgaben bleiben schwarz auf leicht grau hinterlegtem Feld.</li>
</ul>
<p>„Zeile und Spalte hervorheben“ im Menü Ansicht tönt Zeile, Spalte und Block des gewählten
Feldes, damit sich beim Zählen leicht sehen lässt, was dazugehört.</p>
)";

std::unique_ptr<TKavelo> ExampleGrid(const std::array<const char*, 4>& Rows, TSolutionMethod Method)
{
    // The argument is the block size: 2 gives a side of 4, matching the four strings of four
    // characters indexed below.
    std::unique_ptr<TKavelo> Grid = TKavelo::Create(2);
    for (int32_t Y = 0; Y < Grid->Side(); ++Y)
        for (int32_t X = 0; X < Grid->Side(); ++X)
            if (const char C = Rows[size_t(Y)][X]; C != '.') {
                // Givens are looked up in ExamplePuzzle, not in Rows, so they still look like
                // givens in the solved picture. With ExampleSolution, the last cell of row 1
                // becomes smFixed because the puzzle has a 0 there, while the first cell, a dot in
                // the puzzle, gets Method.
                const bool Given = ExamplePuzzle[size_t(Y)][X] != '.';
                Grid->SetCell(X, Y, C == '1' ? tri1 : tri0, Given ? smFixed : Method);
            }
    return Grid;
}

// The puzzle in a grid of its own with the grid's delegate, painted as the window paints it.
QPixmap GridPicture(const TKavelo& Puzzle, const QPalette& Palette)
{
    const int32_t Side = Puzzle.Side();
    TKaveloGrid Table;
    // The table has no parent to inherit colours from, so the caller's palette is set explicitly.
    Table.setPalette(Palette);
    Table.setShowGrid(false);
    Table.SetKeepCountsRoom(false);
    Table.horizontalHeader()->hide();
    Table.verticalHeader()->hide();
    // The minimum size depends on style and font and could exceed ExampleCell; setting it too
    // keeps the cells at exactly that size, on which Edge below relies.
    for (QHeaderView* Header : { Table.horizontalHeader(), Table.verticalHeader() }) {
        Header->setMinimumSectionSize(ExampleCell);
        Header->setDefaultSectionSize(ExampleCell);
    }
    Table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Table.setColumnCount(Side);
    Table.setRowCount(Side);
    Table.setFont(CellFont(Table.font(), ExampleCell));
    const int Line = BoardLineWidth(ExampleCell);
    // setItemDelegate takes no ownership, so the table is made the delegate's parent and deletes
    // it. The captured reference to Puzzle therefore lasts long enough, as the delegate dies with
    // the table when this function returns.
    Table.setItemDelegate(new TGridDelegate(
        [&Puzzle, Line](int32_t X, int32_t Y) { return CellLook(&Puzzle, X, Y, dmDigits, Line); },
        &Table));
    // The table addresses cells by row, then column, the puzzle by X, then Y, hence the swapped
    // arguments. The loop relies on every cell having an item once the counts are set.
    for (int32_t X = 0; X < Side; ++X)
        for (int32_t Y = 0; Y < Side; ++Y)
            Table.item(Y, X)->setText(ValueText(Puzzle.GetCell(X, Y)));
    // Four cells of 34 pixels make 136, plus twice the block line's width. The scroll bars are
    // off, so whatever exceeded this would be cut off.
    const int Edge = Side * ExampleCell + 2 * Line;
    Table.resize(Edge, Edge);
    // Renders the hidden widget into a pixmap that is independent of it, so the table may go
    // afterwards.
    return Table.grab();
}

}

QString RulesHtml() { return Text(Rules).arg(Text(PuzzleImage), Text(SolutionImage)); }

void AddExampleImages(QTextDocument& Document, const QPalette& Palette)
{
    // The temporary grid lives until the end of the whole statement, so GridPicture may take it by
    // reference. The pictures keep the colours of Palette; after a change of palette they have to
    // be painted and added again.
    Document.addResource(QTextDocument::ImageResource, QUrl(Text(PuzzleImage)),
        GridPicture(*ExampleGrid(ExamplePuzzle, smUser), Palette));
    Document.addResource(QTextDocument::ImageResource, QUrl(Text(SolutionImage)),
        GridPicture(*ExampleGrid(ExampleSolution, smUser), Palette));
}

namespace {

// The keys the grid itself takes, beside those of the menus.
struct TGridKeys {
    std::vector<QKeySequence> Keys;
    const char* Meaning;
};

QString GridKeysHtml()
{
    // Kept by hand, as nothing here asks the grid which keys it handles: a key added to or removed
    // from the grid needs its row changed here too.
    const TGridKeys Rows[] = {
        { { QKeySequence(Qt::Key_0), QKeySequence(Qt::Key_1) }, "setzen das gewählte Feld" },
        { { QKeySequence(Qt::Key_Space) }, "leert die gewählten Felder" },
        { { QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Up),
              QKeySequence(Qt::Key_Down) },
            "gehen zum Nachbarfeld" },
        { { QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End) },
            "gehen an Anfang und Ende der Zeile" },
        { { QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown) }, "gehen seitenweise" },
    };
    QString Html = Text("<h3>Im Gitter</h3><table cellspacing=\"4\">");
    for (const TGridKeys& Row : Rows) {
        QStringList Keys;
        for (const QKeySequence& Key : Row.Keys)
            Keys << Key.toString(QKeySequence::NativeText).toHtmlEscaped();
        Html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(Keys.join(QStringLiteral(", ")), Text(Row.Meaning));
    }
    return Html + QStringLiteral("</table>");
}

}

QString ShortcutsHtml(const QMenuBar& Bar)
{
    QString Rows;
    // Follows the order of the menus and takes only items that sit directly in a menu; those of a
    // submenu are not visited. Disabled items are listed like the others.
    for (const QAction* Title : Bar.actions()) {
        const QMenu* Menu = Title->menu();
        if (Menu == nullptr)
            continue;
        for (const QAction* Item : Menu->actions()) {
            // Drops separators too, as they have no shortcuts.
            if (Item->shortcuts().isEmpty())
                continue;
            QStringList Keys;
            for (const QKeySequence& Key : Item->shortcuts())
                Keys << Key.toString(QKeySequence::NativeText).toHtmlEscaped();
            // The ampersands that mark access keys are removed before escaping; the other way
            // round, the removal would destroy the entities that escaping adds. All three values
            // go into one arg() call, which replaces them in a single pass, so a "%2" inside a
            // menu text is not taken for a marker.
            Rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td><b>%3</b></td></tr>")
                        .arg(QString(Title->text()).remove(QLatin1Char('&')).toHtmlEscaped(),
                            QString(Item->text()).remove(QLatin1Char('&')).toHtmlEscaped(),
                            Keys.join(QStringLiteral(", ")));
        }
    }
    // The grid's keys follow the closed menu table under a heading of their own, so they appear
    // even when no menu item has a shortcut.
    return Text("<h2>Tastenkürzel</h2><table cellspacing=\"4\"><tr><th align=\"left\">Menü</th>"
                "<th align=\"left\">Befehl</th><th align=\"left\">Tasten</th></tr>")
        + Rows + QStringLiteral("</table>") + GridKeysHtml();
}
