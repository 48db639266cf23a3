// The time a game has been played. It counts from the game's start until it is solved, but not
// while the player cannot be playing: while the game is paused or the window minimized, and while
// another program has the focus, once that has lasted AwayGrace (a short look elsewhere counts).
// Time comes from Now, in milliseconds that never run back; tests pass a clock of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class TGameClock {
public:
    using TNow = std::function<int64_t()>;
    enum THold : uint8_t { hPaused = 1, hMinimized = 2 };
    static constexpr int64_t AwayGrace = 60 * 1000;

    explicit TGameClock(TNow Now = SteadyMilliseconds);

    // A game begins, or goes on after Played milliseconds; the clock counts unless it is held.
    void Start(int64_t Played = 0);
    // The game is over: the clock keeps its time until the next start.
    void Stop();
    void Hold(THold Why, bool On);
    void SetAway(bool Away);

    int64_t Played() const;
    bool Started() const { return FStarted; }
    bool Stopped() const { return FStopped; }
    bool Held(THold Why) const { return (FHolds & Why) != 0; }

    static int64_t SteadyMilliseconds();

private:
    int64_t Counting(int64_t Now) const; // time since FMark that counts
    void Settle(); // banks what counted until now: every change of state starts from here

    TNow FNow;
    bool FStarted = false;
    bool FStopped = false;
    uint8_t FHolds = 0;
    std::optional<int64_t> FAwaySince;
    int64_t FBanked = 0; // counted until FMark
    int64_t FMark = 0;
};
