#include "createparams/createparams.h"

#include "ui_createparams.h"

#include <algorithm>

namespace {

TSymmetryMode ModeOf(const QComboBox* Box) { return SymmetryModeNames[Box->currentIndex()].Value; }

}

TCreateParamsDialog::TCreateParamsDialog(QWidget* Parent)
    : QDialog(Parent)
    , FForm(std::make_unique<Ui::TCreateParamsDialog>())
{
    FForm->setupUi(this);
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    FitLabels();
    // The boxes list the names in table order, so an index is the table row.
    for (const TDifficultyName& Name : DifficultyNames)
        FForm->difficulty->addItem(QString::fromUtf8(Name.Label));
    FForm->difficulty->setCurrentIndex(dNormal);
    for (QComboBox* Box :
        { FForm->horizontal, FForm->subhorizontal, FForm->vertical, FForm->subvertical }) {
        for (const TSymmetryModeName& Name : SymmetryModeNames)
            Box->addItem(QString::fromUtf8(Name.Label));
        Box->setCurrentIndex(symNone);
    }
    connect(FForm->Button1, &QPushButton::clicked, this, &TCreateParamsDialog::Button1Click);
    connect(FForm->Button2, &QPushButton::clicked, this, &TCreateParamsDialog::Button2Click);
}

TCreateParamsDialog::~TCreateParamsDialog() = default;

// The form's label widths suit a smaller font than most desktops use: every label takes its
// text's width, and the boxes, and with them the dialog, move right as far as the widest label
// beside them needs.
void TCreateParamsDialog::FitLabels()
{
    constexpr int Gap = 6;
    const int Column = FForm->size->x();
    int Needed = Column;
    for (QLabel* Label : findChildren<QLabel*>()) {
        Label->adjustSize();
        if (Label != FForm->Label3) // alone on its row
            Needed = std::max(Needed, Label->geometry().right() + 1 + Gap);
    }
    const int Shift = Needed - Column;
    for (QComboBox* Box : findChildren<QComboBox*>())
        Box->move(Box->x() + Shift, Box->y());
    setFixedSize(width() + Shift, height());
}

QString TCreateParamsDialog::SizeText() const { return FForm->size->currentText(); }

std::optional<int32_t> TCreateParamsDialog::BlockSize() const
{
    bool IsNumber = false;
    const int32_t N = SizeText().toInt(&IsNumber);
    if (!IsNumber || !Creatable(N))
        return std::nullopt;
    return N;
}

TDifficulty TCreateParamsDialog::Difficulty() const
{
    return DifficultyNames[FForm->difficulty->currentIndex()].Value;
}

TPositionsArray TCreateParamsDialog::SymmetryGroups(const TKavelo& Puzzle) const
{
    return Puzzle.BuildSymmetryGroups(ModeOf(FForm->horizontal), ModeOf(FForm->subhorizontal),
        ModeOf(FForm->vertical), ModeOf(FForm->subvertical));
}

void TCreateParamsDialog::Button1Click() { accept(); }

void TCreateParamsDialog::Button2Click() { reject(); }
