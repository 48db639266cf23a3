#include "cli/command.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode a new file gets from open(): 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int Fd, const std::string& Text)
{
    size_t done = 0;
    while (done < Text.size()) {
        const ssize_t n = ::write(Fd, Text.data() + done, Text.size() - done);
        if (n < 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

// A reader sees the old file or the new one, never a part: the text goes to a temporary file in
// the same folder, reaches the disk, and is then renamed over the target.
void WriteFileAtomically(const std::string& FileName, const std::string& Text)
{
    std::string temporary = FileName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    bool ok = fd >= 0;
    if (ok) {
        ok = ::fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, Text) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && std::rename(temporary.c_str(), FileName.c_str()) == 0;
        if (!ok)
            std::remove(temporary.c_str());
    }
    if (!ok)
        throw EKaveloError("Die Datei \"" + FileName + "\" kann nicht geschrieben werden");
}
