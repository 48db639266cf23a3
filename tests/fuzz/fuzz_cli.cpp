// Any words on the command line end in one of the documented exit statuses, and every failure
// says why on standard error; nothing crashes. The words are the input's lines. They run in a
// folder of their own with two small puzzle files; words that would leave it (a "/"), read the
// fuzzer's standard input ("-"), run batches on every core or generate the largest size are
// passed over, as they test nothing here but patience.
#include "cli/commandline.h"
#include "logic/logic.h"
#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t MaxWords = 12;

const char* const Fixtures[] = { "p.txt", "u.txt" };

// The folder every run works in, made once with its puzzles and removed when the fuzzer ends;
// KAVELO_SNAPSHOT points into it.
struct TSandbox {
    const TTempFolder Folder;
    TSandbox()
    {
        std::ofstream(Folder / Fixtures[0], std::ios::binary)
            << "|--|--|\r\n|0 |0 |\r\n| 0|  |\r\n|--|--|\r\n|  |  |\r\n|10|  |\r\n|--|--|\r\n";
        std::ofstream(Folder / Fixtures[1], std::ios::binary)
            << "|--|--|\r\n|00|0 |\r\n|  |  |\r\n|--|--|\r\n|  |  |\r\n|  |  |\r\n|--|--|\r\n";
        ::setenv("KAVELO_SNAPSHOT", (Folder / "snapshot.txt").c_str(), 1);
    }
};

const fs::path& Sandbox()
{
    static const TSandbox sandbox;
    return sandbox.Folder.Path();
}

bool Allowed(const std::string& Word)
{
    const bool option = Word.rfind("--", 0) == 0;
    return Word.find('/') == std::string::npos && Word != "-" && Word != "6"
        && Word.find("=6") == std::string::npos
        && !(option
            && (Word.find("count") != std::string::npos || Word.find("jobs") != std::string::npos));
}

// Whatever a run wrote goes again, so that the folder stays as it was made.
void Tidy()
{
    for (const fs::directory_entry& e : fs::directory_iterator(Sandbox())) {
        const std::string name = e.path().filename().string();
        if (name != Fixtures[0] && name != Fixtures[1])
            fs::remove_all(e.path());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    Sandbox();
    std::vector<std::string> words { "kavelo-cli" };
    std::istringstream lines(std::string(reinterpret_cast<const char*>(Data), Size));
    for (std::string word; std::getline(lines, word);) {
        if (!Allowed(word) || words.size() > MaxWords)
            return 0;
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());

    // The fuzzer's own folder is given back, as it reads and writes its corpus there.
    const fs::path own = fs::current_path();
    fs::current_path(Sandbox());
    std::ostringstream out, err;
    const int status = RunCommandLine(int(argv.size()), argv.data(), out, err, false);
    fs::current_path(own);
    Tidy();
    const bool known = status == exOk || status == exError || status == exUsage
        || status == exUnsolvable || status == exInterrupted;
    if (!known || ((status == exError || status == exUsage) && err.str().empty()))
        std::abort();
    return 0;
}
