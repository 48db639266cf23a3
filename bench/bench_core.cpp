// Speed of the model and the solvers on fixed puzzles.
#include "logic/logic.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

// A checkerboard obeys the rule at every even block size; Keep in 0 ... 100 thins it out
// in a fixed pseudo-random pattern.
std::unique_ptr<TKavelo> Thinned(int32_t N, uint32_t Keep)
{
    auto p = TKavelo::Create(N);
    uint32_t state = 12345;
    for (int32_t X = 0; X < p->Side(); ++X)
        for (int32_t Y = 0; Y < p->Side(); ++Y) {
            state = state * 1103515245 + 12345;
            if ((state >> 16) % 100 < Keep)
                p->SetCell(X, Y, (X + Y) % 2 ? tri1 : tri0, smFixed);
        }
    return p;
}

// What the window's worker polls: a flag another thread may set, and the last report.
class TWatchedProgress : public TProgress {
public:
    bool Cancelled() override { return FCancel.load(std::memory_order_relaxed); }
    void Report(int64_t Done, int64_t Total, const std::string&) override
    {
        FDone.store(Done, std::memory_order_relaxed);
        FTotal.store(Total, std::memory_order_relaxed);
    }

private:
    std::atomic<bool> FCancel { false };
    std::atomic<int64_t> FDone { 0 }, FTotal { 0 };
};

void BM_SetCell(benchmark::State& state)
{
    auto p = TKavelo::Create(6);
    int32_t i = 0;
    for (auto _ : state) {
        p->SetCell(i % 36, (i / 36) % 36, trilean(i % 3), smUser);
        ++i;
    }
}
BENCHMARK(BM_SetCell);

void BM_Clone(benchmark::State& state)
{
    const auto p = Thinned(6, 40);
    for (auto _ : state)
        benchmark::DoNotOptimize(p->Clone());
}
BENCHMARK(BM_Clone);

// Includes one clone per run, so that every run starts from the same grid.
void BM_CloneAndSolveLogically(benchmark::State& state)
{
    const auto p = Thinned(6, 40);
    for (auto _ : state) {
        auto c = p->Clone();
        c->SolveLogically();
        benchmark::DoNotOptimize(c->FStepCounter);
    }
}
BENCHMARK(BM_CloneAndSolveLogically);

void BM_SolveOne_Empty6(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = TKavelo::Create(6);
        benchmark::DoNotOptimize(p->Solve(false, false).Solved);
    }
}
BENCHMARK(BM_SolveOne_Empty6)->Unit(benchmark::kMillisecond);

void BM_SolveAll_Empty4(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = TKavelo::Create(4);
        benchmark::DoNotOptimize(p->Solve(true, true).SolutionCount);
    }
}
BENCHMARK(BM_SolveAll_Empty4)->Unit(benchmark::kMillisecond);

// The two searches above as the window runs them, polled and reporting: the cost of polling.
void BM_SolveOne_Empty6_Polled(benchmark::State& state)
{
    TWatchedProgress progress;
    for (auto _ : state) {
        auto p = TKavelo::Create(6);
        benchmark::DoNotOptimize(p->Solve(false, false, &progress).Solved);
    }
}
BENCHMARK(BM_SolveOne_Empty6_Polled)->Unit(benchmark::kMillisecond);

void BM_SolveAll_Empty4_Polled(benchmark::State& state)
{
    TWatchedProgress progress;
    for (auto _ : state) {
        auto p = TKavelo::Create(4);
        benchmark::DoNotOptimize(p->Solve(true, true, &progress).SolutionCount);
    }
}
BENCHMARK(BM_SolveAll_Empty4_Polled)->Unit(benchmark::kMillisecond);

// Block-size-4 puzzles with many solutions (121, 1502 and 6208): checkerboards keep many
// swappable rectangles when thinned.
void BM_CountSolutions4(benchmark::State& state)
{
    const auto p = Thinned(4, uint32_t(state.range(0)));
    int32_t count = 0;
    for (auto _ : state)
        count = p->Clone()->CountSolutions(true, 0, nullptr);
    state.counters["solutions"] = count;
}
BENCHMARK(BM_CountSolutions4)->Arg(74)->Arg(72)->Arg(70)->Unit(benchmark::kMillisecond);

// Odd block sizes have no solution unless the rules settle the grid at once; every answer the
// window and the command line ask for comes within OddSizeBound, empty or thinned (Arg: N*10 +
// Keep/10). A run over the bound is reported as an error.
void BM_OddBlockSize(benchmark::State& state)
{
    constexpr double OddSizeBound = 0.010; // seconds
    const int32_t N = int32_t(state.range(0) / 10);
    const auto p = Thinned(N, uint32_t(state.range(0) % 10 * 10));
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(p->Clone()->Solve(false, false).Solved);
        benchmark::DoNotOptimize(p->Clone()->Solve(true, true).SolutionCount);
        benchmark::DoNotOptimize(p->HasSolution());
        benchmark::DoNotOptimize(p->RevealText());
        auto minimized = p->Clone();
        minimized->Minimize();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (took.count() > OddSizeBound)
            state.SkipWithError("over the bound for odd block sizes");
    }
}
BENCHMARK(BM_OddBlockSize)
    ->Arg(30)
    ->Arg(32)
    ->Arg(50)
    ->Arg(52)
    ->Arg(70)
    ->Arg(72)
    ->Unit(benchmark::kMillisecond);

} // namespace
