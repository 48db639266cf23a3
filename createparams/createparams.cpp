#include "createparams/createparams.h"

#include "ui_createparams.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int32_t, 3> OfferedBlockSizes = { 2, 4, 6 };

TSymmetryMode ModeOf(const QComboBox* Box) { return SymmetryModeNames[Box->currentIndex()].Value; }

}

TCreateParamsDialog::TCreateParamsDialog(QWidget* Parent)
    : QDialog(Parent)
    , FForm(std::make_unique<Ui::TCreateParamsDialog>())
{
    FForm->setupUi(this);
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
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

QString TCreateParamsDialog::SizeText() const { return FForm->size->currentText(); }

std::optional<int32_t> TCreateParamsDialog::BlockSize() const
{
    bool IsNumber = false;
    const int32_t N = SizeText().toInt(&IsNumber);
    if (!IsNumber
        || std::find(OfferedBlockSizes.begin(), OfferedBlockSizes.end(), N)
            == OfferedBlockSizes.end())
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
