// The HUD drawn over the gameplay screen of a new game, with every part it can show on: a
// running boost of each kind, the merge bar half full, the full-page warning and the guide's
// hand. Compared with its golden (MUB_UPDATE_GOLDENS=1 rewrites it).

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HUDManager.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "support/TempDir.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

class HudScreenTest : public ::testing::Test {
  protected:
    HudScreenTest() : savedServices_(Mub::catalogueServices()) {
        engine_ = std::make_unique<engine::Engine>();
        engine_->random().seed(7);
        screen_.emplace(*engine_);
        Mub::SaveRouting::of(*engine_).openFolder(dir.path());
        Mub::installCatalogueServices();
        engine_->activeScene().createObject("GameManager")->addComponent<Mub::GameManager>();
    }
    ~HudScreenTest() override {
        screen_.reset();
        engine_.reset();
        Mub::resetDatabaseLinks();
        Mub::catalogueServices() = savedServices_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->tick(1.0 / 60.0);
    }

    mubtest::TempDir dir;
    std::optional<mubtest::ScreenshotStage> screen_;
    std::unique_ptr<engine::Engine> engine_;

  private:
    Mub::CatalogueServices savedServices_;
};

TEST_F(HudScreenTest, HudOverTheGameplayScreen) {
    Mub::MainSceneBuilder::build(engine_->activeScene());
    Mub::GameManager::addDirtyState("Main");
    Mub::GameManager::removeDirtyState("Main");
    frames(3);
    Mub::HUDManager* hud = Mub::HUDManager::InstanceRaw();
    ASSERT_NE(hud, nullptr);

    hud->showTimeXInCome(true);
    hud->setTimeXInCome("1H 2M 5S");
    hud->showTimeDisCountCreature(true);
    hud->setTimeDisCountCreature("0H 30M 0S");
    hud->showTimeEggReduce(true);
    hud->setTimeEggReduce("0H 4M 59S");
    hud->quanityHour->setText("12.5K");
    hud->processTimeMixing->setFillAmount(0.5f);
    hud->showFullSlotIcon(true);
    // The zone's egg on its way: the hint under the counters tells when it drops.
    Mub::TimeCounterInfo& egg = Mub::GameManager::Instance()->Database().addTime(
        Mub::TimeCounterInfo("[Restore]Zone1/EggZone1", 8.0));
    egg.pauseTime(false);
    egg.counterTime = 3.0;
    frames(16);
    hud->showHand();
    frames(2);
    // Held still half way through its sweep.
    engine::tween::manager().killTarget(*hud->hand);
    hud->hand->setLocalPosition({0.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_TRUE(mubtest::matchesGolden(screen_->renderer, "screens/golden/hud.png"));
}

}  // namespace
