#pragma once

// Stands in for the game's main loop: HttpClient posts completions here from its threads and
// the test thread runs them, as the engine does between frames.
// Usage: MainQueue main; HttpClient client(main.poster()); main.runUntil([&] { return done; });

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/net/HttpClient.hpp"

class MainQueue {
  public:
    engine::HttpClient::Poster poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
            posted_.notify_all();
        };
    }

    // Runs posted work on this thread until `done()` holds or `limit` passes; returns done().
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!posted_.wait_until(lock, end, [this] { return !queue_.empty(); })) return done();
            auto work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
        }
        return true;
    }

    // Runs everything posted so far; returns how many functions ran.
    int runPending() {
        int ran = 0;
        for (;;) {
            std::unique_lock lock(mutex_);
            if (queue_.empty()) return ran;
            auto work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
            ++ran;
        }
    }

    std::size_t waiting() {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};
