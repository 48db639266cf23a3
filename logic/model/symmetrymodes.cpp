/*
 * Merges the mirror groups of every axis in use into disjoint groups, so cells linked through
 * several axes end up tied together.
 */
#include "logic/logic.h"

TPositionsArray TKavelo::BuildSymmetryGroups(TSymmetryMode Horizontal, TSymmetryMode SubHorizontal,
    TSymmetryMode Vertical, TSymmetryMode SubVertical) const
{
    using TBuilder = TPositionsArray (TKavelo::*)(bool) const;
    const std::pair<TSymmetryMode, TBuilder> axes[] = {
        { Horizontal, &TKavelo::HorizontalSymmetry },
        { SubHorizontal, &TKavelo::SubHorizontalSymmetry },
        { Vertical, &TKavelo::VerticalSymmetry },
        { SubVertical, &TKavelo::SubVerticalSymmetry },
    };
    TPositionsArray groups;
    // Starting empty lets the first active axis pass through unchanged; on side 8, horizontal plus
    // subhorizontal then ties columns 0, 3, 4 and 7.
    for (const auto& [mode, builder] : axes)
        if (mode != symNone)
            groups = CombineSymmetries(groups, (this->*builder)(mode == symInverted));
    return groups;
}
