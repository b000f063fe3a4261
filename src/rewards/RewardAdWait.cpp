#include "rewards/RewardAdWait.hpp"

#include <utility>

#include "core/GameManager.hpp"

namespace Mub {

engine::Routine waitForRewardAd(std::string placement, std::function<bool()> wanted,
                                std::function<void()> ready) {
    while (true) {
        GameManager* game = GameManager::Instance();
        if (game == nullptr || (wanted && !wanted())) co_return;
        if (game->isRewardADSReady(placement)) break;
        co_await engine::nextFrame();
    }
    if (ready) ready();
}

}  // namespace Mub
