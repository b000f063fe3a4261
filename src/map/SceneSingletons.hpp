#pragma once

// The page reaches the screen's singletons (main scene, HUD, dialogs, sound) only when the
// screen has them: a bare page, as tests and tools build it, has none, and must not grow
// empty ones by asking.

#include "core/Singleton.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub {

// Returns the live T of the running engine, or nullptr; never makes one.
template <class T>
T* existingInstance() {
    if (T* held = T::InstanceRaw()) return held;
    engine::Engine* current = engine::Engine::current();
    return current != nullptr ? KepaEngine::Tools::findLiveComponent<T>(*current) : nullptr;
}

}  // namespace Mub
