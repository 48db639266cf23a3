// Cancelling long work leaves the puzzle as it was; progress reports rise to their totals; a
// progress object that never cancels changes no result.
#include "files/files.h"
#include "fixtures.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

// Cancels at poll number CancelAt (never when 0) and records every report.
struct TScriptedProgress : TProgress {
    // While this is 0 the && in Cancelled stops early, so Polls stays 0 as well. Once poll
    // CancelAt is reached, each later poll answers true too.
    int64_t CancelAt = 0;
    int64_t Polls = 0;
    std::vector<std::tuple<int64_t, int64_t, std::string>> Reports;
    bool Cancelled() override { return CancelAt > 0 && ++Polls >= CancelAt; }
    void Report(int64_t Done, int64_t Total, const std::string& Text) override
    {
        Reports.emplace_back(Done, Total, Text);
    }
};

// Everything a cancelled call must leave as it was.
struct TState {
    std::string Text;
    std::vector<TSolutionMethod> Methods;
    std::vector<int32_t> Steps;
    int32_t StepCounter;
    bool Changed;
    TTallies Counts;
    bool operator==(const TState&) const = default;
};

TState StateOf(const TKavelo& P)
{
    // The values fill TState in the order of its fields, so a field added or moved there has to be
    // added or moved here.
    return { P.ToText(), P.FMethods, P.FSteps, P.FStepCounter, P.FChanged, KeptCounts(P) };
}

class TTempSnapshot {
public:
    TGenerateSettings Settings(uint32_t Seed) const
    {
        // The file lies in FFolder, so this object has to outlive the work that uses the settings.
        return { SnapshotWriter({ (FFolder / "snapshot.txt").string() }), Seed };
    }

private:
    TTempFolder FFolder;
};

// A generated block-size-4 puzzle with six givens taken away: 1579 solutions.
constexpr const char* Loose16 = R"(|----|----|----|----|
|    |    |    |   1|
|1000|0110|110 |010 |
|101 |   1| 00 |    |
| 10 |0 0 |0 0 |100 |
|----|----|----|----|
|1  1|000 |10 0|0 1 |
|  1 |1  1|10 1|00  |
|01 1|1   | 0  |  01|
|  1 |1110|10 1|011 |
|----|----|----|----|
|0  0|110 |0  1| 1 0|
| 00 | 110|  10|1110|
|1   |0  0|1  1|1 01|
|0100|1 01|  01|100 |
|----|----|----|----|
|1100| 0  | 110|1110|
|1 00| 0 1|00  | 0 1|
|1101|0 0 |  10| 1  |
|1 1 |0 0 |11  | 011|
|----|----|----|----|
)";

std::unique_ptr<TKavelo> Loose()
{
    auto p = TKavelo::Create(4);
    p->LoadFromBytes(Loose16, "Loose16");
    // Starts the flag from a known false, so an operation that sets it differs from the state
    // taken before.
    p->FChanged = false;
    return p;
}

using TOperation = std::function<void(TKavelo&, TProgress*)>;

// Brings the different calls to one signature so that each test can loop over them. Return values
// are dropped; the tests judge only the puzzle and the progress object. The "Generate" entry holds
// Snapshot by reference, so the snapshot must live longer than the map.
std::map<std::string, TOperation> Operations(const TTempSnapshot& Snapshot)
{
    return {
        { "Solve one", [](TKavelo& P, TProgress* G) { P.Solve(false, false, G); } },
        { "Solve all", [](TKavelo& P, TProgress* G) { P.Solve(true, true, G); } },
        { "CountSolutions",
            [](TKavelo& P, TProgress* G) {
                TSolutionList list;
                P.CountSolutions(true, 0, &list, G);
            } },
        { "Minimize",
            [](TKavelo& P, TProgress* G) {
                // Seeding inside the lambda makes each call draw the same numbers; otherwise the
                // plain and the watched run could remove different givens and fail to compare.
                RandomSeed(3);
                P.Minimize(G);
            } },
        { "Generate",
            [&Snapshot](
                TKavelo& P, TProgress* G) { P.Generate(dHard, {}, Snapshot.Settings(7), G); } },
        { "HideText", [](TKavelo& P, TProgress* G) { P.HideText("hallo welt", G); } },
        { "RevealText", [](TKavelo& P, TProgress* G) { P.RevealText(G); } },
        { "HasSolution", [](TKavelo& P, TProgress* G) { P.HasSolution(G); } },
        { "CountAllSolutions", [](TKavelo& P, TProgress* G) { P.CountAllSolutions(0, G); } },
    };
}

} // namespace

TEST(Progress, CancelledWorkLeavesThePuzzleAsItWas)
{
    const TTempSnapshot snapshot;
    for (const auto& [name, operation] : Operations(snapshot))
        for (const int64_t cancelAt : { 1, 2, 40 }) {
            SCOPED_TRACE(name + ", cancelled at poll " + std::to_string(cancelAt));
            const auto puzzle = Loose();
            const TState before = StateOf(*puzzle);
            TScriptedProgress progress;
            progress.CancelAt = cancelAt;
            bool cancelled = false;
            try {
                operation(*puzzle, &progress);
            } catch (const ECancelled&) {
                cancelled = true;
            }
            // Quick work may end before it polls that often; otherwise it stops at once.
            EXPECT_EQ(cancelled, progress.Polls >= cancelAt);
            // Work that ran to its end may change the puzzle, so the state is compared only after
            // a cancel.
            EXPECT_TRUE(!cancelled || StateOf(*puzzle) == before);
        }
}

TEST(Progress, CancelledListingKeepsTheEntriesListedBefore)
{
    const auto puzzle = Loose();
    TSolutionList list;
    // Stands for an entry the caller already had. A size of 1 after the exception means that the
    // cancelled run neither dropped it nor left solutions of its own behind.
    list.push_back(puzzle->Clone());
    TScriptedProgress progress;
    progress.CancelAt = 500;
    EXPECT_THROW(puzzle->CountSolutions(true, 0, &list, &progress), ECancelled);
    EXPECT_EQ(list.size(), 1u);
}

TEST(Progress, ANeverCancellingProgressChangesNoResult)
{
    const TTempSnapshot snapshot;
    for (const auto& [name, operation] : Operations(snapshot)) {
        SCOPED_TRACE(name);
        // Each run needs its own puzzle, because an operation may change the one it gets.
        const auto plain = Loose();
        const auto watched = Loose();
        operation(*plain, nullptr);
        TScriptedProgress progress;
        operation(*watched, &progress);
        EXPECT_TRUE(StateOf(*watched) == StateOf(*plain));
    }
}

TEST(Progress, ReportsRiseAndEndAtTheirTotal)
{
    const TTempSnapshot snapshot;
    for (const auto& [name, operation] : Operations(snapshot)) {
        SCOPED_TRACE(name);
        const auto puzzle = Loose();
        TScriptedProgress progress;
        operation(*puzzle, &progress);
        // Per kind of work (the text), Done never falls, and counted work ends at its total.
        std::map<std::string, std::pair<int64_t, int64_t>> last; // text -> (done, total)
        for (const auto& [done, total, text] : progress.Reports) {
            // The first report of a text only sets the starting point; later ones are compared
            // with the pair before them. Reports of 10, 40 and 100 out of 100 pass as 40 >= 10 and
            // 100 >= 40, and leave (100, 100) for the check at the end.
            auto [it, added] = last.try_emplace(text, done, total);
            if (!added) {
                EXPECT_GE(done, it->second.first) << text;
                it->second = { done, total };
            }
            // A total of 0 marks work without a known end, so there is no upper bound to hold Done
            // against.
            EXPECT_TRUE(total == 0 || done <= total) << text;
        }
        for (const auto& [text, doneTotal] : last) {
            const auto [done, total] = doneTotal;
            // Reports of solutions found are exempt, as their last count may stay below the total.
            EXPECT_TRUE(total == 0 || text == "Lösungen gefunden" || done == total) << text;
        }
    }
}
