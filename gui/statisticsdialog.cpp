/*
 * Shows the stored game statistics as a table with one row per category, or a short text while
 * there are none. The constructor builds the widgets once; Fill then reads the records from the
 * settings and brings rows, size and visibility up to date. A reset goes through the caller's
 * confirmation, clears the stored statistics and runs Fill again. The dialog keeps no records
 * between calls, so the settings stay the only source.
 */
#include "gui/statisticsdialog.h"
#include "gui/playingaids.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const Title = "Statistik";
const char* const NoGamesText = "Noch keine Spiele";
const char* const ResetText = "Zurücksetzen";
constexpr int MostRowsShown = 12;
// Same order as the texts in RowTexts; Fill also counts on the first two being words and the rest
// figures.
constexpr std::array<const char*, 6> Columns
    = { "Größe", "Art", "Begonnen", "Gelöst", "Bestzeit", "Median" };

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A dash stands for a missing time, as in a category with games started but none solved.
QString TimeText(const std::optional<int64_t>& Ms)
{
    return Ms ? ElapsedText(*Ms) : QStringLiteral("–");
}

QStringList RowTexts(const TCategoryRecord& Record)
{
    const int32_t Side = Record.Category.BlockSize * Record.Category.BlockSize;
    // Kind serves as the index, so GameKindNames must list its entries in the enum's order. Block
    // size 4 gives "16 × 16".
    return { QStringLiteral("%1 × %1").arg(Side), Text(GameKindNames[Record.Category.Kind].Label),
        QString::number(Record.Started), QString::number(Record.Times.size()),
        TimeText(Record.Best()), TimeText(Record.Median()) };
}

}

TStatisticsDialog::TStatisticsDialog(std::function<bool()> ConfirmReset, QWidget* Parent)
    : QDialog(Parent)
    , FConfirmReset(std::move(ConfirmReset))
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(Text(Title));
    auto* Layout = new QVBoxLayout(this);
    FTable = new QTableWidget(0, int(Columns.size()), this);
    FTable->setObjectName(QStringLiteral("StatisticsTable"));
    QStringList Headers;
    for (const char* Column : Columns)
        Headers << Text(Column);
    FTable->setHorizontalHeaderLabels(Headers);
    FTable->verticalHeader()->hide();
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionMode(QAbstractItemView::NoSelection);
    FTable->setFocusPolicy(Qt::NoFocus);
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FNone = new QLabel(Text(NoGamesText), this);
    FNone->setObjectName(QStringLiteral("NoGames"));
    Layout->addWidget(FTable);
    Layout->addWidget(FNone);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* Reset = Buttons->addButton(Text(ResetText), QDialogButtonBox::ResetRole);
    Reset->setObjectName(QStringLiteral("ResetStatistics"));
    // Otherwise Enter would press this button while it has the focus; now it goes to the default,
    // "Close".
    Reset->setAutoDefault(false);
    Buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Reset, &QPushButton::clicked, this, &TStatisticsDialog::ResetClick);
    Layout->addWidget(Buttons);
    // Comes last: Fill needs the table, the label and the reset button, which it finds by object
    // name.
    Fill();
}

void TStatisticsDialog::Fill()
{
    QSettings Settings;
    const std::vector<TCategoryRecord> Records = ReadStatistics(Settings);
    FTable->setRowCount(int(Records.size()));
    for (int Row = 0; Row < int(Records.size()); ++Row) {
        const QStringList Texts = RowTexts(Records[size_t(Row)]);
        for (int Column = 0; Column < Texts.size(); ++Column) {
            auto* Item = new QTableWidgetItem(Texts[Column]);
            Item->setTextAlignment(
                Column < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one replaced, so refilling leaks nothing.
            FTable->setItem(Row, Column, Item);
        }
    }
    // The table shows its rows without scrolling, unless there are very many.
    FTable->resizeColumnsToContents();
    const int Frame = 2 * FTable->frameWidth();
    const int Rows = std::min(FTable->rowCount(), MostRowsShown);
    // Needs the column widths just set. With 20 rows, 12 give the height and the scroll bar's
    // width is added; with 5, all fit and nothing is added.
    FTable->setFixedSize(FTable->horizontalHeader()->length() + Frame
            + (FTable->rowCount() > Rows ? FTable->verticalScrollBar()->sizeHint().width() : 0),
        FTable->horizontalHeader()->height() + Rows * FTable->verticalHeader()->defaultSectionSize()
            + Frame);
    FTable->setVisible(!Records.empty());
    FNone->setVisible(Records.empty());
    findChild<QPushButton*>(QStringLiteral("ResetStatistics"))->setEnabled(!Records.empty());
}

void TStatisticsDialog::ResetClick()
{
    // A refusal leaves settings and table as they are.
    if (!FConfirmReset())
        return;
    QSettings Settings;
    ResetStatistics(Settings);
    Fill();
}
