#include <gtest/gtest.h>

#include <string>

#include "data/player/ZoneInfoSaved.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "shops/BoxShopCreature.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

// The creature shop drawn offscreen from the shipped manifest and the build's generated art,
// over a plain backdrop (the pages behind it are other screens' pictures).
class ShopScreenTest : public mubtest::RunningGame {
  protected:
    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(ShopScreenTest, SixCreaturesOnOfferTheLastWithAnAdvertisement) {
    // Ten creatures unlocked in the first zone: Mub1 to Mub6 are on offer.
    Mub::ZoneInfoSaved& zone = *database().getZoneInfo("Zone1");
    zone.leaderSelected = {{"Map1_1", "Mub1"}, {"Map1_2", "Mub7"}};
    for (int n = 1; n <= 10; ++n) {
        const std::string id = "Mub" + std::to_string(n);
        database().getCreatureInfo(id)->IsUnLock(true);
        zone.markAdded(id);
    }
    database().getCreatureInfo("Mub6")->BoughtNumberVariant()["Zone1"] = {7, 12};
    engine::HouseAdPlayer::of(engine()).setLoaded(true);

    engine::SceneObject* ui = engine().activeScene().createObject("UI");
    ui->addComponent<engine::Panel>()->setDepth(0);
    auto* backdrop = ui->addComponent<engine::Sprite>();
    backdrop->setSpriteName("UI/Panel");
    backdrop->setType(engine::SpriteType::Sliced);
    backdrop->setSize({1080, 1920});
    backdrop->setColor({0.62f, 0.86f, 0.66f, 1.0f});
    Mub::BoxShopCreature* shop = Mub::buildBoxShopCreature(*ui);
    frame();
    shop->show();
    // The fade in ends and the advertisement button comes forward.
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_TRUE(test::matchesGolden(screen_.renderer, "screens/golden/shop.png"));
}

}  // namespace
