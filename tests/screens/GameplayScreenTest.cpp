// The gameplay screen of a game two pages in: six creatures on the first page, the map tabs
// at the bottom, the HUD above; and the zone chooser opened over it. Drawn offscreen from the
// shipped manifest and the build's generated art and compared with their goldens
// (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/ZoneInfoSaved.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/UiSystem.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "scenes/GameStartup.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "ui/UIElement.hpp"

namespace {

class GameplayScreenTest : public mubtest::RunningGame {
  protected:
    GameplayScreenTest() {
        auto& assets = engine().extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
        Mub::GameStartup::registerAssetKinds(engine());
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        renderer_.setAssets(&assets);
        engine::UiSystem::of(engine()).setRenderer(&renderer_);
        Mub::MainSceneBuilder::registerWith(engine());
    }
    ~GameplayScreenTest() override {
        engine::UiSystem::of(engine()).setRenderer(nullptr);
        renderer_.setAssets(nullptr);
    }

    // Opens the second page and stands two of each of the first three kinds on the first.
    void playTwoPagesIn() {
        Mub::ZoneInfoSaved& zone = *database().getZoneInfo("Zone1");
        zone.addLeader("Map1_2", "Mub7");
        for (const char* kind : {"Mub1", "Mub1", "Mub2", "Mub2", "Mub3", "Mub3"})
            place(kind);
        record("Coin").setQuantity(std::string("1234567"), true);
        // Past the first-play guide: its hand and held touches belong to another picture.
        game().GuideIndex(6);
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::MainSceneBuilder::build(engine().activeScene());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    engine::OffscreenRenderer renderer_;
};

TEST_F(GameplayScreenTest, APageOfCreaturesUnderTheHudWithItsMapTabs) {
    playTwoPagesIn();
    // Births played out; the seeded wander is the same every run.
    frames(90);
    EXPECT_TRUE(test::matchesGolden(renderer_, "screens/golden/gameplay.png"));
}

TEST_F(GameplayScreenTest, TheZoneChooserOverTheGameplayScreen) {
    playTwoPagesIn();
    frames(30);
    Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
    ASSERT_NE(chooser, nullptr);
    chooser->show();
    frames(30);
    EXPECT_TRUE(test::matchesGolden(renderer_, "screens/golden/zones.png"));
}

}  // namespace
