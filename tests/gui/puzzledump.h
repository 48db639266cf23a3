// Everything an undo step or a kept game must give back, as one text: values, methods, steps and
// the step counter.
#pragma once

#include "logic/logic.h"

#include <QString>
#include <QStringList>

inline QString Dump(const TKavelo& Puzzle)
{
    QStringList Cells;
    for (size_t i = 0; i < Puzzle.FCells.size(); ++i)
        Cells << QStringLiteral("%1/%2/%3")
                     .arg(int(Puzzle.FCells[i]))
                     .arg(int(Puzzle.FMethods[i]))
                     .arg(Puzzle.FSteps[i]);
    return QString::number(Puzzle.FStepCounter) + QLatin1Char(':') + Cells.join(QLatin1Char(' '));
}
