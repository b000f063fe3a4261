/*
 * Moves jobs through a queue to one worker thread and gathers their results for the caller to
 * collect. One mutex guards the queue, the results, the running count and the stop flag; it is
 * released while a job is read and decoded, so submit() and collect() don't wait for slow files.
 */
#include "engine/assets/AssetReader.hpp"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace engine {

AssetReader::AssetReader() : thread_([this] { loop(); }) {}

AssetReader::~AssetReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void AssetReader::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<AssetResult> AssetReader::collect() {
    std::lock_guard lock(mutex_);
    std::vector<AssetResult> out;
    out.swap(done_);
    return out;
}

void AssetReader::waitIdle() {
    std::unique_lock lock(mutex_);
    // Both parts are needed: the queue is already empty while the last job is still being decoded.
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

std::size_t AssetReader::busy() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

void AssetReader::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock that takes the job off the queue, so waitIdle() can't see an
        // idle reader in between.
        ++running_;
        lock.unlock();
        AssetResult result = run(job);
        lock.lock();
        --running_;
        // Stored before the idle signal, so a collect() after waitIdle() finds the result.
        done_.push_back(std::move(result));
        if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
}

AssetResult AssetReader::run(const Job& job) {
    AssetResult result;
    result.address = job.entry.address;
    // The source refers to the job's entry rather than copying it, so the job must outlive the
    // decode call.
    AssetSource source{job.entry, job.path, {}};
    if (job.readsFile) {
        std::ifstream in(job.path, std::ios::binary);
        if (!in) {
            result.error =
                fmt::format("asset \"{}\": cannot read {}", job.entry.address, job.path.string());
            return result;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (in.bad()) {
            result.error = fmt::format("asset \"{}\": error while reading {}", job.entry.address,
                                       job.path.string());
            return result;
        }
        source.bytes = std::move(bytes).str();
    }
    try {
        result.asset = job.decode(source);
        if (!result.asset) {
            result.error = fmt::format("asset \"{}\": the \"{}\" loader made nothing",
                                       job.entry.address, job.entry.kind);
        }
    } catch (const std::exception& e) {
        result.error = fmt::format("asset \"{}\" ({}): {}", job.entry.address,
                                   job.readsFile ? job.path.string() : job.entry.kind, e.what());
    }
    return result;
}

}  // namespace engine
