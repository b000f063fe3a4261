/*
 * Asks for an advertisement in a loop until one loads, checking wanted between loads and once more
 * before ready.
 */
#include "rewards/RewardAdWait.hpp"

#include <memory>
#include <utility>

#include "core/GameManager.hpp"

namespace Mub {

// The answer of one load; shared with its callback, which may come after the routine ended.
struct RewardAdLoadAnswer {
    bool answered = false;
    bool loaded = false;
};

engine::Routine waitForRewardAd(std::string placement, std::function<bool()> wanted,
                                std::function<void()> ready, std::function<void()> gaveUp) {
    while (true) {
        GameManager* game = GameManager::Instance();
        if (game == nullptr || (wanted && !wanted())) co_return;
        // A fresh answer for each load, so a late callback from an earlier one cannot mark this
        // one as answered.
        auto answer = std::make_shared<RewardAdLoadAnswer>();
        game->LoadRewardADS(placement, [answer](bool loaded) {
            answer->answered = true;
            answer->loaded = loaded;
        });
        // Tested before waiting, so an answer given inside LoadRewardADS costs no frame.
        while (!answer->answered)
            co_await engine::nextFrame();
        if (answer->loaded) break;
        if (gaveUp && (!wanted || wanted())) gaveUp();
    }
    // The dialog may have stopped wanting it while the load ran.
    if (wanted && !wanted()) co_return;
    if (ready) ready();
}

}  // namespace Mub
