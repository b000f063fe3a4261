#pragma once

// PoolObjectContainer is the pool of one effect template on a map page: objects made from
// `original` under `parent`, handed out again once they have switched themselves off.

#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

struct PoolObjectContainer {
    // The registered template the objects are made from.
    std::string original;
    std::vector<engine::Ref<engine::SceneObject>> list;
    engine::Ref<engine::SceneObject> parent;
};

}  // namespace Mub
