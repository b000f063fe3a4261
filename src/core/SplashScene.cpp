/*
 * Starts the first load through loadScene(), which returns without waiting; the scene manager's
 * own update() carries it on.
 */
#include "core/SplashScene.hpp"

#include "core/SceneManager.hpp"
#include "engine/log/Log.hpp"

namespace Mub {

void SplashScene::start() {
    SceneManager* manager = SceneManager::Instance();
    if (manager == nullptr) {
        engine::log().error("splash: no scene manager to load the main scene with");
        return;
    }
    manager->loadScene("MainScene");
}

}  // namespace Mub
