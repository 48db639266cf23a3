/*
 * Puts a puzzle back to a saved state.
 */
#include "logic/logic.h"

// The vectors are moved out, so Saved serves only once; FChanged comes from the caller instead.
void TKavelo::RestoreFrom(TKavelo& Saved, bool Changed)
{
    FChanged = Changed;
    FBlockSize = Saved.FBlockSize;
    FHalf = Saved.FHalf;
    FStepCounter = Saved.FStepCounter;
    FCells = std::move(Saved.FCells);
    FRowCounts = std::move(Saved.FRowCounts);
    FColCounts = std::move(Saved.FColCounts);
    FBlockCounts = std::move(Saved.FBlockCounts);
    FMethods = std::move(Saved.FMethods);
    FSteps = std::move(Saved.FSteps);
}
