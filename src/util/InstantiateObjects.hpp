#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace KepaEngine::Tools {

// Drops a fixed set of object templates into the scene on request (a scene's extra effects
// and helpers that are not part of its own tree).
class InstantiateObjects : public engine::Component {
  public:
    // Names of the templates to copy, in order.
    std::vector<std::string> _objects;

    // Makes one copy of every template of `_objects` as a root of the active scene, in order;
    // an unknown name is logged and skipped.
    void excute();
};

}  // namespace KepaEngine::Tools
