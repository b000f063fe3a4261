// The gameplay screen of a game two pages in: six creatures on the first page, the map tabs
// at the bottom, the HUD above; and the zone chooser opened over it. Drawn offscreen from the
// shipped manifest and the build's generated art and compared with their goldens
// (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include <string>

#include "data/catalogue/ZoneObject.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/scene/Engine.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "scenes/MainSceneBuilder.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "ui/UIElement.hpp"

namespace {

class GameplayScreenTest : public mubtest::RunningGame {
  protected:
    GameplayScreenTest() { Mub::MainSceneBuilder::registerWith(engine()); }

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

    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(GameplayScreenTest, APageOfCreaturesUnderTheHudWithItsMapTabs) {
    playTwoPagesIn();
    // Births played out; the seeded wander is the same every run.
    frames(90);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/gameplay.png"));
}

TEST_F(GameplayScreenTest, TheZoneChooserOverTheGameplayScreen) {
    playTwoPagesIn();
    frames(30);
    Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
    ASSERT_NE(chooser, nullptr);
    chooser->show();
    frames(30);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/zones.png"));
}

TEST_F(GameplayScreenTest, TheZoneChooserAsksBeforeBuyingAZoneThePlayerCanPayFor) {
    playTwoPagesIn();
    record("Coin").setQuantity(std::string("300000000"), true);  // the next two zones
    frames(30);
    Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
    ASSERT_NE(chooser, nullptr);
    chooser->show();
    frames(30);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/zones_affordable.png"));
    chooser->onChooseZone(*catalogue().getZone("Zone2"));
    frames(30);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/zone_unlock.png"));
}

}  // namespace
