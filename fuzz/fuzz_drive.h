// The fuzz targets' DOS machine: drive C is a fresh host folder, the installation directory
// C:\ZB its current directory, so that the readers under test open files as they do in a run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline std::filesystem::path& installDir() {
    static std::filesystem::path dir;
    return dir;
}

// Call once from LLVMFuzzerInitialize.
// The drive lies in memory where it can (/dev/shm): the readers' files are rewritten at every
// input, and a flush to disk would cost more than the reading.
inline void makeDrive() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zbfuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    installDir() = std::filesystem::path(pattern) / "ZB";
    std::filesystem::create_directories(installDir());
    ::setenv("ZB_DRIVE_C", pattern.c_str(), 1);
    ::setenv("ZB_VIDEO", "headless", 1);
    // The DOS layer reads the drive map at its first call.
    if (::chdir(installDir().c_str()) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(installDir().parent_path(), ignored);
    });
}

// Writes `size` bytes as the file `name` of the installation directory.
inline void putFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(installDir() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The line bound of one of the database's readers, chosen by an input byte.
inline size_t readerBound(uint8_t choice) {
    constexpr size_t kBounds[] = {255, 80, 50, 32};
    return kBounds[choice % 4];
}

// Splits the input at the first `separator` byte: the part before it and the rest.
struct Parts {
    const uint8_t* head;
    size_t headSize;
    const uint8_t* tail;
    size_t tailSize;
};
inline Parts split(const uint8_t* data, size_t size, uint8_t separator = 0) {
    size_t at = 0;
    while (at < size && data[at] != separator) ++at;
    const size_t rest = at < size ? at + 1 : size;
    return {data, at, data + rest, size - rest};
}

}  // namespace fuzz
