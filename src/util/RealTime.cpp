/*
 * Reads the unscaled clocks of whichever engine is current at the moment of the call, keeping no
 * state of its own.
 */
#include "util/RealTime.hpp"

#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

double RealTime::time() {
    engine::Engine* current = engine::Engine::current();
    return current ? current->time().unscaledTime : 0.0;
}

double RealTime::deltaTime() {
    engine::Engine* current = engine::Engine::current();
    return current ? current->time().unscaledDeltaTime : 0.0;
}

}  // namespace KepaEngine::Tools
