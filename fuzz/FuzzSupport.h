// What the fuzz targets share: a private scratch folder for the readers that
// take a path, and settings kept away from the user's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzz {

// A folder made once per run (mode 0700), with the program's home and data
// folders pointed inside it unless the caller set them; removed at exit.
inline const char* ScratchDir()
{
    // A plain array: it must outlive the exit handler that removes it.
    static char dir[4096];
    if (!dir[0]) {
        const char* tmp = std::getenv("TMPDIR");
        std::snprintf(dir, sizeof dir, "%s/vm-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
        if (!::mkdtemp(dir)) {
            std::perror("mkdtemp");
            std::abort();
        }
        ::setenv("VELMORANTIS_HOME", dir, 0);
        ::setenv("VELMORANTIS_DATA", dir, 0);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    return dir;
}

// Writes the input to one file of the scratch folder and returns its path.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = std::string(ScratchDir()) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size)) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fclose(f);
    return path;
}

} // namespace fuzz
