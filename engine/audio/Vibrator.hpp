#pragma once

#include <cstddef>
#include <functional>

#include "engine/scene/Engine.hpp"

namespace engine {

// The phone's vibration motor, an engine extension (`Vibrator::of(engine)`). Desktops have
// none, so the window app installs a hook that gives the window a short shake instead; the
// driver and the tests install nothing and read how many vibrations were asked for.
// Main thread only.
class Vibrator {
  public:
    explicit Vibrator(Engine& /*engine*/) {}

    // Returns the vibrator of `engine`, making it on first use.
    static Vibrator& of(Engine& engine) { return engine.extension<Vibrator>(); }

    // Vibrates once: counts it and runs the installed hook, when there is one.
    void vibrate() {
        ++count_;
        if (hook_) hook_();
    }
    // Installs what a vibration does (none: only count).
    void setHook(std::function<void()> hook) { hook_ = std::move(hook); }
    // Returns how many vibrations were asked for.
    std::size_t count() const { return count_; }

  private:
    std::function<void()> hook_;
    std::size_t count_ = 0;
};

}  // namespace engine
