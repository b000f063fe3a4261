#include <gtest/gtest.h>

#include <string>

#include "data/player/ZoneInfoSaved.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "shops/BoxShopCreature.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

// The creature shop drawn offscreen from the shipped manifest and the build's generated art,
// over a plain backdrop (the pages behind it are other screens' pictures).
class ShopScreenTest : public mubtest::RunningGame {
  protected:
    Mub::BoxShopCreature* buildShop(bool withProgressionDialogs);

    mubtest::ScreenshotStage screen_{engine()};
};

// Ten creatures unlocked in the first zone (Mub1 to Mub6 on offer), the shop built over a
// plain backdrop, with the progression dialogs when asked.
Mub::BoxShopCreature* ShopScreenTest::buildShop(bool withProgressionDialogs) {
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
    if (withProgressionDialogs) {
        Mub::registerProgressionTemplates(engine());
        Mub::buildProgressionDialogs(*ui);
    }
    Mub::BoxShopCreature* shop = Mub::buildBoxShopCreature(*ui);
    frame();
    return shop;
}

TEST_F(ShopScreenTest, SixCreaturesOnOfferTheLastWithAnAdvertisement) {
    Mub::BoxShopCreature* shop = buildShop(false);
    shop->show();
    // The fade in ends and the advertisement button comes forward.
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/shop.png"));
}

TEST_F(ShopScreenTest, ANewCreatureFoundWhileTheShopIsOpenIsAnnouncedOverIt) {
    // The new-creature box is built below the shop; opened later, it must still come on top.
    Mub::BoxShopCreature* shop = buildShop(true);
    shop->show();
    for (int i = 0; i < 5; ++i)
        frame();
    Mub::BoxUnlockNewCreature::Instance()->show("Mub10");
    // The crystal has flown and the box is still up.
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_TRUE(
        mubtest::matchesGolden(screen_.renderer, "screens/golden/new_creature_over_shop.png"));
}

}  // namespace
