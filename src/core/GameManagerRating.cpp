/*
 * Hands a review request to the current engine's outside services, or answers false at once when
 * there is none.
 */
#include <utility>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/OutsideServices.hpp"

namespace Mub {

void GameManager::showBoxRate(std::function<void(bool)> callback) {
    engine::Engine* current = engine::Engine::current();
    if (current == nullptr) {
        // Calling an empty std::function would throw std::bad_function_call.
        if (callback) callback(false);
        return;
    }
    engine::OutsideServices::of(*current).requestReview(callback);
}

}  // namespace Mub
