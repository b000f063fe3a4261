/*
 * Takes the save folder from SaveRouting's store once, in the constructor, and shares the
 * resulting preferences through the engine's extensions.
 */
#include "audio/GamePreferences.hpp"

#include "core/SaveRouting.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Audio {

GamePreferences::GamePreferences(engine::Engine& engine)
    : prefs_(std::make_unique<engine::PlayerPrefs>(Mub::SaveRouting::of(engine).store().folder())) {
}

GamePreferences& GamePreferences::of(engine::Engine& engine) {
    return engine.extension<GamePreferences>();
}

}  // namespace KepaEngine::Audio
