#include <string>

#include "core/GameManager.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Collider.hpp"
#include "progression/HUDManager.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

// The first-play guide: the colliders are switched off, the first egg is made due at once, the
// hand shows where to press, and the map page moves the guide on when the player does.

namespace Mub {

namespace {

constexpr const char* kGuideColliders = "FirstGuide0";

}  // namespace

engine::Routine GameManager::checkGuide() {
    while (!readyForThisState("Main"))
        co_await engine::endOfFrame();
    runGuideStep(GuideIndex());
}

void GameManager::runGuideStep(int step) {
    switch (step) {
        case 0:
            deActiveBehaviors(kGuideColliders, guideColliders());
            if (TimeCounterInfo* egg = guideEggTimer()) egg->pauseTime(true);
            GuideIndex(1);
            break;
        case 1:
            if (TimeCounterInfo* egg = guideEggTimer()) {
                egg->pauseTime(false);
                // The first egg is due at once, so the new player has something to tap.
                egg->firstTimeAdd -= egg->destinyIfHave;
            }
            GuideIndex(2);
            break;
        case 2:
            GuideIndex(3);
            break;
        case 3:
            guideHand();
            GuideIndex(4);
            break;
        case 5:
            ActiveBehaviors(kGuideColliders);
            GuideIndex(6);
            break;
        default:
            // 4 waits for the player to press a creature (the map page moves it on); from 6
            // on the guide is over.
            break;
    }
}

TimeCounterInfo* GameManager::guideEggTimer() {
    if (timeCollection == nullptr) return nullptr;
    const std::string zone = ZoneChoosed();
    for (const auto& timer : timeCollection->timers()) {
        if (timer && timer->id.find("Egg") != std::string::npos &&
            timer->id.find(zone) != std::string::npos) {
            return timer.get();
        }
    }
    return nullptr;
}

std::vector<engine::Ref<engine::Component>> GameManager::guideColliders() {
    // Every touchable thing of the scene, so the guide alone decides what the player can press.
    std::vector<engine::Ref<engine::Component>> colliders;
    for (engine::Collider* collider : engine().findObjectsOfType<engine::Collider>()) {
        colliders.emplace_back(collider);
    }
    return colliders;
}

void GameManager::guideHand() {
    // The HUD's hand pointer, once the HUD exists: shown at (-200, -200, 0) and moved to
    // (200, 200, 0) over 1.5 s, restarting from the start, forever.
    if (HUDManager* hud = HUDManager::InstanceRaw()) hud->showHand();
}

}  // namespace Mub
