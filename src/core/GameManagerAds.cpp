// The game manager's side of rewarded advertisements: every dialog asks here, never the
// advertising service itself, so one place decides how an advertisement is played.

#include <utility>

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/services/RewardedAds.hpp"

namespace Mub {

bool GameManager::isRewardADSReady(const std::string& /*placement*/) {
    return engine::RewardedAds::of(engine()).isLoaded();
}

void GameManager::WatchRewardADS(const std::string& placement, std::function<void(bool)> result) {
    engine::log().info("rewarded advertisement asked for '{}'", placement);
    engine::RewardedAds::of(engine()).show(placement, std::move(result));
}

}  // namespace Mub
