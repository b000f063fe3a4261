// The HUD drawn over the gameplay screen of a new game, with every part it can show on: a
// running boost of each kind, the merge bar half full, the full-page warning and the guide's
// hand. Compared with its golden (MUB_UPDATE_GOLDENS=1 rewrites it).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/CatalogueServices.hpp"
#include "data/DatabaseLinks.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "progression/HUDManager.hpp"
#include "scenes/GameStartup.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/EventBusReset.hpp"
#include "support/Screenshot.hpp"
#include "support/TempDir.hpp"

namespace {

class HudScreenTest : public ::testing::Test {
  protected:
    HudScreenTest() : savedServices_(Mub::catalogueServices()) {
        engine_ = std::make_unique<engine::Engine>();
        engine_->random().seed(7);
        auto& assets = engine_->extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
        Mub::GameStartup::registerAssetKinds(*engine_);
        auto& strings = engine_->extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        Mub::SaveRouting::of(*engine_).openFolder(dir.path());
        Mub::installCatalogueServices();
        engine_->activeScene().createObject("GameManager")->addComponent<Mub::GameManager>();
        renderer_.setAssets(&assets);
        engine::UiSystem::of(*engine_).setRenderer(&renderer_);
    }
    ~HudScreenTest() override {
        engine::UiSystem::of(*engine_).setRenderer(nullptr);
        renderer_.setAssets(nullptr);
        engine_.reset();
        Mub::resetDatabaseLinks();
        Mub::catalogueServices() = savedServices_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->tick(1.0 / 60.0);
    }

    mub::test::EventBusReset busReset;
    mubtest::TempDir dir;
    engine::OffscreenRenderer renderer_;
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
    hud->showHand();
    frames(2);
    // Held still half way through its sweep.
    engine::tween::manager().killTarget(*hud->hand);
    hud->hand->setLocalPosition({0.0f, 0.0f, 0.0f});
    frames(1);
    EXPECT_TRUE(test::matchesGolden(renderer_, "screens/golden/hud.png"));
}

}  // namespace
