// The commands that make puzzles: generate (one, or a batch on every core) and hide.
#include "cli/command.h"
#include "files/files.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <thread>

namespace {

// ParseInteger gets the whole int32 range here, so a number such as 5 reaches the Creatable check
// and its message about sizes, while text that is no number fails earlier with the general
// message. Without --size the result is 4.
int32_t SizeOption(const TOptions& Options)
{
    if (!Options.Has("size"))
        return 4;
    const std::string& text = Options.Value("size");
    const auto N = int32_t(ParseInteger("size", text, INT32_MIN, INT32_MAX));
    if (!Creatable(N))
        throw TUsageError { "Die Größe " + text
            + " wird nicht unterstützt; erlaubt sind 2, 4 und 6" };
    return N;
}

// Key turns a table row into the word to compare, so one search serves tables with different
// columns. The match is exact, including case, and the first matching row wins. The return type
// follows from the row's Value.
template <typename TTable, typename TKey>
auto LookUp(const TTable& Names, const std::string& Option, const std::string& Word, TKey Key)
{
    for (const auto& row : Names)
        if (Word == Key(row))
            return row.Value;
    throw TUsageError { "Ungültiger Wert \"" + Word + "\" für --" + Option };
}

// The position in this array is also the position in Modes, which Make hands to
// BuildSymmetryGroups in that order. Reordering the names would silently swap the axes. The same
// words serve as option names and as keys of the JSON settings.
const char* const Axes[] = { "horizontal", "subhorizontal", "vertical", "subvertical" };

// What every puzzle of one generate call shares.
struct TGenerateJob {
    int32_t Size = 4;
    TDifficulty Difficulty = dNormal;
    TSymmetryMode Modes[4] = {};
    std::optional<int32_t> Grade; // only puzzles of one solution and this grade are kept
    TSnapshotPlace Snapshot; // chosen when named by --snapshot or KAVELO_SNAPSHOT
    bool Json = false;

    explicit TGenerateJob(const TOptions& Options)
        : Size(SizeOption(Options))
        , Json(Options.Json())
    {
        if (Options.Has("grade"))
            Grade = int32_t(
                ParseInteger("grade", Options.Value("grade"), GradeTrivial, GradeDeepTrial));
        if (Options.Has("difficulty"))
            Difficulty = LookUp(DifficultyNames, "difficulty", Options.Value("difficulty"),
                [](const TDifficultyName& Row) { return std::string(Row.Label); });
        for (int axis = 0; axis < 4; ++axis)
            if (Options.Has(Axes[axis]))
                Modes[axis] = LookUp(SymmetryModeNames, Axes[axis], Options.Value(Axes[axis]),
                    [](const TSymmetryModeName& Row) { return std::string(Row.Word); });
        Snapshot = Options.Has("snapshot") ? TSnapshotPlace { Options.Value("snapshot"), true }
                                           : SnapshotPlaceFromEnvironment();
    }

    std::unique_ptr<TKavelo> Make(
        std::optional<uint32_t> Seed, const TSnapshotPlace& Place, TProgress* Progress) const
    {
        auto puzzle = TKavelo::Create(Size);
        const TPositionsArray groups
            = puzzle->BuildSymmetryGroups(Modes[0], Modes[1], Modes[2], Modes[3]);
        puzzle->Generate(
            Difficulty, groups, TGenerateSettings { SnapshotWriter(Place), Seed }, Progress);
        return puzzle;
    }

    // Whether the puzzle a seed made is one to keep.
    bool Keeps(const TKavelo& P, TProgress* Progress) const
    {
        return !Grade || (P.CountAllSolutions(2, Progress) == 1 && P.Grade(Progress) == *Grade);
    }

    // A puzzle of a batch as one JSON line: what a single generate prints, its seed, the settings.
    std::string JsonLine(const TKavelo& P, uint32_t Seed) const
    {
        nlohmann::json settings
            = { { "size", Size }, { "difficulty", DifficultyNames[Difficulty].Label } };
        for (int axis = 0; axis < 4; ++axis)
            settings[Axes[axis]] = SymmetryModeNames[Modes[axis]].Word;
        if (Grade)
            settings["grade"] = *Grade;
        return PuzzleJson(P, { { "seed", std::to_string(Seed) }, { "settings", settings.dump() } })
            + "\n";
    }
};

// Workers cancel when the user interrupts or another worker failed.
class TWorkerProgress : public TProgress {
public:
    explicit TWorkerProgress(const std::atomic<bool>& Stop)
        : FStop(Stop)
    {
    }
    bool Cancelled() override { return FStop || InterruptRequested(); }
    // Workers stay silent; the calling thread alone shows progress, counted in written puzzles.
    void Report(int64_t, int64_t, const std::string&) override { }

private:
    const std::atomic<bool>& FStop;
};

// A batch of Count puzzles from the seeds First, First+1, ..., each made by one worker thread with
// its own engine; the seeds whose puzzle the job does not keep are passed over. The calling
// thread writes the puzzles out strictly in seed order, so that the output is the same for any
// number of workers.
class TBatch {
public:
    // Seeds in a row whose puzzles are passed over before the batch gives up.
    static constexpr uint32_t MostPassedOver = 10000;

    TBatch(const TGenerateJob& Job, uint32_t First, uint32_t Count, const TOptions& Options,
        TConsole& Console)
        : FJob(Job)
        , FFirst(First)
        , FCount(Count)
        , FSeeds(uint64_t(UINT32_MAX) - First + 1)
        , FOptions(Options)
        , FConsole(Console)
    {
    }

    // Returns normally only when all puzzles are written. A worker's exception is rethrown here in
    // the calling thread; if there is none but puzzles are missing, the batch was interrupted and
    // ECancelled is thrown.
    void Run(uint32_t Jobs)
    {
        std::vector<std::thread> workers;
        for (uint32_t w = 0; w < Jobs; ++w)
            workers.emplace_back([this, w] { Work(w + 1); });
        try {
            WriteInOrder();
        } catch (...) {
            FStop = true;
            FChanged.notify_all();
            // Destroying a std::thread that is still joinable ends the process, so every worker is
            // joined before the exception leaves.
            for (std::thread& t : workers)
                t.join();
            throw;
        }
        for (std::thread& t : workers)
            t.join();
        // With all workers joined, FError can be read without the mutex.
        if (FError)
            std::rethrow_exception(FError);
        if (FWritten < FCount)
            throw ECancelled();
    }

private:
    const TGenerateJob& FJob;
    const uint32_t FFirst, FCount;
    const uint64_t FSeeds; // from First up to the largest seed
    const TOptions& FOptions;
    TConsole& FConsole;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::atomic<bool> FStop { false };
    uint64_t FNext = 0; // the index of the next seed a worker takes
    uint64_t FDecided = 0; // seeds whose puzzles were written out or passed over
    uint32_t FWritten = 0; // puzzles written out
    // Finished, not yet written; null for a puzzle passed over.
    std::map<uint64_t, std::unique_ptr<TKavelo>> FDone;
    std::exception_ptr FError;

    // Workers run at most this far ahead of the output, which bounds the memory held. Puzzles
    // take very different times, so the window must be wide enough for the other workers to go
    // on while one takes long (64 left cores idle). 4096 finished 36 x 36 puzzles hold ~40 MB.
    static constexpr uint32_t Window = 4096;

    void Work(uint32_t Worker)
    {
        UseOwnRandomEngine();
        const TSnapshotPlace snapshot { FJob.Snapshot.Path + "." + std::to_string(Worker),
            FJob.Snapshot.Chosen };
        TWorkerProgress progress(FStop);
        for (;;) {
            uint64_t index;
            {
                std::unique_lock lock(FMutex);
                FChanged.wait(
                    lock, [&] { return FStop || FNext >= FSeeds || FNext < FDecided + Window; });
                if (FStop || FNext >= FSeeds)
                    return;
                index = FNext++;
            }
            try {
                auto puzzle = FJob.Make(uint32_t(FFirst + index), snapshot, &progress);
                if (!FJob.Keeps(*puzzle, &progress))
                    puzzle.reset();
                std::lock_guard lock(FMutex);
                FDone[index] = std::move(puzzle);
            } catch (const ECancelled&) {
                return;
            } catch (...) {
                std::lock_guard lock(FMutex);
                if (!FError)
                    FError = std::current_exception();
                FStop = true;
            }
            FChanged.notify_all();
        }
    }

    void WriteInOrder()
    {
        TConsoleProgress progress(FConsole);
        uint32_t passedOver = 0; // since the last puzzle written
        while (FWritten < FCount) {
            if (passedOver == MostPassedOver || FDecided == FSeeds)
                throw EKaveloError(NotFoundText(passedOver));
            std::unique_ptr<TKavelo> puzzle;
            {
                std::unique_lock lock(FMutex);
                // Woken by the workers; the timeout notices an interrupt.
                while (!FStop && !InterruptRequested() && !FDone.count(FDecided))
                    FChanged.wait_for(lock, std::chrono::milliseconds(50));
                if (!FDone.count(FDecided))
                    break;
                puzzle = std::move(FDone[FDecided]);
                FDone.erase(FDecided);
            }
            if (puzzle) {
                Write(*puzzle, uint32_t(FFirst + FDecided));
                passedOver = 0;
            } else
                ++passedOver;
            {
                std::lock_guard lock(FMutex);
                FWritten += puzzle != nullptr;
                ++FDecided;
            }
            FChanged.notify_all();
            ShowProgress(progress);
        }
        FStop = true;
        FChanged.notify_all();
    }

    // The settings reach no puzzle of the grade in the seeds that are left.
    std::string NotFoundText(uint32_t PassedOver) const
    {
        const uint64_t from = FFirst + FDecided - PassedOver;
        return "Kein Rätsel mit genau einer Lösung und Grad " + std::to_string(*FJob.Grade) + " in "
            + std::to_string(PassedOver) + " Seeds ab " + std::to_string(from)
            + "; andere Einstellungen (Größe, Schwierigkeit) erreichen den Grad eher";
    }

    // With --out each puzzle gets its own file, such as kavelo-7.txt for seed 7. JSON lines are
    // printed in addition to the files, plain text only without them.
    void Write(const TKavelo& P, uint32_t Seed)
    {
        if (FOptions.Has("out"))
            WriteFileAtomically((std::filesystem::path(FOptions.Value("out"))
                                    / ("kavelo-" + std::to_string(Seed) + ".txt"))
                                    .string(),
                P.ToText());
        if (FJob.Json)
            FConsole.Print(FJob.JsonLine(P, Seed));
        else if (!FOptions.Has("out"))
            FConsole.Print("Seed: " + std::to_string(Seed) + "\n" + P.ToText());
    }

    void ShowProgress(TConsoleProgress& Progress)
    {
        if (!Progress.Due())
            return;
        const double seconds = Progress.Seconds();
        char line[160];
        if (FJob.Grade)
            std::snprintf(line, sizeof line, "%u / %u Rätsel mit Grad %d, %llu Seeds, %.1f s",
                FWritten, FCount, int(*FJob.Grade), static_cast<unsigned long long>(FDecided),
                seconds);
        else
            std::snprintf(line, sizeof line, "%u / %u Rätsel, %.1f s, noch etwa %.0f s", FWritten,
                FCount, seconds, seconds / FWritten * (FCount - FWritten));
        Progress.Show(line);
    }
};

// The cores this process may run on (a container or taskset may allow fewer than exist).
uint32_t UsableCores()
{
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return uint32_t(std::max(1, CPU_COUNT(&allowed)));
    // hardware_concurrency may return 0 when the number is unknown, but a batch needs at least one
    // worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Missing parent folders are created too, and a folder that already exists is no error.
void CreateFolder(const std::string& Folder)
{
    std::error_code failed;
    std::filesystem::create_directories(Folder, failed);
    if (failed)
        throw EKaveloError("Der Ordner \"" + Folder
            + "\" kann nicht angelegt werden: " + SystemErrorText(failed.value()));
}

void GenerateBatch(const TGenerateJob& Job, const TOptions& Options, TConsole& Console)
{
    const auto count = Options.Has("count")
        ? uint32_t(ParseInteger("count", Options.Value("count"), 1, UINT32_MAX))
        : 1;
    const uint32_t cores = UsableCores();
    const auto jobs = Options.Has("jobs")
        ? uint32_t(ParseInteger("jobs", Options.Value("jobs"), 1, 1024))
        : cores;
    const uint32_t first = SeedOption(Options);
    if (!Job.Grade && uint64_t(first) + count - 1 > UINT32_MAX)
        throw TUsageError { "Die Seeds ab " + std::to_string(first) + " reichen für --count "
            + std::to_string(count) + " nicht aus (höchstens " + std::to_string(UINT32_MAX) + ")" };
    if (!Options.Has("seed"))
        Console.Note("Seed: " + std::to_string(first) + " (wiederholbar mit --seed "
            + std::to_string(first) + ")");
    if (Options.Has("out"))
        CreateFolder(Options.Value("out"));
    TBatch(Job, first, count, Options, Console).Run(std::min(jobs, count));
}

} // namespace

// With --grade the seeds are searched as a batch is made, for one puzzle or --count of them.
void RunGenerate(const TOptions& Options, TConsole& Console)
{
    const TGenerateJob job(Options);
    if (Options.Has("count") || job.Grade)
        return GenerateBatch(job, Options, Console);
    for (const char* batchOnly : { "jobs", "out" })
        if (Options.Has(batchOnly))
            throw TUsageError { std::string("--") + batchOnly
                + " gilt nur mit --count oder --grade" };
    std::optional<uint32_t> seed;
    if (Options.Has("seed"))
        seed = SeedOption(Options);
    TConsoleProgress progress(Console);
    const auto puzzle = job.Make(seed, job.Snapshot, &progress);
    Console.Print(job.Json ? PuzzleJson(*puzzle) + "\n" : puzzle->ToText());
}

void RunHide(const TOptions& Options, TConsole& Console)
{
    const auto puzzle = TKavelo::Create(SizeOption(Options));
    TConsoleProgress progress(Console);
    // Windows-1252 has one byte per character, unlike the UTF-8 of the argument.
    puzzle->HideText(Utf8ToWindows1252(Options.Arguments.at(0)), &progress);
    Console.Print(Options.Json() ? PuzzleJson(*puzzle) + "\n" : puzzle->ToText());
}
