#include "files/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any grid text needs; keeps a device or an endless stream from filling memory.
constexpr size_t MaxBytes = size_t(64) << 20;

[[noreturn]] void FailReading(const std::string& SourceName, int Error)
{
    throw EKaveloError(
        "Die Datei \"" + SourceName + "\" kann nicht gelesen werden: " + SystemErrorText(Error));
}

// Closes the descriptor on every way out.
struct TReadFile {
    const int Fd;
    ~TReadFile() { ::close(Fd); }
};

} // namespace

std::string ReadBounded(int Fd, const std::string& SourceName, TProgress* Progress)
{
    struct stat info;
    if (::fstat(Fd, &info) == 0 && S_ISDIR(info.st_mode))
        FailReading(SourceName, EISDIR);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            PollCancel(Progress); // a signal may have asked to stop
            continue;
        }
        if (got < 0)
            FailReading(SourceName, errno);
        if (got == 0)
            return bytes;
        bytes.append(buffer, size_t(got));
        if (bytes.size() > MaxBytes)
            throw EKaveloError(
                "Die Datei \"" + SourceName + "\" ist zu groß für ein Kavelo-Rätsel");
    }
}

std::string ReadFileBounded(const std::string& FileName)
{
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EKaveloError(
            "Die Datei \"" + FileName + "\" kann nicht geöffnet werden: " + SystemErrorText(errno));
    const TReadFile file { fd };
    return ReadBounded(fd, FileName);
}
