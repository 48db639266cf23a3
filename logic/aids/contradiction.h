// Why a grid cannot be completed, as the counting rules see it. Contradictory means: a row,
// column or block holds more than half of one value, or a line and a block must take more of one
// value in the free cells they share than one of them still lacks (the combined rule, asking too
// much). On a grid without a solution the rules may fill a cell with either value, depending on
// their order; with the second kind counted, any order of the rules finds a contradiction when
// one does, so a trial and the grade do not depend on the order in which the cells are written
// down. (An odd side, where a complete unit keeps a cell empty, knows only the first kind.)
#pragma once

#include "logic/logic.h"

#include <array>
#include <optional>

inline constexpr trilean BothValues[] = { tri0, tri1 };

struct TContradiction {
    // Overfull: the unit that holds Count values Value, more than half. Asking too much: the
    // target, which must take at least Count values Value in the Free cells it shares with
    // Source but lacks only Room of them.
    TUnit Unit;
    TUnit Source;
    trilean Value = triUnset;
    int32_t Count = 0;
    bool AsksTooMuch = false;
    int32_t Free = 0;
    int32_t Room = 0;
};

// U, when it holds more than half of one value.
std::optional<TContradiction> Overfull(const TKavelo& P, const TUnit& U);

// U, then every unit that crosses it: a line's blocks, a block's columns and rows.
std::optional<TContradiction> ContradictionAround(const TKavelo& P, const TUnit& U);

// Every unit in the order OverfullUnits takes them.
std::optional<TContradiction> Contradiction(const TKavelo& P);

// The units of (X, Y): its column, its row, its block.
std::array<TUnit, 3> UnitsOf(const TKavelo& P, int32_t X, int32_t Y);
