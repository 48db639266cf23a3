// The values, methods, statuses and small records that the puzzle and its front ends share, with
// their German names. Part of logic/logic.h, which includes it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum trilean : uint8_t { triUnset, tri0, tri1 };

enum TSolutionMethod : uint8_t {
    smUnknown,
    smUser,
    smFixed,
    smBacktracking1,
    smBacktracking2,
    smLogicTrivial,
    smLogicCombined
};

enum TSolveStatus : int32_t { ssPartly, ssSolved, ssWrong };

enum TDifficulty : int32_t { dEasy, dNormal, dHard };

// tri0 <-> tri1; triUnset stays.
inline constexpr trilean OppositeValue[3] = { triUnset, tri1, tri0 };

// The value index of the bit grids and of value bits: 0 for tri0, 1 for tri1.
constexpr int32_t ValueIndex(trilean Value) { return int32_t(Value) - 1; }
constexpr trilean ValueOfIndex(int32_t V) { return trilean(V + 1); }

// An all-solutions search that collects stops branching once the list holds this many.
inline constexpr int32_t SolutionListLimit = 10000;

// The index of the block of (X, Y) in the block counts: bx*N + by.
constexpr int32_t BlockIndex(int32_t N, int32_t X, int32_t Y) { return (X / N) * N + Y / N; }

// Counters of one row, column or block, indexed by trilean.
using TCountTriple = std::array<int32_t, 3>;

class TKavelo;
struct TBranchTaken;

// Ordered solutions; the list owns its puzzles.
using TSolutionList = std::vector<std::unique_ptr<TKavelo>>;

struct TSolveResult {
    bool Solved = false;
    int32_t SolutionCount = 0;
    std::unique_ptr<TSolutionList> Solutions; // only when the caller asked to collect
};

// Takes listed solutions one at a time, in the list's order.
using TSolutionSink = std::function<void(std::unique_ptr<TKavelo> Solution)>;
// A solution's values alone: bit i % 64 of Ones[i / 64] is set when cell index i holds a one.
using TValuesSink = std::function<void(const uint64_t* Ones)>;

// The count beside a listing (ListSolutions) starts on a thread of its own after DelayMs, so
// that short listings, which are over before it could help, do not share the processor with it.
// The listing waits for it at entry WaitAt; tests choose when, or leave it out (Run false).
struct TListingCount {
    bool Run = true;
    uint32_t DelayMs = 200;
    size_t WaitAt = SIZE_MAX;
};

// One member of a symmetry group: Inverted members hold the opposite of the group's value.
struct TCellPosition {
    int32_t X = 0;
    int32_t Y = 0;
    bool Inverted = false;
    bool operator==(const TCellPosition&) const = default;
};
using TPositionGroup = std::vector<TCellPosition>;
using TPositionsArray = std::vector<TPositionGroup>; // empty: no symmetry

// One cell of the grid.
struct TGridCell {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TGridCell&) const = default;
};

// What checking the entries finds. When the givens (the cells with smFixed) alone have exactly
// one solution, Wrong lists every other filled cell that differs from it; otherwise only
// Completable tells whether the filled cells still have a solution.
struct TEntryCheck {
    bool UniqueSolution = false;
    std::vector<TGridCell> Wrong; // X outer, Y inner
    bool Completable = false;
};

// How one mirror axis ties cells: not at all, to equal values, to opposite values.
enum TSymmetryMode : int32_t { symNone, symMirrored, symInverted };

// Display texts and command-line words, one row per value.
struct TDifficultyName {
    TDifficulty Value;
    const char* Label; // settings dialog and command line
};
inline constexpr TDifficultyName DifficultyNames[]
    = { { dEasy, "leicht" }, { dNormal, "normal" }, { dHard, "schwer" } };
static_assert(std::size(DifficultyNames) == dHard + 1);

struct TSolveStatusName {
    TSolveStatus Value;
    const char* Word; // command line's JSON
    const char* Message; // shown after a solver has run
};
inline constexpr TSolveStatusName SolveStatusNames[] = {
    { ssPartly, "ssPartly", "Das Rätsel wurde nur teilweise gelöst" },
    { ssSolved, "ssSolved", "Das Rätsel wurde komplett gelöst" },
    { ssWrong, "ssWrong", "Das Rätsel wurde fehlerhaft gelöst" },
};
static_assert(std::size(SolveStatusNames) == ssWrong + 1);

struct TSymmetryModeName {
    TSymmetryMode Value;
    const char* Label; // settings dialog
    const char* Word; // command line
};
inline constexpr TSymmetryModeName SymmetryModeNames[] = {
    { symNone, "keine", "keine" },
    { symMirrored, "einfach gespiegelt", "einfach" },
    { symInverted, "gespiegelt und invertiert", "invertiert" },
};
static_assert(std::size(SymmetryModeNames) == symInverted + 1);
