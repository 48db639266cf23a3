#include "gui/finishwave.h"

namespace {

// The wave reaches the last cell after this part of the time and holds the grid for the rest.
constexpr double Reach = 0.6;

}

TFinishWave::TFinishWave(QObject* Parent)
    : QVariantAnimation(Parent)
{
    setObjectName(QStringLiteral("FinishWave"));
    setStartValue(0.0);
    setEndValue(1.0);
    setDuration(Duration);
}

bool TFinishWave::Covers(int32_t X, int32_t Y, int32_t Side) const
{
    if (state() != Running)
        return false;
    const double Diagonal = Side > 1 ? double(X + Y) / (2 * (Side - 1)) : 0;
    return Diagonal <= currentValue().toDouble() / Reach;
}
