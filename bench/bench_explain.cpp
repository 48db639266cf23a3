// Speed of the solution path and the grade on generated "schwer" puzzles, one seed per size.
#include "bench/benchfolder.h"
#include "files/files.h"
#include "logic/logic.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TKavelo> HardPuzzle(int32_t N)
{
    auto p = TKavelo::Create(N);
    p->Generate(dHard, {},
        { SnapshotWriter({ (BenchFolder("kavelo-bench-explain") / "snapshot.txt").string() }), 2 });
    return p;
}

// A size-6 "schwer" puzzle is to be explained within a second.
void BM_ExplainSolution(benchmark::State& state)
{
    const auto puzzle = HardPuzzle(int32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(puzzle->ExplainSolution().Steps.data());
}
BENCHMARK(BM_ExplainSolution)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_Grade(benchmark::State& state)
{
    const auto puzzle = HardPuzzle(int32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(puzzle->Grade());
}
BENCHMARK(BM_Grade)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
