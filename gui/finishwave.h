// The mark of a grid the player has just solved: a wave of colour runs from the top left corner
// to the bottom right one, holds the whole grid for a moment and goes. No sound.
#pragma once

#include <QVariantAnimation>
#include <cstdint>

class TFinishWave final : public QVariantAnimation {
    Q_OBJECT
public:
    static constexpr int Duration = 1600; // milliseconds, the wave and its hold

    explicit TFinishWave(QObject* Parent);
    // Whether the wave covers cell (X, Y) of a grid of Side cells a row now.
    bool Covers(int32_t X, int32_t Y, int32_t Side) const;
};
