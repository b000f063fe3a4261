#include "economy/MubUltis.hpp"

#include "engine/scene/Engine.hpp"
#include "engine/tween/TweenManager.hpp"

namespace Mub {

void MubUltis::KillTween(std::string_view id) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) return;
    // No manager yet means no tween was ever started: nothing to stop, nothing to make.
    if (auto* tweens = current->findExtension<engine::TweenManager>()) {
        if (tweens->isTweening(id)) tweens->killById(id);
    }
}

}  // namespace Mub
