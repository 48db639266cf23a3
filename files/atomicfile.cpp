// A save never leaves a half-written file: the new bytes go to a temporary file beside the
// target, reach the disk, and only then take the target's name in one rename. A scratch file
// skips the flushes, which cost far more than the writing: the one step that puts it in place
// already keeps a crash of the program from leaving half of it.
#include "files/files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The kernel's own limit on links followed in one path.
constexpr int MaxLinkHops = 40;
// Keeps the temporary name within the file system's limit for any target name.
constexpr size_t MaxTempStem = 100;

[[noreturn]] void Fail(const std::string& FileName, int Error)
{
    throw EKaveloError(
        "Die Datei \"" + FileName + "\" kann nicht geschrieben werden: " + SystemErrorText(Error));
}

// The path that a chain of symbolic links at the last component leads to; a missing or unreadable
// path is returned as it is, so that opening it gives the system's reason.
std::string ResolveLinks(const std::string& FileName)
{
    fs::path path = FileName;
    for (int hops = 0;; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path.string();
        if (hops == MaxLinkHops)
            Fail(FileName, ELOOP);
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            Fail(FileName, error.value());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// A bare file name lies in the current folder, which parent_path leaves empty.
fs::path FolderOf(const fs::path& Target)
{
    return Target.has_parent_path() ? Target.parent_path() : fs::path(".");
}

bool WriteAll(int Fd, const std::string& Bytes)
{
    for (size_t done = 0; done < Bytes.size();) {
        const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Devices and pipes (/dev/null, a terminal) cannot be renamed over: they take the bytes directly.
void WriteInPlace(const std::string& FileName, const std::string& Target, const std::string& Bytes)
{
    const int fd = ::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        Fail(FileName, errno);
    const bool written = WriteAll(fd, Bytes);
    const int error = errno;
    if (::close(fd) != 0 && written)
        Fail(FileName, errno);
    if (!written)
        Fail(FileName, error);
}

// An exclusively created file beside the target, removed again unless it was renamed.
class TTempFile {
public:
    TTempFile(const fs::path& Target, const std::string& FileName)
    {
        const fs::path folder = FolderOf(Target);
        // Hidden, and named after the target so that a left-over file explains itself.
        std::string stem = Target.filename().string().substr(0, MaxTempStem);
        stem.insert(stem.begin(), '.');
        stem += '.';
        std::random_device random;
        for (int attempt = 0; FFd < 0; ++attempt) {
            FPath = folder / (stem + std::to_string(random()) + ".tmp");
            // 0666 lets the umask decide a new file's mode, as for any new file.
            FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (FFd < 0 && (errno != EEXIST || attempt == 100))
                Fail(FileName, errno);
        }
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (!FPath.empty())
            ::unlink(FPath.c_str());
    }
    int Fd() const { return FFd; }
    // Closes the file and reports whether everything written reached it.
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }
    bool RenameTo(const fs::path& Target)
    {
        if (::rename(FPath.c_str(), Target.c_str()) != 0)
            return false;
        FPath.clear();
        return true;
    }
    // Trades places with Target in one step: the old file then goes with this one. A file system
    // that cannot, or a target that has gone, is renamed over instead.
    bool SwapWith(const fs::path& Target)
    {
        if (::renameat2(AT_FDCWD, FPath.c_str(), AT_FDCWD, Target.c_str(), RENAME_EXCHANGE) == 0)
            return true;
        return (errno == EINVAL || errno == ENOENT || errno == ENOSYS) && RenameTo(Target);
    }

private:
    int FFd = -1;
    fs::path FPath;
};

// Makes the rename itself survive a crash; a folder that cannot be synced changes nothing.
void SyncFolder(const fs::path& Target)
{
    const int fd = ::open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileAtomically(const std::string& FileName, const std::string& Bytes, TLinkHandling Links,
    TDurability Durability)
{
    const bool flushed = Durability == duFlushed;
    const fs::path target = Links == lhFollow ? ResolveLinks(FileName) : FileName;
    struct stat old;
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        Fail(FileName, EISDIR);
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return WriteInPlace(FileName, target, Bytes);

    TTempFile temp(target, FileName);
    if (exists && S_ISREG(old.st_mode) && ::fchmod(temp.Fd(), old.st_mode & 07777) != 0)
        Fail(FileName, errno);
    if (!WriteAll(temp.Fd(), Bytes) || (flushed && ::fsync(temp.Fd()) != 0 && errno != EINVAL))
        Fail(FileName, errno);
    // Renamed over an existing file, new bytes that are not on disk yet are written out at once
    // (ext4 does so for files replaced without a flush), which for a scratch file costs more
    // than making it. Swapped with the old file, they wait in memory, where the next swap
    // usually drops them unwritten.
    if (!temp.Close() || !(flushed || !exists ? temp.RenameTo(target) : temp.SwapWith(target)))
        Fail(FileName, errno);
    if (flushed)
        SyncFolder(target);
}
