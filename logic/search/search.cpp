#include "logic/grid/bitgrid.h"
#include "logic/grid/branchchoice.h"
#include "logic/grid/statememo.h"
#include "logic/logic.h"
#include "logic/search/statehash.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The most memory a listing keeps the states of its finished subtrees in.
constexpr size_t SubtreeMemoryBytes = size_t(64) << 20;
// Where the memories of subtrees start: a listing up to its limit keeps tens of thousands.
constexpr size_t SubtreeStartSlots = size_t(1) << 16;

bool AllFilled(const TKavelo& Puzzle)
{
    int32_t empty = 0;
    for (const TCountTriple& row : Puzzle.FRowCounts)
        empty += row[triUnset];
    return empty == 0;
}

// A bit per cell (bit i % 64 of word i / 64) for the cells that hold Value, eight cells at a
// time: a listing that remembers takes the ones of every entry.
void CellsHolding(const std::vector<trilean>& Cells, trilean Value, uint64_t* Bits)
{
    constexpr uint64_t Low = 0x0101010101010101; // the low bit of every byte
    const size_t n = Cells.size();
    for (size_t first = 0; first < n; first += 64) {
        const size_t count = std::min<size_t>(64, n - first);
        uint64_t word = 0;
        for (size_t k = 0; k < count; k += 8) {
            uint64_t bytes = 0;
            std::memcpy(&bytes, &Cells[first + k], std::min<size_t>(8, count - k));
            // Values are 0 ... 2, so a byte differs from Value where its low two bits do.
            const uint64_t differ = bytes ^ (Low * Value);
            const uint64_t same = ((differ | differ >> 1) & Low) ^ Low;
            word |= (same * 0x0102040810204080) >> 56 << k; // byte j to bit j
        }
        Bits[first / 64] = count == 64 ? word : word & ((uint64_t(1) << count) - 1);
    }
}

} // namespace

// The open row with the most filled cells. Ties go to the first such row, or to the last when
// PreferLast, so that alternating depths spread the branching over the grid.
int32_t TKavelo::BranchRow(bool PreferLast) const
{
    const auto fill = [this](int32_t Y) { return FRowCounts[Y][tri0] + FRowCounts[Y][tri1]; };
    return FullestOpen(
        Side(), PreferLast, [&](int32_t Y) { return fill(Y) < 2 * FHalf; }, fill);
}

// The empty cell of row Y whose column is fullest; ties as in BranchRow.
int32_t TKavelo::BranchColumn(int32_t Y, bool PreferLast) const
{
    return FullestOpen(
        Side(), PreferLast, [&](int32_t X) { return FCells[Index(X, Y)] == triUnset; },
        [this](int32_t X) { return FColCounts[X][tri0] + FColCounts[X][tri1]; });
}

// Takes the solution's values into this node; cells without a method of their own take the
// solution's. Every cell gets a new step, column by column. Once at the search's root stands for
// the copy-back at every level of the branch that led to the solution: a level's own methods
// are its root's (after the root's rule pass) or came from the level below, the values and counts
// end as the solution's, and only the root's step numbers and counter outlive the search.
void TKavelo::CopyBack(const TKavelo& Solved)
{
    for (int32_t X = 0; X < Side(); ++X)
        for (int32_t Y = 0; Y < Side(); ++Y) {
            const TSolutionMethod own = GetMethod(X, Y);
            SetCell(X, Y, Solved.GetCell(X, Y), own == smUnknown ? Solved.GetMethod(X, Y) : own);
        }
}

namespace {

// Passes on a request to stop, but no reports: a count inside a listing must not move the
// listing's progress.
class TQuietProgress final : public TProgress {
public:
    explicit TQuietProgress(TProgress* Outer)
        : FOuter(Outer)
    {
    }
    bool Cancelled() override { return FOuter && FOuter->Cancelled(); }
    void Report(int64_t, int64_t, const std::string&) override { }

private:
    TProgress* FOuter;
};

// A count of a puzzle's solutions up to the listing limit, on a copy, on a thread of its own,
// that starts after a delay; none runs when no thread can be had. It is asked to stop, and
// joined, when it goes out of scope.
class TCountBeside final : private TProgress {
public:
    TCountBeside(const TKavelo& Puzzle, std::chrono::milliseconds Delay)
    {
        try {
            FResult = std::async(std::launch::async,
                [this, Delay, copy = std::shared_ptr<const TKavelo>(Puzzle.Clone())] {
                    if (Wait(Delay))
                        throw ECancelled();
                    const uint64_t count = copy->CountAllSolutions(SolutionListLimit, this);
                    FDone.store(true, std::memory_order_release);
                    return count;
                });
        } catch (const std::system_error&) {
        }
    }
    ~TCountBeside() override
    {
        {
            const std::lock_guard lock(FMutex);
            FStop.store(true, std::memory_order_relaxed);
        }
        FWake.notify_one();
        if (FResult.valid())
            FResult.wait();
    }
    bool Running() const { return FResult.valid(); } // not yet taken
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    uint64_t Take() { return FResult.get(); }

private:
    std::mutex FMutex;
    std::condition_variable FWake;
    std::atomic<bool> FStop = false, FDone = false;
    std::future<uint64_t> FResult;

    // Whether the count was asked to stop within Delay.
    bool Wait(std::chrono::milliseconds Delay)
    {
        std::unique_lock lock(FMutex);
        return FWake.wait_for(
            lock, Delay, [this] { return FStop.load(std::memory_order_relaxed); });
    }
    bool Cancelled() override { return FStop.load(std::memory_order_relaxed); }
    void Report(int64_t, int64_t, const std::string&) override { }
};

} // namespace

// Marking a branch cell as "only this value" in the solutions of its first value is deferred
// to the end of the search and done entry by entry: marking as the search goes would touch the
// same thousands of listed puzzles once per level, which costs more than the search itself.
//
// A subtree without a solution contributes nothing and leaves no trace: whether it is explored
// or skipped, the result, the marks and the copy-back stay the same. So every value tried is
// vetted on a bit grid that follows the search and holds the node as it is. A known solution
// of the node that agrees with the value is a solution of the value's subtree too: such a
// value needs no check, and the grid takes the cells that the rule pass then fills (the
// counting rules reach the same cells in whatever order they are applied). Any other value
// is placed on the grid, which applies the rules itself and refutes many values at once. A
// listing search then asks a complete existence search about it; the solution that answer
// finds is known for the value's subtree in turn. A single-solution search asks only once it
// keeps running into contradictions, as most never do.
struct TKavelo::TSearch {
    static constexpr int64_t ThrashingDeadEnds = 64;

    bool AllSolutions = false;
    TSolutionList* Solutions = nullptr; // collecting when AllSolutions is set as well
    TProgress* Progress = nullptr;
    int64_t Found = 0; // solutions so far, for the progress report
    int64_t DeadEnds = 0; // contradictions since the last solution
    std::optional<TBitGrid> Grid; // none where the masks do not fit
    std::vector<std::vector<uint64_t>> Witness; // [depth]: a solution of the node, if Known
    std::vector<uint8_t> Known; // [depth]
    std::vector<std::unique_ptr<TKavelo>> Spare; // [depth]: released nodes, reused as copies
    std::unique_ptr<TKavelo> Solution; // single-solution search: the solved leaf
    // Single-solution search: per depth, the branch cell (index) and the value (0 or 1) that
    // lead to the solution the search finds first; empty until played through.
    std::vector<std::pair<int32_t, int8_t>> Path;
    struct TMark {
        size_t Start, End; // entries [Start, End) of the list
        int32_t Cell; // index of the branch cell
    };
    std::vector<TMark> Marks; // laminar: two ranges are disjoint or one holds the other
    size_t Listed = 0; // entries so far, held in Solutions or handed over
    size_t FirstListed = 0; // entries the list held before the search

    // A listing with a sink holds its entries in Solutions until they are final. An entry's
    // marks are final once every branch it lies under knows whether its second value has a
    // solution, and the second value of a branch that the limit falls into is explored only by
    // its rule pass. So the entries wait for the end, unless the count that runs beside the
    // listing shows that it stays below its limit: then each branch vets its second value
    // before its first, and its first value's entries take the mark as they are listed.
    struct TBranch {
        const TKavelo* Node = nullptr;
        int32_t Cell = 0; // index of the branch cell
        trilean Second = triUnset; // the value tried second
        size_t Start = 0; // the first held entry under the first value
        bool InFirst = false; // the search is under the first value
        int8_t SecondAlive = -1; // whether the second value has a solution; -1: not known
        bool Stashed = false; // Witness is a solution of the second value, found by its vetting
        std::vector<uint64_t> Witness;
    };
    const TSolutionSink* Sink = nullptr;
    int32_t RootDepth = 0;
    TCountBeside* Count = nullptr; // the root's solutions up to the limit
    size_t WaitForCountAt = 0; // the entry at which the listing waits for the count
    bool Final = false; // the count stays below the limit: entries are final once listed
    std::vector<TBranch> Branches; // [depth], while a branch node of that depth is on the way

    // What a node's subtree lists depends only on which cells are empty, the ones each unit
    // holds and the three low bits of the depth: the rule pass, the status, the branch cell and
    // the value tried first read nothing else, and as every step fills an empty cell, the step
    // counter follows from the empty cells too. So a node in the same state as one whose
    // subtree was listed to its end lists the same solutions again: the earlier entries'
    // values, methods and steps in its empty cells, its own elsewhere, and the earlier marks
    // made within them. This holds while the limit stays out of reach, so a subtree is taken
    // again only when all its entries fit below the limit; as the list only grows, no subtree
    // kept before then met the limit either. A listing remembers while it holds its entries,
    // as the earlier entries must still be there: a listing for a sink stops when it settles.
    //
    // A listing of values alone hands each entry over at once, and keeps only its values for
    // the subtrees listed again.
    struct TListed {
        size_t Start; // entries [Start, Start + Count)
        int32_t Count;
        size_t MarksFrom, MarksTo; // the marks made within the subtree: Marks[MarksFrom, MarksTo)
        size_t FilledAt; // the node's filled cells: ListedFilled[FilledAt, ... + CellWords)
        static constexpr size_t NotKept = SIZE_MAX; // for FilledAt: no room was left
        int32_t DepthBits;
    };
    std::optional<TStateHash> Hash;
    std::optional<TStateMemo> Subtrees; // a node's state hash -> index in Listings
    std::vector<TListed> Listings;
    std::vector<TListed> Open; // of the nodes on the way that are branching
    // A subtree listed to its end below the limit holds every solution of its state, in any
    // depth's order. Below a node in such a state, seen at other depth bits, the values with a
    // solution are those that some of these solutions hold: no value needs the grid.
    std::optional<TStateMemo> Solved; // a state's hash without the depth -> index in Listings
    int32_t KnownFrom = -1; // the depth of the node whose solutions are known, if any
    std::vector<std::vector<uint32_t>> KnownAt; // [depth]: the entries agreeing with the way
    size_t CellWords = 0; // words of a bit per cell (X*side + Y)
    std::vector<uint64_t> ListedFilled; // the filled cells of the nodes of Listings
    std::vector<uint64_t> EntryOnes; // [entry * CellWords + w]: the entry's ones
    std::vector<uint64_t> CellHash; // [depth]: the hash of the node's filled cells
    std::vector<uint64_t> OnesHash; // [depth]: the hash of the ones of the node's units
    std::vector<int32_t> Gained, Gaining; // for OnesGained: [unit] ones gained, and those units
    std::vector<uint64_t> FilledCells; // [depth * CellWords + w]: the node's filled cells
    std::vector<int32_t> Filled; // the cells the last rule pass filled
    std::vector<int32_t> Tallies; // for SameState: the ones it counts per unit
    // Per column X the first block of X's band, per row Y the block of Y within it: block
    // (X/N)*N + Y/N without a division (BlockUnit).
    std::vector<int32_t> BlockOf, BlockRowOf;
    // A listing of values alone hands each entry's ones over at once; it keeps no puzzles.
    const TValuesSink* Values = nullptr;
    std::vector<uint64_t> NodeOnes; // the ones of the node listed again (TakeNodeOnes)
    bool ListingAgain = false; // within ListAgain

    bool Collecting() const { return AllSolutions && Solutions; }
    // Held entries stay until they are settled, which ends the remembering for good.
    bool Remembering() const { return Collecting() && (!Sink || Values || !Final); }
    bool LimitReached() const { return Collecting() && Listed >= size_t(SolutionListLimit); }
    void ReportSolution()
    {
        ++Found;
        DeadEnds = 0;
        if (Progress)
            Progress->Report(Found, Collecting() ? SolutionListLimit : 0, "Lösungen gefunden");
    }

    // A branch node hands itself over; the caller's own puzzle is never put in a list.
    void TakeSolution(const TKavelo& Node, std::unique_ptr<TKavelo>* Owner, int32_t Depth)
    {
        ReportSolution();
        if (Values)
            return ListValues(KeepOnes(Node));
        if (Solutions)
            List(Owner && AllSolutions ? std::move(*Owner) : Node.Clone(), Depth);
        if (Owner && !AllSolutions)
            Solution = std::move(*Owner);
    }
    void List(std::unique_ptr<TKavelo> Entry, int32_t Depth)
    {
        ++Listed;
        if (Remembering())
            KeepOnes(*Entry);
        if (!Sink)
            return Solutions->push_back(std::move(Entry));
        for (int32_t d = RootDepth; d < Depth; ++d)
            if (const TBranch& b = Branches[d]; b.InFirst && b.SecondAlive == 0)
                Entry->FMethods[b.Cell] = smBacktracking1;
        if (Final)
            return (*Sink)(std::move(Entry));
        Solutions->push_back(std::move(Entry));
        if (!ListingAgain)
            MaySettle(Depth);
    }
    // A listing of values hands over the ones of an entry, kept at Ones.
    void ListValues(const uint64_t* Ones)
    {
        ++Listed;
        (*Values)(Ones);
    }
    // Room for the next entry's ones in EntryOnes, CellWords words; KeepOnes puts Puzzle's
    // there.
    uint64_t* NewEntryOnes()
    {
        const size_t first = EntryOnes.size();
        EntryOnes.resize(first + CellWords);
        return &EntryOnes[first];
    }
    uint64_t* KeepOnes(const TKavelo& Puzzle)
    {
        uint64_t* const ones = NewEntryOnes();
        CellsHolding(Puzzle.FCells, tri1, ones);
        return ones;
    }
    void MaySettle(int32_t Depth)
    {
        if (Count && Count->Running() && (Count->Done() || Solutions->size() >= WaitForCountAt))
            Settle(Depth);
    }

    // Takes the count. Below the limit, the branches on the way to the entry at Depth learn
    // whether their second values have solutions, the held entries take their marks and go to
    // the sink, and from now on every entry does so when listed. A count that failed (out of
    // memory, say) only leaves the entries waiting for the end.
    void Settle(int32_t Depth)
    {
        uint64_t count = 0;
        try {
            count = Count->Take();
        } catch (const std::exception&) {
            return;
        }
        if (count >= uint64_t(SolutionListLimit))
            return;
        TQuietProgress quiet(Progress);
        for (int32_t d = RootDepth; d < Depth; ++d) {
            TBranch& b = Branches[d];
            if (!b.InFirst)
                continue;
            const std::unique_ptr<TKavelo> probe = b.Node->Clone();
            probe->SetCell(b.Cell / probe->Side(), b.Cell % probe->Side(), b.Second, smUnknown);
            b.SecondAlive = probe->HasSolution(&quiet);
            b.Stashed = false;
            if (!b.SecondAlive)
                for (size_t k = b.Start; k < Solutions->size(); ++k)
                    (*Solutions)[k]->FMethods[b.Cell] = smBacktracking1;
        }
        HandOver();
        Marks.clear();
        Final = true;
    }

    // A branch at Depth on (X, Y) begins; a settled listing vets its Second value now.
    void EnterBranch(const TKavelo& Node, int32_t Depth, int32_t X, int32_t Y, trilean Second)
    {
        if (size_t(Depth) >= Branches.size())
            Branches.resize(Depth + 1);
        TBranch& b = Branches[Depth];
        b.Node = &Node;
        b.Cell = Node.Index(X, Y);
        b.Second = Second;
        b.Start = Solutions->size();
        b.InFirst = true;
        b.Stashed = false;
        if (!Final || Witnessed(X, Y, Second - 1, Depth)) {
            b.SecondAlive = Final ? 1 : -1; // alive by the witness, or not known yet
            return;
        }
        const size_t mark = Grid->Mark();
        b.SecondAlive = Vet(X, Y, Second - 1, Depth, Listed);
        b.Stashed = b.SecondAlive;
        if (b.Stashed)
            b.Witness = Witness[Depth + 1];
        Grid->Undo(mark);
    }
    // Vets the second value of the branch at Depth, as Vet would, from what is known of it.
    bool VetSecond(int32_t X, int32_t Y, int32_t V, int32_t Depth)
    {
        const TBranch& b = Branches[Depth];
        if (b.SecondAlive < 0 || (b.SecondAlive && !b.Stashed))
            return Vet(X, Y, V, Depth, Listed);
        if (!b.SecondAlive)
            return false;
        Grow(Depth + 1);
        Grid->Place(X, Y, V);
        if (!Grid->Propagate())
            throw EAssertionFailed("Vorab geprüfter Wert widerlegt");
        Known[Depth + 1] = 1;
        Witness[Depth + 1] = b.Witness;
        return true;
    }
    // The held entries, marked, go to the sink at the end of the search.
    void HandOver()
    {
        ApplyMarks([this](size_t k) { (*Sink)(std::move((*Solutions)[k])); });
        Solutions->clear();
    }

    // The root: the grid starts from it, with nothing known about its solutions. False when the
    // grid already sees that the root has none.
    bool StartGrid(const TKavelo& Root, int32_t Depth)
    {
        Grid.emplace(Root.FBlockSize, Progress);
        Grid->Load(Root);
        if (!Grid->Propagate())
            return false;
        Known.assign(Depth + 1, 0);
        Witness.resize(Depth + 1);
        return true;
    }

    // A copy of Node for depth Depth, in a released node's arrays where there is one. A
    // listing of values never reads a node's methods and steps, so it leaves them as they were.
    std::unique_ptr<TKavelo> Copy(const TKavelo& Node, int32_t Depth)
    {
        if (size_t(Depth) < Spare.size() && Spare[Depth]) {
            std::unique_ptr<TKavelo> copy = std::move(Spare[Depth]);
            if (Values)
                copy->CopyValuesFrom(Node);
            else
                copy->CopyFrom(Node);
            return copy;
        }
        return Node.Clone();
    }
    void Release(std::unique_ptr<TKavelo> Node, int32_t Depth)
    {
        if (!Node)
            return;
        if (size_t(Depth) >= Spare.size())
            Spare.resize(Depth + 1);
        Spare[Depth] = std::move(Node);
    }

    // Whether a known solution of the node at Depth agrees with value V (0 or 1) at (X, Y).
    bool Witnessed(int32_t X, int32_t Y, int32_t V, int32_t Depth) const
    {
        return size_t(Depth) < Known.size() && Known[Depth]
            && int32_t(Witness[Depth][X] >> Y & 1) == V;
    }
    void Grow(int32_t Depth)
    {
        if (Known.size() < size_t(Depth) + 1) {
            Known.resize(Depth + 1, 0);
            Witness.resize(Depth + 1);
        }
    }

    // After the rule pass of a witnessed value's node at Depth: the grid takes the node's cells,
    // Cell and those the pass filled, and the witness stays known.
    void Follow(const TKavelo& Node, int32_t Cell, int32_t Depth)
    {
        Grow(Depth);
        const int32_t side = Node.Side();
        Grid->Take(Cell / side, Cell % side, Node.FCells[Cell] - 1);
        for (const int32_t i : Filled)
            Grid->Take(i / side, i % side, Node.FCells[i] - 1);
        Known[Depth] = 1;
        Witness[Depth] = Witness[Depth - 1];
    }

    // Whether value V (0 or 1) at (X, Y), not witnessed, may leave the node at Depth a
    // solution; false only when it provably leaves none. On true the grid holds the value and
    // what it forces, and Known[Depth + 1] tells whether Witness[Depth + 1] is a solution of it.
    // The entries listed from Since on are solutions of the node.
    bool Vet(int32_t X, int32_t Y, int32_t V, int32_t Depth, size_t Since)
    {
        Grow(Depth + 1);
        TBitGrid& grid = *Grid;
        Known[Depth + 1] = 0;
        const bool ask = AllSolutions ? !LimitReached() : DeadEnds > ThrashingDeadEnds;
        const bool swapped = ask && SwapKnown(X, Y, V, Depth, Since);
        grid.Place(X, Y, V);
        if (!grid.Propagate()) {
            if (swapped)
                throw EAssertionFailed("Getauschte Lösung widerlegt");
            return false;
        }
        if (!ask)
            return true;
        if (swapped) {
            Known[Depth + 1] = 1;
            return true;
        }
        const size_t mark = grid.Mark();
        // The node's solution holds the other value here: the relaxation starts from it.
        const bool found
            = Known[Depth] ? grid.FindCompletion(Witness[Depth]) : grid.FindCompletion();
        if (found) {
            Known[Depth + 1] = 1;
            Witness[Depth + 1] = grid.SolutionOnes();
        }
        grid.Undo(mark);
        return found;
    }

    // Whether a known solution of the node at Depth, its witness or one of the last entries
    // listed from Since on, turns to value V at (X, Y) by a swap of empty cells: that is a
    // solution of the value's node, and becomes its witness.
    bool SwapKnown(int32_t X, int32_t Y, int32_t V, int32_t Depth, size_t Since)
    {
        constexpr size_t Tried = 4;
        if (Known[Depth] && int32_t(Witness[Depth][X] >> Y & 1) != V
            && Grid->SwapInto(Witness[Depth], X, Y, V, Witness[Depth + 1]))
            return true;
        if (!Remembering())
            return false;
        const int32_t side = Grid->Side();
        const size_t cell = size_t(X * side + Y);
        for (size_t k = Listed; k > Since && k + Tried > Listed; --k) {
            const uint64_t* const ones = &EntryOnes[(k - 1 - FirstListed) * CellWords];
            if (int32_t(ones[cell / 64] >> (cell % 64) & 1) != V
                && Grid->SwapInto(ones, side, X, Y, V, Witness[Depth + 1]))
                return true;
        }
        return false;
    }

    // Plays the single-solution search through on the grid from its node at Depth, as the
    // search itself would branch: the grid's rules reach the rule solver's cells, and a value
    // whose propagation fails is a node the rules find wrong. On true, Path holds the way down
    // to the first solution. Values are vetted as the search itself vets them.
    bool PlayThrough(int32_t Depth)
    {
        PollCancel(Progress);
        TBitGrid& grid = *Grid;
        if (grid.Full())
            return true;
        int32_t X = 0, Y = 0;
        grid.BranchCell(Depth & 1, Depth & 2, X, Y);
        for (int32_t i = 1; i <= 2; ++i) {
            const int32_t value = (Depth & 4 ? OppositeValue[i] : trilean(i)) - 1;
            const size_t mark = grid.Mark();
            if (Vet(X, Y, value, Depth, Listed) && PlayThrough(Depth + 1)) {
                if (Path.size() < size_t(Depth) + 1)
                    Path.resize(Depth + 1);
                Path[Depth] = { X * grid.Side() + Y, int8_t(value) };
                grid.Undo(mark);
                return true;
            }
            ++DeadEnds;
            grid.Undo(mark);
        }
        return false;
    }
    bool Following() const { return !Path.empty(); }

    // Before the node at Depth (not the root) in state State branches: the number of entries
    // listed again when a node in the same state listed its subtree before, else 0.
    [[gnu::noinline]] int32_t ListedBefore(const TKavelo& Node, int32_t Depth, uint64_t State)
    {
        uint64_t index = 0;
        if (Subtrees->Find(&State, index)
            && Listed + size_t(Listings[index].Count) <= size_t(SolutionListLimit)
            && SameState(Node, Depth, index))
            return ListAgain(Node, Depth, Listings[index]);
        return 0;
    }
    // Before the node at Depth branches, outside a subtree whose solutions are known: whether
    // a node in its state, at any depth bits, listed them all before. A listing that hands its
    // entries to a sink that reads more than values may settle and vet on the grid again, so
    // it does not take them.
    void MayKnow(const TKavelo& Node, int32_t Depth, uint64_t State)
    {
        uint64_t index = 0;
        const uint64_t depthless = State ^ Hash->DepthBits(Depth & 7);
        if (KnownFrom >= 0 || (Sink && !Values) || !Solved->Find(&depthless, index)
            || !SameState(Node, Depth, index, true))
            return;
        KnownFrom = Depth;
        if (KnownAt.size() <= size_t(Depth) + 1)
            KnownAt.resize(size_t(Depth) + 2);
        std::vector<uint32_t>& known = KnownAt[size_t(Depth)];
        known.clear();
        for (int32_t k = 0; k < Listings[index].Count; ++k)
            known.push_back(uint32_t(Listings[index].Start - FirstListed + size_t(k)));
    }
    bool Knows(int32_t Depth) const { return KnownFrom >= 0 && Depth >= KnownFrom; }
    // Whether value V (0 or 1) at Cell has a solution below the node at Depth, whose solutions
    // are known; those that hold it become the known ones of the value's node.
    bool KnownAlive(int32_t Cell, int32_t V, int32_t Depth)
    {
        if (KnownAt.size() <= size_t(Depth) + 1)
            KnownAt.resize(size_t(Depth) + 2);
        std::vector<uint32_t>& below = KnownAt[size_t(Depth) + 1];
        below.clear();
        const size_t word = size_t(Cell) / 64;
        const uint32_t bit = uint32_t(Cell) % 64;
        for (const uint32_t k : KnownAt[size_t(Depth)])
            if (int32_t(EntryOnes[k * CellWords + word] >> bit & 1) == V)
                below.push_back(k);
        return !below.empty();
    }
    // A node with one known solution has no other in its subtree, in whatever order the
    // search would explore it: a listing of values takes that one without going down. (The way
    // down would decide the methods and steps of a whole entry.)
    bool KnowsOnlyOne(int32_t Depth) const
    {
        return Values && Knows(Depth) && KnownAt[size_t(Depth)].size() == 1;
    }
    // Whether the value just tried at the node at Depth has only one known solution, which
    // is listed so while the limit is still ahead: the value's node lists it whether or not
    // its rule pass fills everything.
    bool KnowsOnlyOneBelow(int32_t Depth) const
    {
        return Values && KnownAt[size_t(Depth) + 1].size() == 1 && !LimitReached();
    }
    // Lists known solution Entry (of the node at Depth, or of a value below it) as a
    // solution of Node.
    int32_t ListTheKnownOne(const TKavelo& Node, int32_t Depth, uint32_t Entry)
    {
        TakeNodeOnes(Node);
        ReportSolution();
        ListValues(AgainOnes(Depth, FirstListed + Entry, NewEntryOnes()));
        return 1;
    }
    // Around the branching of a node that ListedBefore did not list. A subtree without a
    // solution keeps nothing within it, so its filled cells are the last ones kept when they
    // are dropped. Once the kept filled cells fill their share of memory, no more subtrees are
    // kept.
    void BeginListing(int32_t Depth)
    {
        const bool room
            = (ListedFilled.size() + CellWords) * sizeof(uint64_t) <= SubtreeMemoryBytes;
        Open.push_back({ Listed, 0, Marks.size(), 0, room ? ListedFilled.size() : TListed::NotKept,
            Depth & 7 });
        if (!room)
            return;
        const auto filled = FilledCells.begin() + ptrdiff_t(size_t(Depth) * CellWords);
        ListedFilled.insert(ListedFilled.end(), filled, filled + ptrdiff_t(CellWords));
    }
    void EndListing(uint64_t State, int32_t Depth, int32_t Result)
    {
        TListed listed = Open.back();
        Open.pop_back();
        if (KnownFrom == Depth)
            KnownFrom = -1;
        if (listed.FilledAt == TListed::NotKept)
            return;
        if (Result > 0 && Remembering()) {
            listed.Count = Result;
            listed.MarksTo = Marks.size();
            Subtrees->Keep(&State, Listings.size());
            // Below the limit now, so none of its nodes gave up at it.
            if (!LimitReached()) {
                const uint64_t depthless = State ^ Hash->DepthBits(Depth & 7);
                Solved->Keep(&depthless, Listings.size());
            }
            Listings.push_back(listed);
        } else if (Result == 0)
            ListedFilled.resize(ListedFilled.size() - CellWords);
    }
    void StartRemembering(const TKavelo& Root)
    {
        Hash.emplace(Root.FBlockSize);
        Subtrees.emplace(1, SubtreeMemoryBytes, SubtreeStartSlots);
        Solved.emplace(1, SubtreeMemoryBytes, SubtreeStartSlots);
        CellWords = Root.ValueWords();
        const int32_t N = Root.FBlockSize;
        Gained.assign(3 * size_t(Root.Side()), 0);
        BlockOf.resize(size_t(Root.Side()));
        BlockRowOf.resize(size_t(Root.Side()));
        for (int32_t i = 0; i < Root.Side(); ++i) {
            BlockOf[size_t(i)] = i / N * N;
            BlockRowOf[size_t(i)] = i / N;
        }
        // Address space only: pages are taken as they are written, and nothing is copied to
        // grow.
        ListedFilled.reserve(SubtreeMemoryBytes / sizeof(uint64_t));
        EntryOnes.reserve(size_t(SolutionListLimit) * CellWords);
    }
    // The hash of the node's state at Depth after its rule pass, which filled Changed (-1 at
    // the search's root) and the cells in Filled. Its filled cells, and their parts of the
    // hash, are kept for its children.
    uint64_t StateOf(const TKavelo& Node, int32_t Depth, int32_t Changed)
    {
        const size_t depth = size_t(Depth);
        if (CellHash.size() <= depth) {
            CellHash.resize(depth + 1);
            OnesHash.resize(depth + 1);
            FilledCells.resize((depth + 1) * CellWords);
        }
        uint64_t& cells = CellHash[depth];
        uint64_t& ones = OnesHash[depth];
        uint64_t* const filled = &FilledCells[depth * CellWords];
        if (Changed < 0) {
            cells = Hash->FilledCells(Node);
            ones = Hash->Ones(Node);
            CellsHolding(Node.FCells, triUnset, filled);
            for (size_t i = 0; i < Node.FCells.size(); ++i)
                filled[i / 64] ^= uint64_t(1) << (i % 64);
        } else {
            std::copy_n(filled - CellWords, CellWords, filled);
            cells = CellHash[depth - 1] ^ Hash->Cell(Changed);
            filled[size_t(Changed) / 64] |= uint64_t(1) << (Changed % 64);
            for (const int32_t i : Filled) {
                cells ^= Hash->Cell(i);
                filled[size_t(i) / 64] |= uint64_t(1) << (i % 64);
            }
            ones = OnesHash[depth - 1] ^ OnesGained(Node, Changed);
        }
        return cells ^ ones ^ Hash->DepthBits(Depth & 7);
    }
    // The unit number of the block of (X, Y): rows, then columns, then blocks.
    int32_t BlockUnit(int32_t Side, int32_t X, int32_t Y) const
    {
        return 2 * Side + BlockOf[size_t(X)] + BlockRowOf[size_t(Y)];
    }
    // How the ones part of the hash changed from the parent to Node: only the units of the cells
    // filled since, Changed and those in Filled, can hold more ones.
    uint64_t OnesGained(const TKavelo& Node, int32_t Changed)
    {
        const int32_t side = Node.Side();
        const auto gain = [&](int32_t Cell) {
            if (Node.FCells[size_t(Cell)] != tri1)
                return;
            const int32_t x = Cell / side, y = Cell % side;
            for (const int32_t unit : { y, side + x, BlockUnit(side, x, y) })
                if (Gained[size_t(unit)]++ == 0)
                    Gaining.push_back(unit);
        };
        gain(Changed);
        for (const int32_t i : Filled)
            gain(i);
        uint64_t change = 0;
        for (const int32_t unit : Gaining) {
            const TCountTriple& counts = unit < side ? Node.FRowCounts[size_t(unit)]
                : unit < 2 * side                    ? Node.FColCounts[size_t(unit - side)]
                                                     : Node.FBlockCounts[size_t(unit - 2 * side)];
            const int32_t now = counts[tri1];
            change ^= Hash->UnitOnes(unit, now - Gained[size_t(unit)]) ^ Hash->UnitOnes(unit, now);
            Gained[size_t(unit)] = 0;
        }
        Gaining.clear();
        return change;
    }
    // Whether Node is in the state of the node whose subtree Listings[Index] lists: the same
    // depth bits and empty cells, and elsewhere the ones that the subtree's first entry holds.
    // Node's filled cells are those StateOf kept for Depth.
    bool SameState(const TKavelo& Node, int32_t Depth, size_t Index, bool AnyDepth = false)
    {
        const TListed& listed = Listings[Index];
        if (!AnyDepth && (Depth & 7) != listed.DepthBits)
            return false;
        const uint64_t* earlier = &ListedFilled[listed.FilledAt];
        if (!std::equal(earlier, earlier + CellWords, &FilledCells[size_t(Depth) * CellWords]))
            return false;
        const uint64_t* ones = &EntryOnes[(listed.Start - FirstListed) * CellWords];
        const int32_t side = Node.Side();
        Tallies.assign(3 * size_t(side), 0); // rows, columns, blocks
        // Column by column, at most 64 cells at a time; only the filled cells holding a one are
        // visited.
        for (int32_t x = 0; x < side; ++x)
            for (int32_t top = 0; top < side; top += 64) {
                const int32_t count = std::min(64, side - top);
                const size_t first = size_t(x) * size_t(side) + size_t(top);
                uint64_t held
                    = TBitGrid::Bits(ones, first, count) & TBitGrid::Bits(earlier, first, count);
                Tallies[size_t(side + x)] += std::popcount(held);
                for (; held != 0; held &= held - 1) {
                    const int32_t y = top + std::countr_zero(held);
                    ++Tallies[size_t(y)];
                    ++Tallies[size_t(BlockUnit(side, x, y))];
                }
            }
        for (int32_t u = 0; u < side; ++u)
            if (Tallies[size_t(u)] != Node.FRowCounts[u][tri1]
                || Tallies[size_t(side + u)] != Node.FColCounts[u][tri1]
                || Tallies[size_t(2 * side + u)] != Node.FBlockCounts[u][tri1])
                return false;
        return true;
    }
    // Lists the entries of Earlier again under Node.
    int32_t ListAgain(const TKavelo& Node, int32_t Depth, const TListed& Earlier)
    {
        const size_t start = Listed;
        // Held entries settle only after all, with their marks: settling hands the held
        // entries over, the earlier ones too.
        ListingAgain = true;
        if (Values)
            TakeNodeOnes(Node);
        for (int32_t k = 0; k < Earlier.Count; ++k) {
            const size_t from = Earlier.Start + size_t(k);
            ReportSolution();
            if (Values)
                ListValues(AgainOnes(Depth, from, NewEntryOnes()));
            else
                List(Again(Node, *(*Solutions)[from]), Depth);
        }
        for (size_t m = Earlier.MarksFrom; m < Earlier.MarksTo; ++m) {
            const TMark mark = Marks[m];
            Marks.push_back({ mark.Start - Earlier.Start + start, mark.End - Earlier.Start + start,
                mark.Cell });
        }
        ListingAgain = false;
        if (Sink && !Values)
            MaySettle(Depth);
        return Earlier.Count;
    }
    // Node with the values, methods and steps of the held entry Old in its empty cells. The
    // same empty cells mean the same number of steps since the root, so the steps carry over.
    static std::unique_ptr<TKavelo> Again(const TKavelo& Node, const TKavelo& Old)
    {
        std::unique_ptr<TKavelo> entry = Node.Clone();
        for (size_t i = 0; i < Node.FCells.size(); ++i)
            if (Node.FCells[i] == triUnset) {
                entry->FCells[i] = Old.FCells[i];
                entry->FMethods[i] = Old.FMethods[i];
                entry->FSteps[i] = Old.FSteps[i];
            }
        entry->FRowCounts = Old.FRowCounts;
        entry->FColCounts = Old.FColCounts;
        entry->FBlockCounts = Old.FBlockCounts;
        entry->FStepCounter = Old.FStepCounter;
        entry->FChanged = Old.FChanged;
        return entry;
    }
    void TakeNodeOnes(const TKavelo& Node)
    {
        NodeOnes.resize(CellWords);
        CellsHolding(Node.FCells, tri1, NodeOnes.data());
    }
    // Puts at Ones the ones of entry From within the empty cells of the node at Depth, whose
    // own are in NodeOnes.
    const uint64_t* AgainOnes(int32_t Depth, size_t From, uint64_t* Ones) const
    {
        const uint64_t* earlier = &EntryOnes[(From - FirstListed) * CellWords];
        const uint64_t* filled = &FilledCells[size_t(Depth) * CellWords];
        for (size_t w = 0; w < CellWords; ++w)
            Ones[w] = (earlier[w] & ~filled[w]) | NodeOnes[w];
        return Ones;
    }

    // Marks every entry; Marked(k) is called once entry k has its marks, while its methods
    // are still in the cache.
    template <typename TMarked = void (*)(size_t)> void ApplyMarks(TMarked Marked = [](size_t) {})
    {
        std::sort(Marks.begin(), Marks.end(), [](const TMark& a, const TMark& b) {
            return a.Start != b.Start ? a.Start < b.Start : a.End > b.End;
        });
        std::vector<TMark> open; // the ranges holding entry k, innermost last
        size_t next = 0;
        for (size_t k = 0; k < Solutions->size(); ++k) {
            while (!open.empty() && open.back().End <= k)
                open.pop_back();
            for (; next < Marks.size() && Marks[next].Start == k; ++next)
                open.push_back(Marks[next]);
            for (const TMark& m : open)
                (*Solutions)[k]->FMethods[m.Cell] = smBacktracking1;
            Marked(k);
        }
    }
};

int32_t TKavelo::CountSolutions(
    bool AllSolutions, int32_t Depth, TSolutionList* Solutions, TProgress* Progress)
{
    if (NoSolutionAtOddSide())
        return 0;
    if (AllSolutions && !Solutions && TBitGrid::Fits(FBlockSize))
        return UndoOnCancel(Progress, [&] { return CountInPlace(Progress); });
    TSearch search;
    search.AllSolutions = AllSolutions;
    search.Solutions = Solutions;
    search.Progress = Progress;
    return RunSearch(search, Depth);
}

// Runs Search from this node at Depth; a cancelled search leaves its list as it found it.
int32_t TKavelo::RunSearch(TSearch& Search, int32_t Depth)
{
    TSolutionList* const solutions = Search.Solutions;
    const size_t listed = solutions ? solutions->size() : 0;
    Search.Listed = listed;
    Search.FirstListed = listed;
    if (Search.Remembering())
        Search.StartRemembering(*this);
    Search.RootDepth = Depth;
    try {
        return UndoOnCancel(Search.Progress, [&] {
            const int32_t result = SearchNode(Search, Depth, nullptr, -1, false);
            if (Search.Sink)
                Search.HandOver();
            else if (Search.Collecting())
                Search.ApplyMarks();
            if (result > 0 && !Search.AllSolutions && Search.Solution)
                CopyBack(*Search.Solution);
            return result;
        });
    } catch (const ECancelled&) {
        if (solutions)
            solutions->resize(listed);
        throw;
    }
}

// Without a list only the number of solutions is asked for, and the number does not depend on
// the order of the search: after the root's own rule pass, the count on bit masks gives it.
// Beyond what 32 bits hold it stays at the largest value.
int32_t TKavelo::CountInPlace(TProgress* Progress)
{
    SolveLogically();
    switch (CountedStatus()) {
    case ssSolved:
        return 1;
    case ssWrong:
        return 0;
    case ssPartly:
        break;
    }
    return int32_t(std::min<uint64_t>(CountAllSolutions(0, Progress), INT32_MAX));
}

int32_t TKavelo::SearchNode(TSearch& Search, int32_t Depth, std::unique_ptr<TKavelo>* Owner,
    int32_t Changed, bool Witnessed)
{
    PollCancel(Search.Progress);
    TSolveStatus status = ssWrong;
    if (Changed < 0) {
        SolveLogically();
        status = CountedStatus();
    } else {
        // The parent was consistent, and the pass stops at the first unit it overfills: when
        // it goes to its end, the node is consistent, and solved once full.
        const bool whole = SolveLogicallyAfter(Changed / Side(), Changed % Side(),
            Witnessed || Search.Remembering() ? &Search.Filled : nullptr);
        if (Witnessed)
            Search.Follow(*this, Changed, Depth);
        if (whole)
            status = AllFilled(*this) ? ssSolved : ssPartly;
    }
    switch (status) {
    case ssSolved:
        Search.TakeSolution(*this, Owner, Depth);
        return 1;
    case ssWrong:
        ++Search.DeadEnds;
        return 0;
    case ssPartly:
        break;
    }
    if (Search.LimitReached())
        return 0;
    // A node in the state of one listed before lists the same again (see TSearch).
    const bool remembering = Search.Remembering();
    const uint64_t state = remembering ? Search.StateOf(*this, Depth, Changed) : 0;
    if (remembering && Owner) {
        if (const int32_t again = Search.ListedBefore(*this, Depth, state); again > 0)
            return again;
        Search.MayKnow(*this, Depth, state);
        Search.BeginListing(Depth);
    }

    // The three low bits of the depth vary row ties, column ties and the value tried first.
    const int32_t Y = BranchRow(Depth & 1);
    if (Y < 0)
        throw EAssertionFailed("Keine Zeile vorhanden");
    const int32_t X = BranchColumn(Y, Depth & 2);
    if (X < 0)
        throw EAssertionFailed("Keine Spalte vorhanden");
    if (!Owner && TBitGrid::Fits(FBlockSize)) {
        if (!Search.StartGrid(*this, Depth))
            return 0;
        // One solution: the way to it is found on the grid first, so that the search takes
        // no value in vain.
        if (!Search.AllSolutions && !Search.PlayThrough(Depth))
            return 0;
    }
    const int32_t result = Search.KnowsOnlyOne(Depth)
        ? Search.ListTheKnownOne(*this, Depth, Search.KnownAt[size_t(Depth)][0])
        : BranchOn(Search, Depth, Owner, X, Y);
    if (remembering && Owner)
        Search.EndListing(state, Depth, result);
    return result;
}

// Both values of (X, Y) in the order the depth gives, each on a copy of this node. When the
// second value has no solution, the first value's listed solutions get their mark.
int32_t TKavelo::BranchOn(
    TSearch& Search, int32_t Depth, std::unique_ptr<TKavelo>* Owner, int32_t X, int32_t Y)
{
    TSolutionList* const solutions = Search.Solutions;
    const size_t start = Search.Collecting() ? solutions->size() : 0;
    const size_t listed = Search.Listed; // the second value's vetting may use the first's
    // the branch is kept in Search.Branches
    const bool handing = Search.Sink && Search.Grid && !Search.Values;
    if (handing)
        Search.EnterBranch(*this, Depth, X, Y, Depth & 4 ? OppositeValue[2] : trilean(2));
    int32_t result = 0;
    for (int32_t i = 1; i <= 2; ++i) {
        const trilean value = Depth & 4 ? OppositeValue[i] : trilean(i);
        const bool second = handing && i == 2;
        if (second)
            Search.Branches[Depth].InFirst = false;
        if (Search.Following()) {
            if (Search.Path[Depth].first != Index(X, Y))
                throw EAssertionFailed("Weg zur Lösung verfehlt");
            if (Search.Path[Depth].second != value - 1)
                continue; // no solution, as the play-through found
        }
        const size_t mark = Search.Grid ? Search.Grid->Mark() : 0;
        const bool known = Search.Knows(Depth); // the grid stays as it is
        const bool witnessed = !known && Search.Grid && !Search.Following()
            && Search.Witnessed(X, Y, value - 1, Depth);
        int32_t r = 0;
        const auto vet = [&] {
            if (known)
                return Search.KnownAlive(Index(X, Y), value - 1, Depth);
            return second ? Search.VetSecond(X, Y, value - 1, Depth)
                          : Search.Vet(X, Y, value - 1, Depth, i == 2 ? listed : Search.Listed);
        };
        const bool alive = !Search.Grid || Search.Following() || witnessed || vet();
        // Without a grid nothing is vetted, so the known solutions below are not sorted out.
        if (alive && known && Search.Grid && Search.KnowsOnlyOneBelow(Depth))
            r = Search.ListTheKnownOne(*this, Depth, Search.KnownAt[size_t(Depth) + 1][0]);
        else if (alive) {
            // A listing search never looks at a branch node again after its last value, nor a
            // single-solution search after the value on the way to its solution, so that value
            // is tried on the node itself instead of a copy. The caller's own puzzle is spared.
            const bool inPlace = ((i == 2 && Search.AllSolutions) || Search.Following()) && Owner;
            std::unique_ptr<TKavelo> child = inPlace ? nullptr : Search.Copy(*this, Depth + 1);
            TKavelo& node = inPlace ? *this : *child;
            node.SetCell(X, Y, value, i == 2 && result == 0 ? smBacktracking1 : smBacktracking2);
            r = node.SearchNode(
                Search, Depth + 1, inPlace ? Owner : &child, Index(X, Y), witnessed);
            Search.Release(std::move(child), Depth + 1);
        } else
            ++Search.DeadEnds;
        if (Search.Grid)
            Search.Grid->Undo(mark);
        if (second && Search.Branches[Depth].SecondAlive == 1 && r == 0 && Search.Final)
            throw EAssertionFailed("Vorab geprüfter Wert ohne Lösung");
        if (r > 0) {
            result += r;
            if (!Search.AllSolutions)
                return result;
        } else if (Search.Collecting() && !Search.Final && start < solutions->size()) {
            // The first value's solutions were listed before the second value failed.
            Search.Marks.push_back({ start, solutions->size(), Index(X, Y) });
        }
    }
    return result;
}

void TKavelo::TakeGivensAsFixed()
{
    // Typed cells included.
    for (size_t i = 0; i < FCells.size(); ++i)
        FMethods[i] = FCells[i] != triUnset ? smFixed : smUnknown;
}

TSolveResult TKavelo::Solve(bool AllSolutions, bool CollectSolutions, TProgress* Progress)
{
    return UndoOnCancel(Progress, [&] {
        const uint32_t started = MillisecondTicks();
        TSolveResult result;
        if (CollectSolutions)
            result.Solutions = std::make_unique<TSolutionList>();
        TakeGivensAsFixed();
        result.SolutionCount = CountSolutions(AllSolutions, 0, result.Solutions.get(), Progress);
        result.Solved = result.SolutionCount > 0;
        DebugOutput("Solve " + std::to_string(MillisecondTicks() - started) + " ms");
        return result;
    });
}

TSolveResult TKavelo::ListSolutions(
    const TSolutionSink& Sink, TProgress* Progress, const TListingCount& Count)
{
    return List(&Sink, nullptr, Progress, Count);
}

TSolveResult TKavelo::ListSolutionValues(const TValuesSink& Sink, TProgress* Progress)
{
    return List(nullptr, &Sink, Progress, TListingCount { false });
}

std::unique_ptr<TKavelo> TKavelo::WithValues(const uint64_t* Ones) const
{
    std::unique_ptr<TKavelo> entry = Clone();
    for (size_t i = 0; i < FCells.size(); ++i)
        if (FCells[i] == triUnset)
            entry->FCells[i] = Ones[i / 64] >> (i % 64) & 1 ? tri1 : tri0;
    const TCountTriple full { 0, FHalf, FHalf };
    for (auto* counts : { &entry->FRowCounts, &entry->FColCounts, &entry->FBlockCounts })
        std::fill(counts->begin(), counts->end(), full);
    return entry;
}

TSolveResult TKavelo::List(const TSolutionSink* Sink, const TValuesSink* Values,
    TProgress* Progress, const TListingCount& Count)
{
    return UndoOnCancel(Progress, [&] {
        TakeGivensAsFixed();
        TSolveResult result;
        if (!NoSolutionAtOddSide()) {
            TSolutionList held;
            TSearch search;
            search.AllSolutions = true;
            search.Solutions = &held;
            search.Progress = Progress;
            search.Sink = Sink;
            search.Values = Values;
            std::optional<TCountBeside> count;
            if (Count.Run && TBitGrid::Fits(FBlockSize)) {
                count.emplace(*this, std::chrono::milliseconds(Count.DelayMs));
                search.Count = &*count;
                search.WaitForCountAt = Count.WaitAt;
            }
            result.SolutionCount = RunSearch(search, 0);
        }
        result.Solved = result.SolutionCount > 0;
        return result;
    });
}
