/*
 * Hands the engine a builder under the scene's name; the builder puts three services on separate
 * root objects, in an order they depend on.
 */
#include "scenes/MainScene.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "timers/TimeCounter.hpp"
#include "util/AssetHolder.hpp"

namespace Mub {

void MainScene::build(engine::Scene& scene) {
    scene.createObject("AssetHolder")->addComponent<KepaEngine::Tools::AssetHolder>();
    scene.createObject("GameManager")->addComponent<GameManager>();
    scene.createObject("TimeCounter")->addComponent<TimeCounter>();
}

void MainScene::registerWith(engine::Engine& engine) {
    // The lambda captures nothing, so it stays valid after this call returns.
    engine.registerScene(std::string(kName), [](engine::Scene& scene) { build(scene); });
}

}  // namespace Mub
