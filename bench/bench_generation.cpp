// Speed of generation, minimizing and text hiding; every case is seeded.
#include "bench/benchfolder.h"
#include "files/files.h"
#include "logic/logic.h"

#include <benchmark/benchmark.h>

namespace {

constexpr char Text30[] = "Kavelo versteckt Texte, gern!?";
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

void BM_MinimizeFullGrid6(benchmark::State& state)
{
    auto full = TKavelo::Create(6);
    full->Solve(false, false);
    uint32_t seed = 0;
    for (auto _ : state) {
        auto p = full->Clone();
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
    auto p = TKavelo::Create(int32_t(state.range(0)));
    p->HideText(Text30);
    for (auto _ : state)
        benchmark::DoNotOptimize(p->RevealText());
}
BENCHMARK(BM_RevealText30)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
