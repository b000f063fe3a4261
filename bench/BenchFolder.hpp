#pragma once

// A fresh folder for one benchmark run, removed with it: under the system's temp folder, or in
// memory (/dev/shm) where the machine has a writable memory-backed folder, for benchmarks that
// save often and would otherwise time the disk's syncing. Throws std::runtime_error when no
// folder can be made, rather than hand out a shared folder that removal would then wipe.
// Usage: BenchFolder saves; engine::SaveStore store(saves.path);
//        BenchFolder saves(BenchFolder::Place::Memory);

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

struct BenchFolder {
    enum class Place { Temp, Memory };

    // Makes the folder in `place` (Memory falls back to the temp folder when /dev/shm is not
    // there or not writable).
    explicit BenchFolder(Place place = Place::Temp) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path memory = "/dev/shm";
        const fs::path base = place == Place::Memory && fs::is_directory(memory, error) &&
                                      ::access(memory.c_str(), W_OK) == 0
                                  ? memory
                                  : fs::temp_directory_path();
        std::string pattern = (base / "mub-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr)
            throw std::runtime_error("cannot make a benchmark folder under " + base.string());
        path = buffer.data();
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::filesystem::path path;
};
