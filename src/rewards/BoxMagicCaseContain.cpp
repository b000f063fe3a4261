/*
 * Lists the prizes of the magic case and holds its opening behind a rewarded advertisement. Waking
 * fills the list, then either frees the open button at once or starts a wait that frees it when an
 * advertisement is ready. A press closes the preview, plays the advertisement and shows the case
 * from the answer. Going to sleep ends the wait, so each showing starts its own.
 */
#include "rewards/BoxMagicCaseContain.hpp"

#include <vector>

#include "core/GameManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardAdWait.hpp"
#include "rewards/RewardText.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

void BoxMagicCaseContain::onEnable() {
    std::vector<const BaseItemGame*> prizes;
    for (const ItemMagicCaseConfig& prize : GameDatabase::Instance().containerMagicCase)
        prizes.push_back(prize.item);
    executeInfos(prizes);

    GameManager* game = GameManager::Instance();
    if (game != nullptr && game->isRewardADSReady(kPlacement)) {
        setOpenEnabled(true);
        setAdState("");
        return;
    }
    setOpenEnabled(false);
    loadAds();
}

void BoxMagicCaseContain::onDisable() {
    stopAllRoutines();
}

void BoxMagicCaseContain::loadAds() {
    // Ends an earlier wait first, so that a second call does not leave two waits writing the same
    // button and label.
    stopRoutine(adWait_);
    setAdState("magicCase.ad.loading");
    engine::Ref<BoxMagicCaseContain> self(this);
    adWait_ = startRoutine(waitForRewardAd(
        kPlacement, [self] { return self && self->isLive(); },
        [self] {
            if (BoxMagicCaseContain* box = self.get()) {
                box->setOpenEnabled(true);
                box->setAdState("");
            }
        },
        [self] {
            // The button stays disabled here; it is the ready callback above that frees it.
            if (BoxMagicCaseContain* box = self.get()) box->setAdState("magicCase.ad.none");
        }));
}

void BoxMagicCaseContain::showBoxMagicCase() {
    if (!openReady()) return;
    // Disabled before the close and the request, so a second press fails openReady() and starts no
    // second advertisement.
    setOpenEnabled(false);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    // The handle is copied into the callback and read when the answer comes, so a case destroyed
    // meanwhile is skipped.
    engine::Ref<KepaEngine::Tools::UIElement> opened = boxMagicCase;
    game->WatchRewardADS(kPlacement, [opened](bool watched) {
        if (!watched) {
            engine::log().info("magic case: the advertisement was not watched to the end");
            return;
        }
        if (KepaEngine::Tools::UIElement* element = opened.get()) element->show();
    });
}

bool BoxMagicCaseContain::openReady() const {
    const engine::Button* button = btnOpen.get();
    return button != nullptr && button->interactable();
}

void BoxMagicCaseContain::setOpenEnabled(bool enabled) {
    if (engine::Button* button = btnOpen.get()) button->setInteractable(enabled);
}

void BoxMagicCaseContain::setAdState(const std::string& term) {
    engine::Label* label = adState.get();
    if (label == nullptr) return;
    label->setText(term.empty() ? "" : rewardText(engine(), term));
}

}  // namespace Mub
