#include "ObjectText.hpp"

#include "engine/scene/SceneObject.hpp"

namespace mubdriver {

std::string pathOf(const engine::SceneObject& object) {
    std::string path = object.name();
    for (const engine::SceneObject* up = object.parent(); up != nullptr; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

nlohmann::json vec(engine::Vec2 v) {
    return nlohmann::json::array({v.x, v.y});
}

}  // namespace mubdriver
