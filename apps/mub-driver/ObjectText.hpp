#pragma once

// How the driver's answers name scene objects and points: an object by its path of names from
// its scene root ("UI/HUD/Shop"), a point as [x, y] in reference units.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Math.hpp"

namespace engine {
class SceneObject;
}

namespace mubdriver {

// Returns the names from the scene root down to `object`, joined with "/".
std::string pathOf(const engine::SceneObject& object);

// Returns [x, y].
nlohmann::json vec(engine::Vec2 v);

}  // namespace mubdriver
