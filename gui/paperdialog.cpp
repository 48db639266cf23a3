/*
 * Builds the dialog that asks how puzzles go on paper and turns its state into a TPaperOptions.
 * The constructor creates the controls, and Options() reads them back when asked, so the dialog
 * keeps no second copy of the choices.
 */
#include "gui/paperdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

TPaperDialog::TPaperDialog(const QString& Title, bool WithPerPage, QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("PaperDialog"));
    setWindowTitle(Title);
    auto* Form = new QFormLayout(this);
    FPerPage = new QComboBox(this);
    FPerPage->setObjectName(QStringLiteral("PerPage"));
    // Each item carries its number as data beside the text; Options() reads that data and never
    // parses the caption.
    for (const int32_t Count : PuzzlesPerPageChoices)
        FPerPage->addItem(QString::number(Count), Count);
    // These are positions in PuzzlesPerPageChoices, not puzzle counts. Without the choice the box
    // stays hidden, yet its first entry is still what Options() returns, so reordering the list
    // changes both defaults.
    FPerPage->setCurrentIndex(WithPerPage ? 2 : 0);
    FPerPage->setVisible(WithPerPage);
    if (WithPerPage)
        Form->addRow(QStringLiteral("Rätsel je Seite:"), FPerPage);
    FSolutions = new QCheckBox(QStringLiteral("Lösungen auf eigenen Seiten danach"), this);
    FSolutions->setObjectName(QStringLiteral("Solutions"));
    Form->addRow(FSolutions);
    FTitles = new QCheckBox(QStringLiteral("Titel mit Größe, Schwierigkeit und Name"), this);
    FTitles->setObjectName(QStringLiteral("Titles"));
    FTitles->setChecked(true);
    Form->addRow(FTitles);
    FPaths = new QCheckBox(QStringLiteral("Lösungswege in Worten danach"), this);
    FPaths->setObjectName(QStringLiteral("Paths"));
    Form->addRow(FPaths);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Form->addRow(Buttons);
}

TPaperOptions TPaperDialog::Options() const
{
    return { FPerPage->currentData().toInt(), FSolutions->isChecked(), FTitles->isChecked(),
        FPaths->isChecked() };
}
