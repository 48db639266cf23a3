// Speed of generation, minimizing and text hiding; every case is seeded. Ratios are measured in
// one run, both sides taken in turn, so that they meet the same load.
#include "bench/benchfolder.h"
#include "files/files.h"
#include "logic/logic.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start)
{
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

constexpr char Text30[] = "Kavelo versteckt Texte, gern!?";
// sizeof counts the closing zero, so 31 bytes are the 30 characters in the benchmarks' names.
static_assert(sizeof(Text30) == 31);

std::string SnapshotFile()
{
    return (BenchFolder("kavelo-bench-generation") / "snapshot.txt").string();
}

// One puzzle per iteration, seeds 1, 2, ... so that a run sees a spread of puzzles.
void BM_Generate(benchmark::State& state)
{
    const auto N = int32_t(state.range(0));
    const auto difficulty = TDifficulty(state.range(1));
    const std::string snapshot = SnapshotFile();
    uint32_t seed = 0;
    for (auto _ : state) {
        auto p = TKavelo::Create(N);
        p->Generate(difficulty, {}, { SnapshotWriter({ snapshot }), ++seed });
        benchmark::DoNotOptimize(p->FCells.data());
    }
    state.SetLabel(DifficultyNames[difficulty].Label);
}
BENCHMARK(BM_Generate)
    ->ArgsProduct({ { 4, 6 }, { dEasy, dNormal, dHard } })
    ->Unit(benchmark::kMillisecond);

// What the snapshot on disk adds to a 16 x 16 "normal" puzzle: each seed made with the snapshot
// and without. Timed: with it; "with/without" is the ratio of the two.
void BM_GenerateSnapshotShare(benchmark::State& state)
{
    const std::string snapshot = SnapshotFile();
    double with = 0, without = 0;
    uint32_t seed = 0;
    for (auto _ : state) {
        ++seed;
        for (const bool snapshotted : { true, false }) {
            const auto started = TClock::now();
            auto p = TKavelo::Create(4);
            p->Generate(
                dNormal, {}, { snapshotted ? SnapshotWriter({ snapshot }) : nullptr, seed });
            benchmark::DoNotOptimize(p->FCells.data());
            (snapshotted ? with : without) += SecondsSince(started);
        }
        state.SetIterationTime(with / double(seed));
    }
    state.counters["with/without"] = with / without;
}
BENCHMARK(BM_GenerateSnapshotShare)->UseManualTime()->Unit(benchmark::kMillisecond);

// generate --count on Arg workers against --jobs 1, each a run of the real kavelo-cli (whose heap
// is set up for many threads, as this process's is not), snapshots in a folder on disk. Timed:
// the Arg workers; "speed-up" is --jobs 1's time over theirs, "of linear" the speed-up per worker.
void BM_GenerateBatchJobs(benchmark::State& state)
{
    constexpr int PuzzlesPerBatch = 2000;
    const std::string call = std::string("'") + KAVELO_CLI + "' generate --size 4 --count "
        + std::to_string(PuzzlesPerBatch) + " --seed 1 --snapshot '" + SnapshotFile()
        + "' > /dev/null --jobs ";
    const auto batch = [&](int64_t Jobs) {
        const auto started = TClock::now();
        if (std::system((call + std::to_string(Jobs)).c_str()) != 0)
            state.SkipWithError("kavelo-cli failed");
        return SecondsSince(started);
    };
    double one = 0, many = 0;
    for (auto _ : state) {
        one += batch(1);
        const double t = batch(state.range(0));
        many += t;
        state.SetIterationTime(t);
    }
    state.counters["speed-up"] = one / many;
    state.counters["of linear"] = one / many / double(state.range(0));
}
BENCHMARK(BM_GenerateBatchJobs)
    ->Arg(2)
    ->Arg(4)
    ->Arg(int(std::thread::hardware_concurrency()))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_MinimizeFullGrid6(benchmark::State& state)
{
    auto full = TKavelo::Create(6);
    full->Solve(false, false);
    uint32_t seed = 0;
    for (auto _ : state) {
        auto p = full->Clone();
        // Minimize draws from the shared generator, so seeding it before each run makes its random
        // choices repeatable.
        RandomSeed(++seed);
        p->Minimize();
        benchmark::DoNotOptimize(p->FCells.data());
    }
}
BENCHMARK(BM_MinimizeFullGrid6)->Unit(benchmark::kMillisecond);

void BM_HideText30(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = TKavelo::Create(int32_t(state.range(0)));
        p->HideText(Text30);
        benchmark::DoNotOptimize(p->FCells.data());
    }
}
BENCHMARK(BM_HideText30)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_RevealText30(benchmark::State& state)
{
    // The text is hidden once, before the loop, so only RevealText is timed. BM_HideText30 needs a
    // new grid per run instead, since HideText writes into it.
    auto p = TKavelo::Create(int32_t(state.range(0)));
    p->HideText(Text30);
    for (auto _ : state)
        benchmark::DoNotOptimize(p->RevealText());
}
BENCHMARK(BM_RevealText30)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
