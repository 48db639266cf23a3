#include "createparams/createparams.h"

#include "ui_createparams.h"

#include <algorithm>

namespace {

const QString SizeKey = QStringLiteral("create/size");
const QString DifficultyKey = QStringLiteral("create/difficulty");
const QString SymmetryKey = QStringLiteral("create/%1"); // by the box's name

TSymmetryMode ModeOf(const QComboBox* Box) { return SymmetryModeNames[Box->currentIndex()].Value; }

}

TCreateParamsDialog::TCreateParamsDialog(QWidget* Parent)
    : QDialog(Parent)
    , FForm(std::make_unique<Ui::TCreateParamsDialog>())
{
    FForm->setupUi(this);
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The boxes list the names in table order, so an index is the table row.
    for (const TDifficultyName& Name : DifficultyNames)
        FForm->difficulty->addItem(QString::fromUtf8(Name.Label));
    FForm->difficulty->setCurrentIndex(dNormal);
    for (QComboBox* Box : SymmetryBoxes()) {
        for (const TSymmetryModeName& Name : SymmetryModeNames)
            Box->addItem(QString::fromUtf8(Name.Label));
        Box->setCurrentIndex(symNone);
    }
    FitBoxes();
    FitLabels();
    // Return in the typed size accepts the dialog and leaves the items as they are.
    FForm->size->setInsertPolicy(QComboBox::NoInsert);
    connect(FForm->Button1, &QPushButton::clicked, this, &TCreateParamsDialog::Button1Click);
    connect(FForm->Button2, &QPushButton::clicked, this, &TCreateParamsDialog::Button2Click);
}

TCreateParamsDialog::~TCreateParamsDialog() = default;

QList<QComboBox*> TCreateParamsDialog::SymmetryBoxes() const
{
    return { FForm->horizontal, FForm->subhorizontal, FForm->vertical, FForm->subvertical };
}

// Every box shows its longest item in full: all are as wide as the widest needs, at least the
// form's width, and the dialog grows with them.
void TCreateParamsDialog::FitBoxes()
{
    const QList<QComboBox*> Boxes = findChildren<QComboBox*>();
    int Needed = 0;
    for (const QComboBox* Box : Boxes)
        Needed = std::max(Needed, Box->sizeHint().width());
    const int Grow = std::max(0, Needed - FForm->size->width());
    for (QComboBox* Box : Boxes)
        Box->resize(Box->width() + Grow, Box->height());
    resize(width() + Grow, height());
}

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

void TCreateParamsDialog::SaveSettings(QSettings& Settings) const
{
    Settings.setValue(SizeKey, SizeText());
    Settings.setValue(DifficultyKey, FForm->difficulty->currentIndex());
    for (const QComboBox* Box : SymmetryBoxes())
        Settings.setValue(SymmetryKey.arg(Box->objectName()), Box->currentIndex());
}

void TCreateParamsDialog::RestoreSettings(const QSettings& Settings)
{
    if (const QVariant Size = Settings.value(SizeKey); Size.isValid())
        FForm->size->setCurrentText(Size.toString());
    const auto Restore = [&Settings](QComboBox* Box, const QString& Key) {
        const int Index = Settings.value(Key, Box->currentIndex()).toInt();
        if (Index >= 0 && Index < Box->count())
            Box->setCurrentIndex(Index);
    };
    Restore(FForm->difficulty, DifficultyKey);
    for (QComboBox* Box : SymmetryBoxes())
        Restore(Box, SymmetryKey.arg(Box->objectName()));
}

void TCreateParamsDialog::Button1Click() { accept(); }

void TCreateParamsDialog::Button2Click() { reject(); }
