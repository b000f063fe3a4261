#pragma once

// Where the benchmarks that time a whole binary find it: under $MUB_BIN_DIR when that is set,
// else in the build folder this benchmark was built in (one level above bench/).

#include <cstdlib>
#include <filesystem>
#include <system_error>

// Returns the build folder holding apps/<name>/<name>.
inline std::filesystem::path benchBinDir() {
    if (const char* dir = std::getenv("MUB_BIN_DIR"); dir != nullptr && *dir != '\0') return dir;
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

// Returns the path of the built mub-driver (which may not exist yet).
inline std::filesystem::path benchDriverBinary() {
    return benchBinDir() / "apps" / "mub-driver" / "mub-driver";
}
