#pragma once

// How the driver's answers name scene objects and points: an object by its path of names from
// its scene root ("UI/HUD/Shop"), a point as [x, y] in reference units.
//
// A path is read back to exactly the object it was written for:
// - names are joined with "/"; a "/", "#" or "\" inside a name is written after a "\"
//   ("[Package]StarterKit\/Zone1");
// - a name shared by siblings (or by roots of the active and persistent scenes) carries
//   "#N", its place among them counted from 1 ("ZoneList/Row#3"); a plain name is the first.
// Plain paths of names without those characters read as they always did.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/Math.hpp"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace mubdriver {

// Returns the path of `object` from its scene root, in the form findPath reads back.
std::string pathOf(const engine::SceneObject& object);
// Returns the path of `object` as pathOf does, or null for none.
nlohmann::json pathOrNull(const engine::SceneObject* object);

// Returns the object at `path` (active scene first, then the persistent one), or nullptr.
engine::SceneObject* findPath(engine::Engine& engine, std::string_view path);

// Returns [x, y].
nlohmann::json vec(engine::Vec2 v);

}  // namespace mubdriver
