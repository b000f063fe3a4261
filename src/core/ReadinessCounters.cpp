/*
 * Counts holds per name in a map whose entries are never erased, so a name back at 0 stays known
 * and ready() can tell finished work from work never begun.
 */
#include "core/ReadinessCounters.hpp"

#include "engine/scene/Engine.hpp"

namespace Mub {

ReadinessCounters::ReadinessCounters(engine::Engine& /*engine*/) {}

ReadinessCounters& ReadinessCounters::current() {
    if (engine::Engine* engine = engine::Engine::current()) {
        return engine->extension<ReadinessCounters>();
    }
    // Outlives every engine, so counts left here are still present the next time no engine is
    // current.
    static ReadinessCounters withoutEngine;
    return withoutEngine;
}

void ReadinessCounters::add(const std::string& state) {
    ++stateReady_[state];
}

void ReadinessCounters::remove(const std::string& state) {
    auto it = stateReady_.find(state);
    // One remove too many leaves -1, and ready() stays false until another add restores 0.
    if (it != stateReady_.end()) --it->second;
}

bool ReadinessCounters::ready(const std::string& state) const {
    auto it = stateReady_.find(state);
    return it != stateReady_.end() && it->second == 0;
}

int ReadinessCounters::count(const std::string& state) const {
    auto it = stateReady_.find(state);
    return it == stateReady_.end() ? 0 : it->second;
}

}  // namespace Mub
