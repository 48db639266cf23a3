// Where the benchmarks let the generator keep its snapshot.
#pragma once

#include <filesystem>
#include <string>

// A file in a folder of its own under the temporary folder: the generator refuses a folder that
// others may write to, as the temporary folder itself is.
inline std::string BenchSnapshotFile(const char* Folder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / Folder;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return (folder / "snapshot.txt").string();
}
