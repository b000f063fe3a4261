#pragma once

// A fresh folder under the system's temp folder for one benchmark run, removed with it.
// Usage: BenchFolder saves; engine::SaveStore store(saves.path);

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct BenchFolder {
    BenchFolder() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "mub-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        path = mkdtemp(buffer.data()) ? fs::path(buffer.data()) : fs::temp_directory_path();
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::filesystem::path path;
};
