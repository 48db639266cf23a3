// Speed of the searches on puzzles made as the comparison with clingo makes them: generated with
// fixed seeds, then a few givens emptied at random (scripts/compare-clingo.sh).
#include "bench/benchfolder.h"
#include "files/files.h"
#include "logic/logic.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TKavelo> Emptied(int32_t N, TDifficulty Difficulty, uint32_t Seed, int32_t Count)
{
    auto p = TKavelo::Create(N);
    p->Generate(Difficulty, {},
        { SnapshotWriter({ (BenchFolder("kavelo-bench-search") / "snapshot.txt").string() }),
            Seed });
    std::vector<int32_t> givens;
    for (int32_t i = 0; i < int32_t(p->FCells.size()); ++i)
        if (p->FCells[i] != triUnset)
            givens.push_back(i);
    RandomSeed(Seed);
    for (int32_t k = 0; k < Count && !givens.empty(); ++k) {
        const int32_t i = DrawFrom(givens);
        p->SetCell(i / p->Side(), i % p->Side(), triUnset, smUnknown);
    }
    return p;
}

// Block size 4, "normal" with ten givens emptied: thousands of solutions, counted.
void BM_CountAll16(benchmark::State& state)
{
    const auto p = Emptied(4, dNormal, uint32_t(state.range(0)), 10);
    uint64_t count = 0;
    for (auto _ : state)
        count = p->CountAllSolutions(0);
    state.counters["solutions"] = double(count);
}
BENCHMARK(BM_CountAll16)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Block size 6, "schwer" with 6 or 20 givens emptied: every solution listed, up to the limit.
void BM_SolveAllSparse36(benchmark::State& state)
{
    const auto p = Emptied(6, dHard, 1, int32_t(state.range(0)));
    int32_t count = 0;
    for (auto _ : state)
        count = p->Clone()->Solve(true, true).SolutionCount;
    state.counters["solutions"] = count;
}
BENCHMARK(BM_SolveAllSparse36)->Arg(20)->Arg(6)->Unit(benchmark::kMillisecond);

// Puzzles of the same kind from four seeds (the first argument) listed for their values alone,
// as solve --all lists them for its text: the sparse set of the comparison with clingo.
void BM_ListValuesSparse36(benchmark::State& state)
{
    const auto p = Emptied(6, dHard, uint32_t(state.range(0)), int32_t(state.range(1)));
    int32_t count = 0;
    for (auto _ : state)
        count = p->Clone()->ListSolutionValues([](const uint64_t*) {}).SolutionCount;
    state.counters["solutions"] = count;
}
BENCHMARK(BM_ListValuesSparse36)
    ->ArgsProduct({ { 1, 2, 3, 4 }, { 20, 6 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
