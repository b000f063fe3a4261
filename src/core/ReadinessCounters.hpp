#pragma once

// Named readiness counters ("Main" in this game): loaders raise a name while they work and
// lower it when done; a name is ready only once it was raised and is back at exactly 0.
//
// One set per engine (an engine extension), so each new engine — each app start, each test —
// starts with no names. Code that runs without an engine (catalogue tools, plain unit tests)
// shares one process-wide set instead. Main thread only.

#include <map>
#include <string>

namespace engine {
class Engine;
}

namespace Mub {

class ReadinessCounters {
  public:
    // Made by the engine on first use, with no names.
    explicit ReadinessCounters(engine::Engine& engine);
    ReadinessCounters(const ReadinessCounters&) = delete;
    ReadinessCounters& operator=(const ReadinessCounters&) = delete;

    // Returns the counters of the current engine, or the process-wide set without one.
    static ReadinessCounters& current();

    // Adds one hold on `state` (a new name starts at 1).
    void add(const std::string& state);
    // Removes one hold from a known `state` (no lower bound); an unknown name is ignored.
    void remove(const std::string& state);
    // Tells whether `state` is known and its count is exactly 0.
    bool ready(const std::string& state) const;
    // Returns the count of `state`, 0 for an unknown name.
    int count(const std::string& state) const;

  private:
    ReadinessCounters() = default;

    std::map<std::string, int> stateReady_;
};

}  // namespace Mub
