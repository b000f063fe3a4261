#pragma once

// A fresh folder for one test or benchmark, removed with everything in it when the object goes:
// under the system's temp folder, or in memory (/dev/shm) where the machine has a writable
// memory-backed folder, for runs that save often and would otherwise spend their time waiting
// for a disk to sync. The system makes the name unique (mkdtemp); when no folder can be made it
// throws std::runtime_error rather than hand out a shared folder that removal would then wipe.
// Usage: TempDir dir; dir.write("data/a.json", "{}"); load(dir.path() / "data/a.json");
//        TempDir saves(TempDir::Place::Memory); SaveStore store(saves.path());

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mubtest {

class TempDir {
  public:
    enum class Place { Disk, Memory };

    // Makes the folder in `place` (Memory falls back to the temp folder when /dev/shm is not
    // there or not writable).
    explicit TempDir(Place place = Place::Disk) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path memory = "/dev/shm";
        const bool inMemory = place == Place::Memory && fs::is_directory(memory, error) &&
                              ::access(memory.c_str(), W_OK) == 0;
        const fs::path base = inMemory ? memory : fs::temp_directory_path();
        std::string pattern = (base / "mub-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder under " + base.string());
        path_ = buffer.data();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Returns the folder.
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `relative` below the folder, making parent folders; returns the path.
    std::filesystem::path write(const std::string& relative, std::string_view text) const {
        std::filesystem::path file = path_ / relative;
        writeFile(file, text);
        return file;
    }

    // Writes `text` to `file`, making its parent folders.
    static void writeFile(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Returns the bytes of `file` (empty when it cannot be read).
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return std::move(text).str();
    }
    // Returns the names of the entries of `dir`, sorted; empty when it does not exist.
    static std::vector<std::string> names(const std::filesystem::path& dir) {
        std::vector<std::string> out;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace mubtest
