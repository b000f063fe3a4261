#pragma once

// A running game with the English strings, the shipped pictures, the HUD and the reward
// dialogs built under one UI root, "Main" ready and the first frames played.
// Usage: class MyTest : public RewardFixture {}; ... bank().show("5");

#include <filesystem>
#include <string>

#include "core/GameManager.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Panel.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxBank.hpp"
#include "rewards/BoxMoreGold.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/RewardDialogs.hpp"
#include "scenes/GameStartup.hpp"
#include "support/RunningGame.hpp"
#include "support/ScreenshotStage.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {

class RewardFixture : public RunningGame {
  protected:
    RewardFixture() {
        useShippedContent(engine());

        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        ui_ = engine().activeScene().createObject("UI");
        ui_->addComponent<engine::Panel>();
        // Advertisements load at once and end by themselves, watched, unless a test says
        // otherwise; the store sells the multiply bonus offers.
        ads().setLoadSeconds(0);
        ads().setLoaded(true);
        ads().setAutoOutcome(true);
        store().setProducts(
            {{"multiplybonus1", engine::ProductKind::Consumable, "Six of a Kind", "$1.99"},
             {"multiplybonus2", engine::ProductKind::Consumable, "Six of a Legend", "$4.99"}});
        hud_ = Mub::buildHud(*ui_);
        Mub::buildRewardDialogs(*ui_);
        frames(3);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    Mub::HUDManager& hud() { return *hud_; }
    engine::SceneObject& ui() { return *ui_; }
    engine::HouseAdPlayer& ads() { return engine::HouseAdPlayer::of(engine()); }
    engine::TestStore& store() { return engine::TestStore::of(engine()); }
    Mub::BoxReward& reward() { return *engine().findObjectOfType<Mub::BoxReward>(true); }
    Mub::BoxBank& bank() { return *engine().findObjectOfType<Mub::BoxBank>(true); }
    Mub::BoxMoreGold& moreGold() { return *engine().findObjectOfType<Mub::BoxMoreGold>(true); }
    static bool open(const engine::Ref<KepaEngine::Tools::UIElement>& element) {
        return element && element->gameObject().activeSelf();
    }

  private:
    engine::SceneObject* ui_ = nullptr;
    Mub::HUDManager* hud_ = nullptr;
};

}  // namespace mubtest
