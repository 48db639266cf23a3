// Games started and solved, and the times they took, per block size and kind: the difficulty of
// a puzzle made by "erzeugen..." or "Neues Spiel", or "eigene" for one loaded, pasted or typed.
// Kept in the settings, so that they last from run to run.
#pragma once

#include "logic/logic.h"

#include <QSettings>
#include <QString>
#include <array>
#include <optional>
#include <vector>

enum TGameKind : int32_t { gkEasy, gkNormal, gkHard, gkOwn };

struct TGameKindName {
    TGameKind Kind;
    const char* Label; // shown in the table, and the settings' word
};
inline constexpr std::array<TGameKindName, 4> GameKindNames = { {
    { gkEasy, "leicht" },
    { gkNormal, "normal" },
    { gkHard, "schwer" },
    { gkOwn, "eigene" },
} };
static_assert(gkOwn + 1 == GameKindNames.size());

TGameKind KindOf(TDifficulty Difficulty);
// The kind named Label, or nothing for an unknown word.
std::optional<TGameKind> KindNamed(const QString& Label);

struct TGameCategory {
    int32_t BlockSize = 4;
    TGameKind Kind = gkOwn;
    bool operator==(const TGameCategory&) const = default;
};

// One category's record; times in milliseconds, the oldest first.
struct TCategoryRecord {
    TGameCategory Category;
    int32_t Started = 0;
    std::vector<int64_t> Times;
    std::optional<int64_t> Best() const;
    std::optional<int64_t> Median() const; // of an even number, the mean of the middle two
};

// At most this many times are kept per category, the newest.
inline constexpr size_t MostKeptTimes = 1000;

void CountStarted(QSettings& Settings, const TGameCategory& Category);
// Records the time of a solved game; returns the best time before it, if there was one.
std::optional<int64_t> CountSolved(QSettings& Settings, const TGameCategory& Category, int64_t Ms);
// Every category with a started or solved game, by block size, then kind.
std::vector<TCategoryRecord> ReadStatistics(QSettings& Settings);
void ResetStatistics(QSettings& Settings);
