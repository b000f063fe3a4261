#pragma once

// Counts the files published in a folder by a rename, by name, as the kernel reports them
// (inotify): every atomic save of a file renames its finished temporary over it, so each write
// counts once (its temporary and backup have names of their own). Reads what has happened so
// far without waiting. Linux only, like the rest of the test run.
// Usage: FileWriteWatch watch(dir.path()); ...save...; EXPECT_EQ(watch.count("Inventory.es"), 1);

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace mubtest {

class FileWriteWatch {
  public:
    explicit FileWriteWatch(const std::filesystem::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error("inotify is not available");
        std::filesystem::create_directories(folder);
        if (::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO) < 0) {
            ::close(fd_);
            throw std::runtime_error("cannot watch " + folder.string());
        }
    }
    ~FileWriteWatch() { ::close(fd_); }
    FileWriteWatch(const FileWriteWatch&) = delete;
    FileWriteWatch& operator=(const FileWriteWatch&) = delete;

    // Returns how many times `name` was renamed into place since the watch began or the last
    // reset().
    int count(const std::string& name) {
        drain();
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    // Returns the number of publications of every name together.
    int total() {
        drain();
        int sum = 0;
        for (const auto& entry : counts_)
            sum += entry.second;
        return sum;
    }
    // Forgets everything counted so far.
    void reset() {
        drain();
        counts_.clear();
    }

  private:
    void drain() {
        alignas(inotify_event) std::array<char, 8192> buffer{};
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) return;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (event->len > 0) ++counts_[std::string(event->name)];
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int fd_ = -1;
    std::map<std::string, int> counts_;
};

}  // namespace mubtest
