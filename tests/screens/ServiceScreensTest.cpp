// The outside services' own screens drawn offscreen from the shipped manifest and the build's
// generated art: the house advertisement part-way through its countdown, and the test store's
// confirmation of a purchase.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/BoxHouseAd.hpp"
#include "core/BoxTestPurchase.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

// Pictures of the two screens that stand in for outside services. The constructor sets up the
// English strings, a tinted backdrop and both dialogs under one UI object. The tests never open a
// dialog themselves: they drive the advertisement player or the store, and the dialog comes up in
// response. Time is advanced in whole frames, so each picture falls at a fixed moment of the
// countdown or the fade.
class ServiceScreensTest : public mubtest::RunningGame {
  protected:
    ServiceScreensTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
        auto* backdrop = ui->addComponent<engine::Sprite>();
        backdrop->setSpriteName("UI/Panel");
        backdrop->setType(engine::SpriteType::Sliced);
        backdrop->setSize({1080, 1920});
        backdrop->setColor({0.62f, 0.86f, 0.66f, 1.0f});
        Mub::buildBoxTestPurchase(*ui);
        Mub::buildBoxHouseAd(*ui);
    }
    // Rounds to the nearest whole frame. With a frame of 1/60 s, 4.0 s gives 240; without the
    // added half, a quotient of 239.999 would be cut to 239 and the countdown picture could shift.
    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            frame();
    }

    mubtest::ScreenshotStage screen_{engine()};
    // Belongs to the scene; this is only a pointer to it.
    engine::SceneObject* ui = nullptr;
};

TEST_F(ServiceScreensTest, ARewardAdvertisementCountsDownToItsReward) {
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine());
    ads.setLoaded(true);
    // A refused advertisement stops the test here, before the countdown is run for nothing.
    ASSERT_TRUE(ads.show(engine::AdKind::Rewarded, "BuyCreature"));
    runFor(4.0);  // 11 seconds left of 15
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/house_ad.png"));
}

TEST_F(ServiceScreensTest, ATestPurchaseAsksForConfirmationWithTheProductAndItsPrice) {
    engine::TestStore& store = engine::TestStore::of(engine());
    ASSERT_TRUE(
        store.loadProducts(std::filesystem::path(MUB_SOURCE_DIR) / "content/store/products.json"));
    // The products are loaded before the store starts, and the purchase comes last. Nobody answers
    // the confirmation, so it is still up when the picture is taken.
    store.initialize();
    store.buy("noads");
    runFor(0.6);  // the dialog's fade in ends
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/test_purchase.png"));
}

}  // namespace
