// The modes of the search core, one small type each: what the search does with a solution is
// fixed at compile time, so that no node asks.
#pragma once

#include "logic/logic.h"

// Stops at the first solution, whose node the caller copies back; without a bit grid, which
// the single-solution search plays through first wherever the masks fit.
struct TSingleMode {
    static constexpr bool AllSolutions = false, Collects = false, Hands = false;
    static constexpr bool ValuesOnly = false;
    TSolutionList* List = nullptr; // gets a copy of the solution, when given
};

// Counts every solution; only where the bit grid's count does not fit.
struct TCountMode {
    static constexpr bool AllSolutions = true, Collects = false, Hands = false;
    static constexpr bool ValuesOnly = false;
};

// Lists every solution up to the limit into the caller's list, marked at the end.
struct TCollectMode {
    static constexpr bool AllSolutions = true, Collects = true, Hands = false;
    static constexpr bool ValuesOnly = false;
};

// Lists as TCollectMode does, and hands the entries to a sink once they are final (TSettling).
struct THandMode {
    static constexpr bool AllSolutions = true, Collects = true, Hands = true;
    static constexpr bool ValuesOnly = false;
};

// Lists only the values: each solution goes to the sink as its ones, the moment it is found,
// and no puzzle is made for it.
struct TValuesMode {
    static constexpr bool AllSolutions = true, Collects = true, Hands = false;
    static constexpr bool ValuesOnly = true;
    const TValuesSink* Values = nullptr;
};
