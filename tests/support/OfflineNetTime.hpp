#pragma once

// Keeps a test off the network clock: while an OfflineNetTime lives, every net-time request
// is refused at the start of the next frame, as a refused connection is, so the game falls
// back to the device's clock after exactly one frame however loaded the machine is. The
// previous settings (HTTP to the default address) come back when it goes.
// Usage: a fixture member built before the engine starts the game.

#include <memory>
#include <string>

#include "engine/scene/Engine.hpp"
#include "timers/NetTimeSource.hpp"
#include "timers/TimeExtension.hpp"

namespace mubtest {

class OfflineNetTime {
  public:
    OfflineNetTime() {
        KepaEngine::Tools::TimeExtension::setNetTimeSource(std::make_shared<Refuse>());
    }
    ~OfflineNetTime() { KepaEngine::Tools::TimeExtension::resetNetTimeSettings(); }
    OfflineNetTime(const OfflineNetTime&) = delete;
    OfflineNetTime& operator=(const OfflineNetTime&) = delete;

  private:
    class Refuse final : public KepaEngine::Tools::NetTimeSource {
      public:
        void request(engine::Engine& engine, Result done) override {
            engine.post(
                [done = std::move(done)] { done("", "offline: tests use the device's clock"); });
        }
    };
};

}  // namespace mubtest
