// A game kept whole in a small JSON file (".kavelo-spiel"): the puzzle's text, each cell's method
// and step, the step counter, the time played and the kind of game, so that entries stay entries,
// the clock goes on and "Prüfen" still tells givens from entries.
//
//   { "format": "kavelo-spiel", "version": 1, "puzzle": "|--|--|\r\n...",
//     "methods": [[...], ...], "steps": [[...], ...],    rows top to bottom, X along a row
//     "stepCounter": 57, "playedMs": 192000, "kind": "normal" }
#pragma once

#include "gui/statistics.h"
#include "logic/logic.h"

#include <QByteArray>
#include <QString>
#include <memory>

inline const QString GameFileSuffix = QStringLiteral("kavelo-spiel");

struct TSavedGame {
    std::unique_ptr<TKavelo> Puzzle;
    int64_t PlayedMs = 0;
    TGameKind Kind = gkOwn;
};

QByteArray GameJson(const TKavelo& Puzzle, int64_t PlayedMs, TGameKind Kind);
// The game in Json; a file that is no game, or a broken one, throws EKaveloError naming
// SourceName.
TSavedGame GameFromJson(const QByteArray& Json, const QString& SourceName);

// Written whole or not at all; the folder is made when it is missing.
void WriteGameFile(
    const QString& FileName, const TKavelo& Puzzle, int64_t PlayedMs, TGameKind Kind);
TSavedGame ReadGameFile(const QString& FileName);
