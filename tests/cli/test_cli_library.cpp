// The command line as a library, as a fuzz target or another program calls it: in process, with
// its own streams, any number of times.
#include "cli/commandline.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

struct TResult {
    int Status;
    std::string Out, Err;
};

TResult RunInProcess(std::vector<const char*> Args, std::ostream* Out = nullptr)
{
    Args.insert(Args.begin(), "kavelo-cli");
    std::ostringstream out, err;
    const int status = RunCommandLine(int(Args.size()), Args.data(), Out ? *Out : out, err, false);
    return { status, out.str(), err.str() };
}

// A stream whose every write fails, as stdout does on a full disk.
class TFullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

} // namespace

TEST(CliLibrary, RunsInProcessAgainAndAgain)
{
    for (int round = 0; round < 3; ++round) {
        const TResult version = RunInProcess({ "--version" });
        EXPECT_EQ(version.Status, exOk);
        EXPECT_EQ(version.Out.rfind("kavelo-cli ", 0), 0u);

        const TResult wrong = RunInProcess({ "solve", "--bogus", "x" });
        EXPECT_EQ(wrong.Status, exUsage);
        EXPECT_EQ(wrong.Out, "");
        EXPECT_EQ(wrong.Err.rfind("kavelo-cli: Unbekannte Option \"--bogus\" für solve\n", 0), 0u);

        const TResult generated = RunInProcess({ "hide", "--size", "2", "--", "-x" });
        EXPECT_EQ(generated.Status, exOk) << generated.Err;
        EXPECT_EQ(generated.Out.size(), 63u);
    }
}

TEST(CliLibrary, AnOutputStreamThatFailsGivesExitOne)
{
    TFullBuffer full;
    std::ostream out(&full);
    const TResult run = RunInProcess({ "--help" }, &out);
    EXPECT_EQ(run.Status, exError);
    EXPECT_EQ(run.Err, "kavelo-cli: Die Ausgabe kann nicht geschrieben werden\n");
}
