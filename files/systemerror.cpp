// These machines often run in the C locale, where the system's texts are English: the errors a
// user meets with files get their German wording here.
#include "files/files.h"

#include <cerrno>
#include <system_error>

namespace {

struct TSystemErrorName {
    int Error;
    const char* Text;
};

constexpr TSystemErrorName SystemErrorNames[] = {
    { ENOENT, "Datei oder Verzeichnis nicht gefunden" },
    { EACCES, "Keine Berechtigung" },
    { EISDIR, "Ist ein Verzeichnis" },
    { ENOTDIR, "Ist kein Verzeichnis" },
    { ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar" },
    { EROFS, "Das Dateisystem ist nur lesbar" },
    { EFBIG, "Die Datei ist zu groß" },
    { ENAMETOOLONG, "Der Dateiname ist zu lang" },
    { ELOOP, "Zu viele Ebenen aus symbolischen Verknüpfungen" },
    { EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten" },
};

} // namespace

std::string SystemErrorText(int Error)
{
    for (const TSystemErrorName& e : SystemErrorNames)
        if (e.Error == Error)
            return e.Text;
    return std::generic_category().message(Error);
}
