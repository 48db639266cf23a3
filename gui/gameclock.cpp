/*
 * Banks played time in stretches: FBanked holds what counted up to FMark, and Counting adds the
 * rest under the present state, so a change of state must settle first.
 */
#include "gui/gameclock.h"

#include <algorithm>
#include <chrono>

TGameClock::TGameClock(TNow Now)
    : FNow(std::move(Now))
{
}

int64_t TGameClock::SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Away since 0 with FMark at 50000, a call at 70000 gives 10000, up to the grace's end at 60000;
// once FMark is 70000, later calls give 0.
int64_t TGameClock::Counting(int64_t Now) const
{
    if (!FStarted || FStopped || FHolds != 0)
        return 0;
    // Away, the clock runs on for the grace and then holds.
    const int64_t Until
        = FAwaySince ? std::min(Now, std::max(FMark, *FAwaySince + AwayGrace)) : Now;
    return std::max<int64_t>(0, Until - FMark);
}

void TGameClock::Settle()
{
    const int64_t Now = FNow();
    FBanked += Counting(Now);
    FMark = Now;
}

int64_t TGameClock::Played() const { return FBanked + Counting(FNow()); }

void TGameClock::Start(int64_t Played)
{
    // Moves FMark to now, so that time before the start is not counted; holds and absence carry
    // over.
    Settle();
    FStarted = true;
    FStopped = false;
    FBanked = Played;
}

void TGameClock::Stop()
{
    Settle();
    FStopped = true;
}

void TGameClock::Hold(THold Why, bool On)
{
    Settle();
    FHolds = On ? FHolds | Why : FHolds & ~Why;
}

void TGameClock::SetAway(bool Away)
{
    Settle();
    // A repeated report of absence keeps the first moment, so the grace does not begin anew.
    if (!Away)
        FAwaySince.reset();
    else if (!FAwaySince)
        FAwaySince = FMark;
}
