/*
 * Runs file writes on one thread fed by a queue. enqueue() adds or replaces a job and starts the
 * thread on first use, run() takes jobs from the front, and flush() waits for them to finish. One
 * mutex guards the queue and the flags.
 */
#include "engine/save/SaveWriter.hpp"

#include <algorithm>

#include "engine/save/SaveFolder.hpp"

namespace engine {

SaveWriter::SaveWriter(SaveFolder& folder) : folder_(folder) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::enqueue(std::string name, std::string text) {
    {
        std::lock_guard lock(mutex_);
        auto queued = std::find_if(queue_.begin(), queue_.end(),
                                   [&name](const auto& job) { return job.first == name; });
        if (queued != queue_.end()) {
            queued->second = std::move(text);
        } else {
            queue_.emplace_back(std::move(name), std::move(text));
        }
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

bool SaveWriter::flush() {
    std::unique_lock lock(mutex_);
    // A job leaves the queue before it is written, so an empty queue alone does not mean the work
    // is done; busy_ covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    bool ok = !failed_;
    failed_ = false;
    return ok;
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        auto job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked during the disk write, so enqueue() need not wait for it; the same name queued
        // meanwhile becomes a new job.
        lock.unlock();
        bool written = folder_.write(job.first, job.second);
        lock.lock();
        busy_ = false;
        failed_ = failed_ || !written;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
