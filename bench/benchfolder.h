// Where the benchmarks keep their files.
#pragma once

#include <filesystem>

// A folder of its own under the temporary folder, for the owner only: the generator refuses to
// keep its snapshot in a folder that others may write to, as the temporary folder itself is.
inline std::filesystem::path BenchFolder(const char* Name)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / Name;
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}
