// Every generation leaves its half-made puzzle in a file that nothing reads. It lives in the
// user's cache, and since it is written without being asked for, it must never become a way to
// change another file: the folder is the user's alone, and a link in the file's place is
// replaced rather than followed.
#include "files/files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& Path) { return std::string("\"").append(Path.string()) + '"'; }

// The folders on the way to FileName that do not exist yet are made for the owner only.
void CreateFoldersFor(const fs::path& FileName)
{
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path p = FileName.parent_path();
         !p.empty() && !fs::exists(fs::symlink_status(p, error)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto p = missing.rbegin(); p != missing.rend(); ++p)
        if (::mkdir(p->c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string reason = SystemErrorText(errno);
            throw EKaveloError(
                "Der Ordner " + Quoted(*p) + " kann nicht angelegt werden: " + reason);
        }
}

// Another user who owns the folder, or may write into it, could swap the file for anything.
void CheckPrivate(const fs::path& Folder)
{
    struct stat st;
    if (::stat(Folder.c_str(), &st) != 0) {
        const std::string reason = SystemErrorText(errno);
        throw EKaveloError("Der Ordner " + Quoted(Folder) + " ist nicht zugänglich: " + reason);
    }
    if (st.st_uid != ::geteuid())
        throw EKaveloError("Der Ordner " + Quoted(Folder) + " gehört einem anderen Benutzer");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw EKaveloError("Der Ordner " + Quoted(Folder) + " ist auch für andere beschreibbar");
}

} // namespace

std::string DefaultSnapshotPath(
    const char* KaveloSnapshot, const char* XdgCacheHome, const char* Home)
{
    const auto set = [](const char* Value) { return Value != nullptr && *Value != '\0'; };
    if (set(KaveloSnapshot))
        return KaveloSnapshot;
    // A relative cache folder is to be ignored, like an unset one.
    if (set(XdgCacheHome) && fs::path(XdgCacheHome).is_absolute())
        return (fs::path(XdgCacheHome) / "kavelo" / "snapshot.txt").string();
    if (set(Home))
        return (fs::path(Home) / ".cache" / "kavelo" / "snapshot.txt").string();
    throw EKaveloError("Kein Ort für die Zwischenspeicherung des Rätsels: weder KAVELO_SNAPSHOT "
                       "noch XDG_CACHE_HOME noch HOME ist gesetzt");
}

TSnapshotPlace SnapshotPlaceFromEnvironment()
{
    const char* const chosen = std::getenv("KAVELO_SNAPSHOT");
    return { DefaultSnapshotPath(chosen, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
        chosen != nullptr && *chosen != '\0' };
}

void SaveSnapshot(const TSnapshotPlace& Place, const std::string& Text)
{
    const fs::path file = Place.Path;
    try {
        CreateFoldersFor(file);
        if (!Place.Chosen)
            CheckPrivate(file.has_parent_path() ? file.parent_path() : fs::path("."));
        WriteFileAtomically(file.string(), Text, lhReplace, duScratch);
    } catch (const EKaveloError& e) {
        throw EKaveloError(
            std::string(
                "Der Schnappschuss des halbfertigen Rätsels kann nicht gespeichert werden: ")
            + e.what());
    }
}

std::function<void(const std::string& Text)> SnapshotWriter(TSnapshotPlace Place)
{
    return [Place = std::move(Place)](const std::string& Text) { SaveSnapshot(Place, Text); };
}
