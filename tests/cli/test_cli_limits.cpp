// The command line under the system's limits: a file size limit makes a write fail with its
// reason, and nothing is left behind.
#include "run_cli.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(CliLimits, AFileSizeLimitEndsInAReasonedError)
{
    const fs::path folder = TempFolder() / "limited";
    fs::create_directories(folder);
    const std::string command = std::string(KAVELO_CLI) + " generate --size 6 --seed 1 --snapshot '"
        + (folder / "snapshot.txt").string() + "' >/dev/null 2>'"
        + (TempFolder() / "limited.err").string() + "'";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit { 1024, 1024 }; // the snapshot of block size 6 has 1935 bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = FileContent(TempFolder() / "limited.err");
    EXPECT_NE(err.find("Schnappschuss"), std::string::npos) << err;
    EXPECT_NE(err.find("kann nicht geschrieben werden: Die Datei ist zu groß"), std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_empty(folder));
}
