// Speed of the command line's listings as kavelo-cli writes them, without starting a process:
// the rows of scripts/compare-clingo.sh that print every solution.
#include "bench/benchfolder.h"
#include "cli/commandline.h"
#include "logic/logic.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

// The empty 16 x 16 grid as a file.
std::string EmptyGrid4File()
{
    const std::string file = (BenchFolder("kavelo-bench-cli") / "empty4.txt").string();
    TKavelo::Create(4)->SaveToFile(file);
    return file;
}

// Counts what is written and drops it, as the comparison's runs write to /dev/null: a string
// stream would add the copying of its growing buffer to every run.
class TCountingBuffer final : public std::streambuf {
public:
    size_t Written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize Count) override
    {
        Written += size_t(Count);
        return Count;
    }
    int_type overflow(int_type Char) override
    {
        ++Written;
        return traits_type::not_eof(Char);
    }
};

// solve --all, as text (0) or as JSON Lines (1).
void BM_CliSolveAll_Empty4(benchmark::State& state)
{
    const std::string file = EmptyGrid4File();
    const bool json = state.range(0) != 0;
    std::vector<const char*> argv = { "kavelo-cli", "solve", "--all" };
    if (json)
        argv.push_back("--json");
    argv.push_back(file.c_str());
    size_t written = 0;
    for (auto _ : state) {
        TCountingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        benchmark::DoNotOptimize(RunCommandLine(int(argv.size()), argv.data(), out, err, false));
        written = buffer.Written;
    }
    state.counters["bytes"] = double(written);
    state.SetLabel(json ? "json" : "text");
}
BENCHMARK(BM_CliSolveAll_Empty4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
