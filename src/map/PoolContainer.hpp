#pragma once

// PoolContainer is the pool of creature objects of one kind on a map page: the page reuses a
// switched-off object of the kind before it makes a new one. The page owns the pool; the pool
// names its objects weakly (they live under `parent`, owned by the scene).

#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class Creature;

struct PoolContainer {
    // The creature kind (or egg) every object of the pool shows.
    std::string id;
    std::vector<engine::Ref<Creature>> list;
    // The holder object the pooled objects live under.
    engine::Ref<engine::SceneObject> parent;
};

}  // namespace Mub
