// Files and folders for the puzzle text format and every front end, with no puzzle in it: whole
// files read with a bound, files written atomically, the system's reasons in German, and the
// place and folder policy of the generator's snapshot. Errors are EKaveloError with the text the
// user sees.
#pragma once

#include "logic/base/errors.h"

#include <cstdint>
#include <functional>
#include <string>

// ---- System errors (systemerror.cpp) --------------------------------------------------------

// The system's reason for a failed file operation, in German ("Keine Berechtigung"); error
// numbers outside the table give the system's own text.
std::string SystemErrorText(int Error);

// ---- Reading (boundedread.cpp) --------------------------------------------------------------

// Reads an open file to its end, as a puzzle file is read: a folder, a failed read or more bytes
// than a puzzle file may hold throw the loader's EKaveloError naming SourceName; a read broken off
// by a signal polls Progress, then goes on.
std::string ReadBounded(int Fd, const std::string& SourceName, TProgress* Progress = nullptr);
// Opens FileName and reads it as ReadBounded does; a file that cannot be opened throws
// "Die Datei "..." kann nicht geöffnet werden: <reason>".
std::string ReadFileBounded(const std::string& FileName);

// ---- Writing (atomicfile.cpp) ---------------------------------------------------------------

// What WriteFileAtomically does with a symbolic link in the target's place.
enum TLinkHandling : uint8_t {
    lhFollow, // the user's own link: the file it leads to is replaced
    lhReplace // the link itself is replaced; nothing is written through it
};

// What a power cut may do to a file that WriteFileAtomically replaced.
enum TDurability : uint8_t {
    duFlushed, // a user's file: the new bytes reach the disk before they take the file's name
    duScratch // a file nothing reads back: put in place unflushed; a power cut may empty or lose it
};

// Writes the whole file so that it holds either its old bytes or all of the new ones: a
// temporary file in the same folder, flushed to disk (unless duScratch) and put in the target's
// place in one step; a crash of the program never leaves it half written. On failure the old file
// is untouched and the temporary file removed. A new file gets 0666 less the umask, a replaced one
// keeps its mode; devices and pipes are written in place. Throws EKaveloError
// "Die Datei "..." kann nicht geschrieben werden: <reason>".
void WriteFileAtomically(const std::string& FileName, const std::string& Bytes,
    TLinkHandling Links = lhFollow, TDurability Durability = duFlushed);

// ---- The generator's snapshot (snapshot.cpp) ------------------------------------------------

// Where the snapshot goes. Chosen: the user named the file, which is written where asked,
// without the checks that keep the per-user cache folder private.
struct TSnapshotPlace {
    std::string Path;
    bool Chosen = false;
};

// The per-user snapshot file: $KAVELO_SNAPSHOT, else $XDG_CACHE_HOME/kavelo/snapshot.txt,
// else $HOME/.cache/kavelo/snapshot.txt. Callers pass the environment's values (or null).
std::string DefaultSnapshotPath(
    const char* KaveloSnapshot, const char* XdgCacheHome, const char* Home);
// DefaultSnapshotPath of this process's environment; chosen when KAVELO_SNAPSHOT names it.
TSnapshotPlace SnapshotPlaceFromEnvironment();

// Writes Text as the snapshot: missing folders are made for the owner only, a cache folder that
// others could change is refused, and a link in the file's place is replaced, never written
// through. It is a scratch file (duScratch): replaced atomically, not flushed to disk. Errors say
// that they concern the snapshot.
void SaveSnapshot(const TSnapshotPlace& Place, const std::string& Text);
// SaveSnapshot to Place, as the generator's callback for the snapshot's text.
std::function<void(const std::string& Text)> SnapshotWriter(TSnapshotPlace Place);
