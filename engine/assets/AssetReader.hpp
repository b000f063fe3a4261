#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/AssetKind.hpp"
#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetResult.hpp"

namespace engine {

// The asset system's loading thread: reads files and runs kind decoders off the main thread.
//
// Owns one thread, a queue of jobs and a list of finished results; the thread never touches
// anything but a job's own copies. The main thread submits jobs and collects results. The
// destructor drops queued jobs and joins the thread (a decode in progress finishes first).
class AssetReader {
  public:
    struct Job {
        AssetEntry entry;
        std::filesystem::path path;
        std::function<std::shared_ptr<Asset>(const AssetSource&)> decode;
        bool readsFile = true;
    };

    AssetReader();
    ~AssetReader();
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    // Queues a job; its result shows up in a later collect().
    void submit(Job job);
    // Returns the results finished so far, oldest first, and forgets them.
    std::vector<AssetResult> collect();
    // Blocks until every job submitted so far has finished.
    void waitIdle();
    // Returns how many jobs are queued or being read (not counting uncollected results).
    std::size_t busy() const;

    // Reads and decodes one job on the calling thread; never throws.
    static AssetResult run(const Job& job);

  private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<AssetResult> done_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
