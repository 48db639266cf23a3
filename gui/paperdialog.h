// The choices before a puzzle or the whole list goes on paper: puzzles a page, solution pages
// after them, titles, the solution paths in words at the end.
#pragma once

#include "paper/paperexport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

class TPaperDialog final : public QDialog {
    Q_OBJECT
public:
    // WithPerPage: the choice of puzzles a page is offered (not for a single puzzle).
    TPaperDialog(const QString& Title, bool WithPerPage, QWidget* Parent);
    TPaperOptions Options() const;

private:
    QComboBox* FPerPage = nullptr;
    QCheckBox* FSolutions = nullptr;
    QCheckBox* FTitles = nullptr;
    QCheckBox* FPaths = nullptr;
};
