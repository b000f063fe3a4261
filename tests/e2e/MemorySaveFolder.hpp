#pragma once

// A fresh save folder for one driver run, in memory where the machine has a memory-backed
// folder: every save syncs its files, and the game saves every 2 seconds of play, so minutes
// of virtual play on a real disk spend more time syncing than playing. Removed with it.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace mubtest {

class MemorySaveFolder {
  public:
    MemorySaveFolder() {
        static std::atomic<int> counter{0};
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
                ? memory
                : std::filesystem::temp_directory_path();
        path_ = base /
                ("mub-play-saves-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_, error);
    }
    ~MemorySaveFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    MemorySaveFolder(const MemorySaveFolder&) = delete;
    MemorySaveFolder& operator=(const MemorySaveFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace mubtest
