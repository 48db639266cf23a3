#include "logic/logic.h"

#include <sys/stat.h>

namespace {

// Far more than any grid text needs; keeps a device or a huge file from filling memory.
constexpr size_t MaxBytes = size_t(64) << 20;

std::string Named(const std::string& SourceName) { return "Die Datei \"" + SourceName + "\""; }

} // namespace

std::string ReadBoundedStream(std::FILE* Stream, const std::string& SourceName)
{
    struct stat info;
    if (::fstat(::fileno(Stream), &info) == 0 && S_ISDIR(info.st_mode))
        throw EKaveloError(Named(SourceName) + " ist ein Ordner");
    std::string bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, Stream)) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > MaxBytes)
            throw EKaveloError(Named(SourceName) + " ist zu groß für ein Kavelo-Rätsel");
    }
    if (std::ferror(Stream))
        throw EKaveloError(Named(SourceName) + " kann nicht gelesen werden");
    return bytes;
}
