/*
 * Searches the current engine's cameras by object name.
 */
#include "util/CameraExtension.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Engine.hpp"

namespace KepaEngine::Tools {

engine::Camera* CameraExtension::getCameraByName(const std::string& name) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return nullptr;
    for (engine::Camera* camera : current->findObjectsOfType<engine::Camera>()) {
        // Names need not be unique: a disabled camera is passed over so that a later enabled one
        // with the same name is found.
        if (camera->enabled() && camera->gameObject().name() == name) return camera;
    }
    return nullptr;
}

}  // namespace KepaEngine::Tools
