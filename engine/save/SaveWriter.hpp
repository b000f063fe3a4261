#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class SaveFolder;

// Writes save files on a background thread, so the syncs that make a write safe (a few
// milliseconds for a full save) never hold up a frame.
//
// Owns the thread (started on the first job) and the queue of (file name, text) jobs; it
// uses the caller's SaveFolder. Contract:
//  - The folder is touched by the thread only while a job runs; whoever else uses the folder
//    must flush() first, so the two never touch it at once.
//  - A file queued again before its turn keeps its place and takes the newer text: only the
//    newest copy is written, and files still reach the disk in the order first queued.
//  - Failures are logged as they happen and reported by the next flush().
//  - The destructor writes everything still queued before it returns.
class SaveWriter {
  public:
    // Writes into `folder`, which must outlive the writer.
    explicit SaveWriter(SaveFolder& folder);
    // Writes what is queued, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `text` to be written atomically as file `name`.
    void enqueue(std::string name, std::string text);
    // Waits until every queued job is done; returns false when any write failed since the
    // last flush.
    bool flush();

  private:
    void run();

    SaveFolder& folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::string, std::string>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace engine
