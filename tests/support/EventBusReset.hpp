#pragma once

// Empties the event bus when made and again when it goes, so no subscription leaks from one
// test into the next. Usage: `EventBusReset busReset;` as a fixture member or a test's first line.

#include "core/KpEventManager.hpp"

namespace mub::test {

class EventBusReset {
  public:
    EventBusReset() { KepaEngine::Tools::KpEventManager::Clear(); }
    EventBusReset(const EventBusReset&) = delete;
    EventBusReset& operator=(const EventBusReset&) = delete;
    ~EventBusReset() { KepaEngine::Tools::KpEventManager::Clear(); }
};

}  // namespace mub::test
