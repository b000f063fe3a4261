/*
 * Gathers every component once and serves that list until a scene change clears it.
 */
#include "util/ComponentExtension.hpp"

namespace KepaEngine::Tools {

const std::vector<engine::Ref<engine::Component>>& ComponentExtension::Monos() {
    if (!haveMonos_) {
        monos_.clear();
        for (engine::Component* component : FindObjectsOfTypeAll<engine::Component>()) {
            monos_.emplace_back(component);
        }
        // Set even for an empty result, which then also counts as computed.
        haveMonos_ = true;
    }
    return monos_;
}

void ComponentExtension::changeScene() {
    monos_.clear();
    haveMonos_ = false;
}

}  // namespace KepaEngine::Tools
