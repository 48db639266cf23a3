// Saving replaces a file in one step: the old bytes stay whole until the new ones are on disk,
// links the user made are followed (or, when asked, replaced), and every failure names its reason.
#include "files/files.h"
#include "logic/logic.h"
#include "tempfolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Runs on for the life of the process and isn't reset, so a test reads it before and after a write
// and compares the two.
std::atomic<int> Fsyncs { 0 };
}

// Takes the C library's place for this test program, so that a test sees which writes are
// flushed to disk.
extern "C" int fsync(int Fd)
{
    ++Fsyncs;
    // The system call is made directly, because calling fsync by name here would come back into
    // this function and recurse without end. Its result and errno reach the caller as usual.
    return int(::syscall(SYS_fsync, Fd));
}

namespace {

// Each test runs in a new fixture object with a folder of its own, so a full listing of that
// folder shows every leftover, such as a temporary file that was not renamed or removed.
class AtomicFile : public testing::Test {
protected:
    void SetUp() override { folder = temp.Path(); }

    std::string Path(const std::string& Name) const { return (folder / Name).string(); }
    static void Put(const std::string& Path, const std::string& Bytes)
    {
        // The stream is a temporary, so the bytes are written out and the file closed by the end
        // of the statement. An existing file is truncated but keeps its mode.
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
    static mode_t Mode(const std::string& Path)
    {
        struct stat st;
        EXPECT_EQ(::stat(Path.c_str(), &st), 0);
        // Drops the file type and keeps the permission, set-id and sticky bits: a regular file's
        // 0100640 becomes 0640.
        return st.st_mode & 07777;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // An empty result means that the write succeeded. Only EKaveloError is turned into text;
    // another exception escapes and fails the test.
    static std::string ErrorOf(const std::string& Path, TLinkHandling Links = lhFollow)
    {
        try {
            WriteFileAtomically(Path, "new", Links);
        } catch (const EKaveloError& e) {
            return e.what();
        }
        return "";
    }

    TTempFolder temp;
    fs::path folder;
};

// A binary string with every byte value, CR LF and NUL included, comes back unchanged.
const std::string AllBytes = [] {
    std::string s;
    // The counter is an int, as a char could not reach 256 to end the loop.
    for (int i = 0; i < 256; ++i)
        s += char(i);
    return s;
}();

TEST_F(AtomicFile, NewFileGetsTheUmasksModeAndExactBytes)
{
    // The umask belongs to the whole process, so it is put back straight after the write. The
    // usual creation mode 0666 without the bits of 027 leaves 0640.
    const mode_t before = ::umask(027);
    WriteFileAtomically(Path("new.txt"), AllBytes);
    ::umask(before);
    EXPECT_EQ(FileContent(Path("new.txt")), AllBytes);
    EXPECT_EQ(Mode(Path("new.txt")), mode_t(0640));
    EXPECT_EQ(Names(), std::vector<std::string> { "new.txt" });
}

TEST_F(AtomicFile, ReplacedFileKeepsItsModeAndLeavesNoTemporaryFile)
{
    Put(Path("old.txt"), "a much longer old content than the new one");
    ::chmod(Path("old.txt").c_str(), 0604);
    WriteFileAtomically(Path("old.txt"), "short");
    EXPECT_EQ(FileContent(Path("old.txt")), "short");
    // A mode made afresh under a common umask such as 022 would be 0644, so 0604 shows that the
    // old file's mode was carried over.
    EXPECT_EQ(Mode(Path("old.txt")), mode_t(0604));
    EXPECT_EQ(Names(), std::vector<std::string> { "old.txt" });
}

// A power cut must not cost the user's saved puzzle; the snapshot, which nothing reads, is
// spared the flushes, yet still replaced in one step.
TEST_F(AtomicFile, UsersFilesAreFlushedAndScratchFilesAreNot)
{
    struct TCase {
        const char* Name;
        std::function<void(const std::string& Path)> Write;
        bool Flushed;
    };
    // All cases write this same text, the first through a puzzle it creates itself, so one content
    // check serves them all.
    const std::string puzzle = TKavelo::Create(2)->ToText();
    const TCase cases[] = {
        { "puzzle saved", [](const std::string& P) { TKavelo::Create(2)->SaveToFile(P); }, true },
        { "user's file", [&](const std::string& P) { WriteFileAtomically(P, puzzle); }, true },
        { "scratch file",
            [&](const std::string& P) { WriteFileAtomically(P, puzzle, lhFollow, duScratch); },
            false },
        { "snapshot",
            [&](const std::string& P) {
                SaveSnapshot({ P, true }, puzzle);
            },
            false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Put(Path("file.txt"), "an old content longer than the new one, which must go entirely");
        ::chmod(Path("file.txt").c_str(), 0604);
        const int before = Fsyncs;
        c.Write(Path("file.txt"));
        // Asks only whether the counter moved, so the number of flushes in one save is free to
        // change.
        EXPECT_EQ(Fsyncs > before, c.Flushed);
        EXPECT_EQ(FileContent(Path("file.txt")), puzzle);
        EXPECT_EQ(Mode(Path("file.txt")), mode_t(0604));
        EXPECT_EQ(Names(), std::vector<std::string> { "file.txt" });
    }
}

TEST_F(AtomicFile, LinksAreFollowedOrReplacedAsAsked)
{
    struct TCase {
        const char* Name;
        bool TargetExists;
        TLinkHandling Links;
    };
    const TCase cases[] = {
        { "link followed", true, lhFollow },
        { "dangling link followed", false, lhFollow },
        { "link replaced", true, lhReplace },
        { "dangling link replaced", false, lhReplace },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::create_directory(folder / "elsewhere");
        const std::string target = Path("elsewhere/target.txt");
        if (c.TargetExists)
            Put(target, "target");
        // A relative link counts from the folder that holds it, not from the working directory.
        // The folder "elsewhere" exists in every case, so even a dangling link can have its target
        // created.
        fs::create_symlink("elsewhere/target.txt", folder / "link.txt");
        WriteFileAtomically(Path("link.txt"), "new", c.Links);
        if (c.Links == lhFollow) {
            EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
            EXPECT_EQ(FileContent(target), "new");
        } else {
            EXPECT_FALSE(fs::is_symlink(folder / "link.txt"));
            EXPECT_EQ(FileContent(Path("link.txt")), "new");
            // Replacing the link must neither create a missing target nor remove an existing one.
            EXPECT_EQ(fs::exists(target), c.TargetExists);
            if (c.TargetExists) {
                EXPECT_EQ(FileContent(target), "target");
            }
        }
        EXPECT_EQ(Names(), (std::vector<std::string> { "elsewhere", "link.txt" }));
        fs::remove_all(folder / "elsewhere");
        // Removes the link itself, which works although its target is already gone. The next case
        // needs both names free.
        fs::remove(folder / "link.txt");
    }
}

TEST_F(AtomicFile, DevicesAreWrittenInPlace)
{
    // Run as root, a replacement by renaming would turn the device into a regular file for the
    // whole system.
    WriteFileAtomically("/dev/null", "bytes");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A full disk or a quota: here a file size limit in a child process, which the write meets
// half-way through the new content.
TEST_F(AtomicFile, FailedWriteLeavesTheOldFileByteForByte)
{
    const std::string old(4096, 'o');
    Put(Path("kept.txt"), old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit can't be raised again and would hinder later tests, so it is set in the child
    // only. The child leaves through _exit, which skips the fixture's destructors and the test
    // framework's own reporting.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes lie below the 1935 of the new content, so the write breaks off part-way. With
        // SIGXFSZ ignored it fails with an error instead of killing the child.
        const rlimit limit { 1024, 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit status carries the outcome to the parent: 0 for the expected message, 1 for
        // another one, 2 if saving reported no error.
        try {
            TKavelo::Create(6)->SaveToFile(Path("kept.txt")); // 1935 bytes
        } catch (const EKaveloError& e) {
            ::_exit(std::string(e.what()).ends_with(
                        "kann nicht geschrieben werden: Die Datei ist zu groß")
                    ? 0
                    : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no reasoned error";
    EXPECT_EQ(FileContent(Path("kept.txt")), old);
    EXPECT_EQ(Names(), std::vector<std::string> { "kept.txt" });
}

TEST_F(AtomicFile, ErrorsNameTheFileAndTheReason)
{
    struct TCase {
        const char* Name;
        std::string Path;
        std::string Reason;
    };
    fs::create_directory(folder / "sub");
    Put(Path("file"), "");
    // Each path provokes a different system error. The name of 300 characters exceeds the 255
    // bytes that common file systems allow.
    const TCase cases[] = {
        { "missing folder", Path("none/x.txt"), "Datei oder Verzeichnis nicht gefunden" },
        { "folder", Path("sub"), "Ist ein Verzeichnis" },
        { "file as folder", Path("file/x.txt"), "Ist kein Verzeichnis" },
        { "long name", Path(std::string(300, 'n')), "Der Dateiname ist zu lang" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorOf(c.Path),
            "Die Datei \"" + c.Path + "\" kann nicht geschrieben werden: " + c.Reason);
    }
    // Only what the test made itself is left, so a failed write leaves no temporary file either.
    EXPECT_EQ(Names(), (std::vector<std::string> { "file", "sub" }));
}

TEST(SystemError, GermanTextsAndTheSystemsOwnForTheRest)
{
    EXPECT_EQ(SystemErrorText(EACCES), "Keine Berechtigung");
    EXPECT_EQ(SystemErrorText(ENOSPC), "Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    EXPECT_EQ(SystemErrorText(EDQUOT), "Der zugewiesene Plattenplatz (Quota) ist überschritten");
    // EBADF stands for the errors without a German text. The expected words are fetched at run
    // time, as they come from the C library.
    EXPECT_EQ(SystemErrorText(EBADF), std::generic_category().message(EBADF));
}

} // namespace
