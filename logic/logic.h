// The puzzle object and every algorithm on it: the library's one public header, laid out as its
// table of contents, each section naming the file that holds it, by room (base/, model/,
// rules/, grid/, search/, aids/, make/; docs/architecture.md draws them). No GUI; the only I/O
// is puzzle files, read and written through the file library (files/files.h). The rooms share
// a few headers of their own, never included from outside the library.
//
// Coordinates: X is the grid column (left to right), Y the grid row (top to bottom), both
// 0 ... side-1 with side = N*N. Per-cell arrays are flat, index X*side + Y, so that walking
// an array in storage order visits X outer and Y inner, the order most loops here use.
//
//        X=0 1 2 3          block of (X, Y) = (X div N, Y div N)
//   Y=0  +---+---+          block counts index = bx*N + by
//   Y=1  |   |   |
//   Y=2  +---+---+
//   Y=3  |   |   |
//        +---+---+
#pragma once

#include "logic/base/errors.h"
#include "logic/model/types.h" // the shared types and their names

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// ---- Deductions and hints (rules/rulesolver.cpp, aids/hint.cpp) ----------------------------

// Rows, columns, blocks: the order in which the bit grids and the listing's hash number units.
enum TUnitKind : uint8_t { ukRow, ukColumn, ukBlock };

struct TUnit {
    TUnitKind Kind = ukColumn;
    int32_t Index = 0; // X of a column, Y of a row, bx*N + by of a block
    bool operator==(const TUnit&) const = default;
};

// The trivial rule completes a unit; the combined rules reason from a source unit about a
// target unit that crosses it, a line about a block or a block about a line.
enum TLogicRule : uint8_t { lrTrivial, lrLineToBlock, lrBlockToLine };

// One empty cell that a counting rule forces, and why.
struct TDeduction {
    int32_t X = 0;
    int32_t Y = 0;
    trilean Value = triUnset;
    TSolutionMethod Method = smUnknown; // smLogicTrivial or smLogicCombined
    TLogicRule Rule = lrTrivial;
    TUnit Unit; // the unit the cell is filled in (for a combined rule the target)
    TUnit Source; // the unit whose counts force the cell (for the trivial rule: Unit)
    bool operator==(const TDeduction&) const = default;
};

// Hears of a deduction just before its cell is filled.
using TDeductionNote = std::function<void(const TDeduction&)>;

// A hint for the user: the next deduction and why in German, or, without one, why not.
struct THint {
    std::optional<TDeduction> Deduction;
    std::string Text;
};

// ---- The solution path and its grade (aids/explain.cpp)
// ------------------------------------------

// The reasoning of one step: a rule; a trial, that is an assumption the rules refute; or, where
// trials deeper than 1 would cost too much, an assumption the search refutes.
enum TPathReason : uint8_t { prTrivial, prCombined, prTrial, prSearch };

struct TPathReasonName {
    TPathReason Value;
    const char* Word; // command line's JSON
    const char* Label; // summaries
};
inline constexpr TPathReasonName PathReasonNames[] = {
    { prTrivial, "trivial", "einfache Regel" },
    { prCombined, "combined", "kombinierte Regel" },
    { prTrial, "trial", "Annahme" },
    { prSearch, "search", "Probieren" },
};
static_assert(std::size(PathReasonNames) == prSearch + 1);

enum TSolutionCount : uint8_t { scNone, scUnique, scSeveral };

struct TSolutionCountName {
    TSolutionCount Value;
    const char* Word; // command line's JSON
    const char* Label; // texts
};
inline constexpr TSolutionCountName SolutionCountNames[] = {
    { scNone, "none", "keine" },
    { scUnique, "unique", "genau eine" },
    { scSeveral, "several", "mehrere" },
};
static_assert(std::size(SolutionCountNames) == scSeveral + 1);

// One cell of the path, the value it gets, and why.
struct TPathStep {
    int32_t X = 0;
    int32_t Y = 0;
    trilean Value = triUnset;
    TPathReason Reason = prTrivial;
    // Trivial: the unit that already holds all of the other value (Source the same). Combined:
    // the target, and Source the unit whose counts force it. Trial: the unit that the assumption
    // overfills in the end (Source the same). Search: none.
    TUnit Unit;
    TUnit Source;
    trilean Assumed = triUnset; // trial and search: the refuted value, the opposite of Value
    // Trial: 1 when the rules alone refute the assumption; d when trials of depth up to d - 1
    // inside it are needed. Search: 0, unknown beyond 1.
    int32_t Depth = 0;
    std::string Text; // in German, cells and units counted from 1
};

// Grades of a puzzle, by the hardest reasoning its path needs.
inline constexpr int32_t GradeTrivial = 1; // the trivial rule alone
inline constexpr int32_t GradeCombined = 2; // the combined rule too
inline constexpr int32_t GradeTrial = 3; // trials of depth 1
inline constexpr int32_t GradeDeepTrial = 4; // deeper trials

struct TGradeName {
    int32_t Grade;
    const char* Label; // what the grade needs, in texts
};
inline constexpr TGradeName GradeNames[] = {
    { GradeTrivial, "allein mit der einfachen Regel" },
    { GradeCombined, "mit der kombinierten Regel" },
    { GradeTrial, "mit Annahmen der Tiefe 1" },
    { GradeDeepTrial, "mit tieferen Annahmen" },
};
static_assert(std::size(GradeNames) == GradeDeepTrial);

// Trials that the searches for trials deeper than 1 may make along one path: some fifteen times
// what the generated 16 x 16 puzzles need at most, and half a second on a 36 x 36 one.
inline constexpr int64_t DeepTrialBudget = 300000;

struct TSolutionPath {
    std::vector<TPathStep> Steps;
    TSolutionCount Solutions = scNone;
    bool Solved = false; // the steps end in a full grid that keeps the rule
    int32_t Grade = GradeTrivial;
    std::string Ending; // how the path ends, in German
};

// ---- Errors and progress (base/errors.h, base/diagnostics.cpp) -----------------------------

// A broken internal consistency check; the message is the text followed by source file and line.
class EAssertionFailed : public EKaveloError {
public:
    // The defaults take the thrower's file and line.
    explicit EAssertionFailed(
        const std::string& Text, const char* File = __builtin_FILE(), int Line = __builtin_LINE());
};

// One line on standard error when the environment variable KAVELO_DEBUG is set; else silent.
void DebugOutput(const std::string& Text);

// ---- Random numbers (base/random.cpp) -------------------------------------------------------

// One process-wide engine (std::mt19937); a thread that works beside others takes its own.
// Uniform draws by rejection, so that a seed gives the same numbers on every standard library.
void RandomSeed(uint32_t Seed);
void UseOwnRandomEngine(); // the calling thread draws from an engine of its own from now on
uint32_t Random(uint32_t N); // uniform in 0 ... N-1, N > 0

// Draws one entry of a non-empty pool without repetition: the drawn entry's slot takes the last.
template <typename T> T DrawFrom(std::vector<T>& Pool)
{
    const uint32_t r = Random(uint32_t(Pool.size()));
    const T drawn = Pool[r];
    Pool[r] = Pool.back();
    Pool.pop_back();
    return drawn;
}
uint32_t MillisecondTicks(); // wraps after 49 days; only used for seeding and timing

// ---- Text conversion (base/codepage.cpp) ----------------------------------------------------

// UTF-8 to Windows-1252, one byte per character; characters without a byte there (and broken
// sequences) become the control byte SUB (0x1A), which the text hiding reads as a space.
std::string Utf8ToWindows1252(const std::string& Utf8);

// ---- Creation and generation settings -------------------------------------------------------

// The block sizes that the creation commands offer (sides 4, 16 and 36).
inline constexpr std::array<int32_t, 3> CreatableBlockSizes = { 2, 4, 6 };
constexpr bool Creatable(int32_t BlockSize)
{
    for (const int32_t n : CreatableBlockSizes)
        if (n == BlockSize)
            return true;
    return false;
}

// Receives the text of the generator's half-made puzzle, the snapshot, for the caller to keep.
using TSnapshotWriter = std::function<void(const std::string& Text)>;

struct TGenerateSettings {
    TSnapshotWriter WriteSnapshot; // none: no snapshot is kept
    std::optional<uint32_t> Seed; // fixed seed for reproducible runs; else the tick count
};

// ---- The puzzle -----------------------------------------------------------------------------

class TKavelo {
public:
    // Fields are read directly by the solvers and the window; only the operations write them.
    bool FChanged = false; // set by SetCell on every real change of a value
    int32_t FBlockSize = 0; // N
    int32_t FHalf = 0; // N*N div 2: zeros (and ones) in a complete line or block
    int32_t FStepCounter = 0; // SetCell calls made on this object
    std::vector<trilean> FCells; // [X*side + Y]
    std::vector<TCountTriple> FRowCounts; // [Y]
    std::vector<TCountTriple> FColCounts; // [X]
    std::vector<TCountTriple> FBlockCounts; // [bx*N + by]
    std::vector<TSolutionMethod> FMethods; // [X*side + Y]
    std::vector<int32_t> FSteps; // [X*side + Y], FStepCounter at the cell's last SetCell

    // -- Model (model/model.cpp)
    explicit TKavelo(int32_t N); // Create(N): empty grid, counts (2*FHalf, 0, 0)
    static std::unique_ptr<TKavelo> Create(int32_t N);
    TKavelo(const TKavelo&) = delete;
    TKavelo& operator=(const TKavelo&) = delete;
    int32_t Side() const { return FBlockSize * FBlockSize; }
    int32_t Index(int32_t X, int32_t Y) const { return X * Side() + Y; }
    int32_t EmptyCount() const; // from the counts, which agree with the cells
    void AllocateArrays(); // sizes arrays from FBlockSize, keeps entries that still exist
    void SetCell(int32_t X, int32_t Y, trilean Value, TSolutionMethod Method); // only writer
    void SetCellIfUnset(int32_t X, int32_t Y, trilean Value, TSolutionMethod Method);
    void SetUserCell(int32_t X, int32_t Y, trilean Value);
    void CopyCellFrom(int32_t X, int32_t Y, const TKavelo& Source); // value, method and step
    // Gives every cell (index X*side + Y) its method and step again and the step counter its
    // value, as a kept game had them. Throws EKaveloError, changing nothing, unless there is one
    // method and one step per cell, every step lies in 0 ... StepCounter and the methods exist.
    void RestoreHistory(const std::vector<int32_t>& Methods, const std::vector<int32_t>& Steps,
        int32_t StepCounter);
    trilean GetCell(int32_t X, int32_t Y) const { return FCells[Index(X, Y)]; }
    TSolutionMethod GetMethod(int32_t X, int32_t Y) const { return FMethods[Index(X, Y)]; }
    int32_t GetStep(int32_t X, int32_t Y) const { return FSteps[Index(X, Y)]; }
    TSolveStatus CheckStatus() const; // fresh tally: ssWrong beats ssPartly beats ssSolved
    std::unique_ptr<TKavelo> Clone() const; // deep copy; FChanged false
    int32_t DifficultyScore() const; // weights by method; "Fehler" on smUser/smUnknown

    // -- Text format and files (model/textformat.cpp)
    std::string ToText() const;
    void SaveToFile(const std::string& FileName) const;
    void LoadFromFile(const std::string& FileName); // all or nothing: a failed load changes nothing
    void LoadFromBytes(
        const std::string& Bytes, const std::string& SourceName); // whole file content

    // -- Rule solver (rules/rulesolver.cpp)
    void SolveLogically(); // fills what the counting rules force; FChanged false on return
    // SolveLogically on a grid that SolveLogically left, with (X, Y) set since: the same cells,
    // methods and steps, found by testing only the rows, columns and blocks that changed.
    // Filled, when given, receives the index of each cell filled, in step order. It stops and
    // returns false as soon as a row, column or block holds more than half of one value, as the
    // grid can then only be wrong.
    bool SolveLogicallyAfter(int32_t X, int32_t Y, std::vector<int32_t>* Filled = nullptr);
    // SolveLogically that tells Note of each deduction on the grid it was found on. With
    // StopWhenBroken it ends, returning false, at the first fill that gives a row, column or
    // block more than half of one value.
    bool SolveLogicallyNoting(const TDeductionNote& Note, bool StopWhenBroken);
    // Whether a unit of (X, Y) holds more than half of one value.
    bool Breaks(int32_t X, int32_t Y) const;
    // The cell SolveLogically would fill first, with the rule and units that force it; none when
    // the rules find nothing. The puzzle is not changed.
    std::optional<TDeduction> FirstDeduction() const;

    // -- Search (search/operations.cpp, the core in search/searchcore.h)
    // Every operation that can run long takes an optional TProgress; a cancelled call throws
    // ECancelled and leaves this puzzle as it was.
    int32_t CountSolutions(
        bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress = nullptr);
    TSolveResult Solve(bool AllSolutions, bool CollectSolutions, TProgress* Progress = nullptr);
    // Solve(true, true) that hands each solution to Sink instead of the result's list, in the
    // same order and the same form, once it is final. Once a count of the solutions, which runs
    // beside the listing, shows that the listing stays below its limit, each entry is final as it
    // is listed. Otherwise, and until then, the entries wait for the end.
    TSolveResult ListSolutions(
        const TSolutionSink& Sink, TProgress* Progress = nullptr, const TListingCount& Count = {});
    // The same listing for a sink that reads only the values: each solution's values are handed
    // over the moment it is found, ValueWords() words.
    TSolveResult ListSolutionValues(const TValuesSink& Sink, TProgress* Progress = nullptr);
    size_t ValueWords() const { return (FCells.size() + 63) / 64; }
    // This puzzle with the values of Ones (as a TValuesSink gets them) in its empty cells.
    std::unique_ptr<TKavelo> WithValues(const uint64_t* Ones) const;
    // WithValues(...)->ToText() of Count solutions one after the other, ValueWords() words
    // each in Values (model/textformat.cpp); made without copies of the puzzle.
    std::string TextsWithValues(const uint64_t* Values, size_t Count) const;
    // Whether a solution exists, by the existence search (search/solutionsearch.cpp); this
    // not changed.
    bool HasSolution(TProgress* Progress = nullptr) const;

    // -- Counting (search/counting.cpp)
    // The exact number of solutions, at most Limit when Limit > 0; saturates at UINT64_MAX.
    uint64_t CountAllSolutions(uint64_t Limit, TProgress* Progress = nullptr) const;

    // -- Checking the entries (aids/check.cpp)
    TEntryCheck CheckEntries(TProgress* Progress = nullptr) const; // this puzzle is not changed

    // -- Hints (aids/hint.cpp); rows, columns and blocks are counted from 1 in the texts, blocks in
    // reading order
    std::string UnitName(const TUnit& U) const; // "Spalte 3", "Zeile 1", "Block 5"
    const TCountTriple& UnitCounts(const TUnit& U) const;
    bool InUnit(const TUnit& U, int32_t X, int32_t Y) const;
    // More than FHalf zeros or ones: columns, then rows, then blocks.
    std::vector<TUnit> OverfullUnits() const;
    std::string ExplainDeduction(const TDeduction& D) const; // on the grid D was found on
    // ExplainDeduction without its closing words ("hier steht 0"): why D holds.
    std::string DeductionReason(const TDeduction& D) const;
    // Broken rules and entries that cannot be completed come first, then FirstDeduction.
    THint NextHint(TProgress* Progress = nullptr) const;

    // -- The solution path (aids/explain.cpp)
    // Every empty cell in an order a player can follow. First exactly the cells, values and order
    // of SolveLogically; then, whenever the rules stop, a trial: the first cell in reading order
    // whose one value the rules refute, else the first that trials of depth 2 refute, and so on,
    // after which the rules go on. Searches for trials deeper than 1 may make TrialBudget trials
    // in all; once they are spent, the first value in reading order that the search refutes
    // stands for them. A puzzle with one solution ends full; one with none ends at a broken row,
    // column or block; one with several where no reasoning settles a cell. This puzzle is not
    // changed.
    TSolutionPath ExplainSolution(
        TProgress* Progress = nullptr, int64_t TrialBudget = DeepTrialBudget) const;
    // ExplainSolution's grade alone: no words, and no trial deeper than needed to know it.
    int32_t Grade(TProgress* Progress = nullptr) const;

    // -- Minimizer (make/minimizer.cpp)
    void Minimize(TProgress* Progress = nullptr); // removes every given the others force

    // -- Symmetry groups (model/symmetry.cpp); builders need a side divisible by 4
    TPositionsArray HorizontalSymmetry(bool Inverted) const;
    TPositionsArray VerticalSymmetry(bool Inverted) const;
    TPositionsArray SubHorizontalSymmetry(bool Inverted) const;
    TPositionsArray SubVerticalSymmetry(bool Inverted) const;
    static bool GroupsOverlap(const TPositionGroup& G1, const TPositionGroup& G2, bool& R);
    static void MergeGroup(TPositionGroup& Dest, const TPositionGroup& Src, bool Invert);
    static TPositionsArray CombineSymmetries(
        const TPositionsArray& Groups, const TPositionsArray& Added);
    int32_t SymmetryViolations(const TPositionsArray& Groups) const;
    // The groups of the chosen axes, combined in the order horizontal, sub-horizontal,
    // vertical, sub-vertical (model/symmetrymodes.cpp).
    TPositionsArray BuildSymmetryGroups(TSymmetryMode Horizontal, TSymmetryMode SubHorizontal,
        TSymmetryMode Vertical, TSymmetryMode SubVertical) const;

    // -- Generator (make/generator.cpp)
    void Generate(TDifficulty Difficulty, const TPositionsArray& Groups,
        const TGenerateSettings& Settings, TProgress* Progress = nullptr);

    // -- Text hiding (make/texthiding.cpp); Text is Windows-1252, one byte per character
    // Returns how many characters of Text fit whole; the others are cut.
    int32_t HideText(const std::string& Text, TProgress* Progress = nullptr);
    std::string RevealText(TProgress* Progress = nullptr) const;
    // The text this puzzle carries: the revealed text, without the blanks that pad it, when
    // hiding that text again in an empty grid gives exactly this grid; none otherwise (a puzzle
    // that was not made by hiding a text, or was changed since).
    std::optional<std::string> HiddenText(TProgress* Progress = nullptr) const;
    // True for the characters that come back as themselves (in lower case): letters, the blank
    // and ! , - . ? ; every other byte comes back as a blank.
    static bool HidesAsItself(char C);

    // -- Cancellation (base/progress.cpp)
    // Runs Work on this puzzle; when it is cancelled, every field is put back before ECancelled
    // goes on. Without a Progress there is nothing to cancel and nothing is saved.
    template <typename TWork> decltype(auto) UndoOnCancel(TProgress* Progress, TWork&& Work);

private:
    TKavelo() = default; // for Clone, which fills every field itself
    // Takes Saved's fields, FChanged = Changed (base/progress.cpp).
    void RestoreFrom(TKavelo& Saved, bool Changed);
    // The work of Minimize, Generate and HideText, which wrap it in UndoOnCancel (their files).
    void MinimizeInPlace(TProgress* Progress);
    void GenerateInPlace(TDifficulty Difficulty, const TPositionsArray& Groups,
        const TGenerateSettings& Settings, TProgress* Progress);
    int32_t HideTextInPlace(const std::string& Text, TProgress* Progress);
    // Model internals (model/model.cpp). CheckStatus read off the counts, which agree with the
    // cells; the search's hot path.
    TSolveStatus CountedStatus() const;
    void AdjustCounts(int32_t X, int32_t Y, trilean Value, int32_t Delta); // one cell's tallies
    void EmptyGrid(); // every cell empty and unknown, counts as after Create
    void CopyFrom(const TKavelo& Source); // Clone into this object's arrays; FChanged false
    // CopyFrom but for the methods and steps, which keep what they held, on an object of
    // Source's size: for a search that hands over nothing but values.
    void CopyValuesFrom(const TKavelo& Source);
    // Odd block sizes from 3 on: runs the rule solver as the search's first node would and
    // tells whether the search can find no solution, so that it need not run
    // (search/oddside.cpp).
    bool NoSolutionAtOddSide();
    // Search internals (search/): the core reads and copies nodes as the model does.
    template <class TMode> friend class TSearchCore;
    // CountSolutions without the undo on cancel (operations.cpp).
    int32_t SearchInPlace(
        bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress);
    int32_t CountInPlace(TProgress* Progress); // CountSolutions(true, ..., none)
    void TakeGivensAsFixed(); // whatever holds a value now is a given
    // The single-solution search, with its way played through first (solveone.cpp).
    int32_t SearchOne(int32_t Depth, TSolutionList* List, TProgress* Progress);
    std::unique_ptr<TKavelo> Replay(int32_t Depth, int32_t X, int32_t Y,
        const std::vector<TBranchTaken>& Path, TProgress* Progress);
    // Where a search branches, and the copy-back of its solution (search.cpp).
    int32_t BranchRow(bool PreferLast) const;
    int32_t BranchColumn(int32_t Y, bool PreferLast) const;
    void BranchCell(int32_t Depth, int32_t& X, int32_t& Y) const;
    void CopyBack(const TKavelo& Solved);
};

// ---- Inline hot path of the model -----------------------------------------------------------

inline void TKavelo::SetCell(int32_t X, int32_t Y, trilean Value, TSolutionMethod Method)
{
    const int32_t i = Index(X, Y);
    ++FStepCounter;
    FMethods[i] = Method;
    FSteps[i] = FStepCounter;
    const trilean Old = FCells[i];
    if (Old == Value)
        return;
    AdjustCounts(X, Y, Old, -1);
    FCells[i] = Value;
    AdjustCounts(X, Y, Value, +1);
    FChanged = true;
}

// Read off the zeros and ones, as the empty cells' own tally starts at 2*FHalf, one short of the
// side at an odd block size.
inline int32_t TKavelo::EmptyCount() const
{
    int32_t empty = 0;
    for (const TCountTriple& row : FRowCounts)
        empty += Side() - row[tri0] - row[tri1];
    return empty;
}

inline bool TKavelo::Breaks(int32_t X, int32_t Y) const
{
    const auto over = [this](const TCountTriple& U) { return U[tri0] > FHalf || U[tri1] > FHalf; };
    return over(FColCounts[X]) || over(FRowCounts[Y])
        || over(FBlockCounts[BlockIndex(FBlockSize, X, Y)]);
}

inline void TKavelo::AdjustCounts(int32_t X, int32_t Y, trilean Value, int32_t Delta)
{
    FColCounts[X][Value] += Delta;
    FRowCounts[Y][Value] += Delta;
    FBlockCounts[BlockIndex(FBlockSize, X, Y)][Value] += Delta;
}

template <typename TWork> decltype(auto) TKavelo::UndoOnCancel(TProgress* Progress, TWork&& Work)
{
    if (!Progress)
        return Work();
    const std::unique_ptr<TKavelo> saved = Clone();
    const bool changed = FChanged;
    try {
        return Work();
    } catch (const ECancelled&) {
        RestoreFrom(*saved, changed);
        throw;
    }
}

inline void TKavelo::SetCellIfUnset(int32_t X, int32_t Y, trilean Value, TSolutionMethod Method)
{
    if (FCells[Index(X, Y)] == triUnset)
        SetCell(X, Y, Value, Method);
}
