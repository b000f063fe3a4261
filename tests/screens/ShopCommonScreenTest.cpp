#include <gtest/gtest.h>

#include "core/GameManager.hpp"
#include "engine/services/TestStore.hpp"
#include "shops/BoxShopCommon.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"

namespace {

// The common shop drawn offscreen from the shipped catalogue and the build's generated art,
// with the store's price list and a VIP's crystal bonus, over a plain meadow.
class ShopCommonScreenTest : public mubtest::RunningGame {
  protected:
    Mub::BoxShopCommon* open() {
        engine::TestStore::of(engine()).loadProducts(std::filesystem::path(MUB_SOURCE_DIR) /
                                                     "content" / "store" / "products.json");
        Mub::GameManager::saveSetting("BonusCrystal", 0.2f);
        // A zone that earns: the coin packs are worth its income.
        for (const char* kind : {"Mub4", "Mub5", "Mub5", "Mub6"})
            place(kind);
        Mub::BoxShopCommon* box = Mub::buildBoxShopCommon(mubtest::meadowUi(engine()));
        for (int i = 0; i < 600 && !Mub::GameManager::readyForThisState("Main"); ++i)
            frame();
        return box;
    }
    void settle() {
        for (int i = 0; i < 60; ++i)
            frame();
    }

    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(ShopCommonScreenTest, OpensOnItsBoosters) {
    open()->show();
    settle();
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/shop_common.png"));
}

TEST_F(ShopCommonScreenTest, JumpsToItsCrystalsWithTheirBonus) {
    open()->showBoxCrystal();
    settle();
    EXPECT_TRUE(
        mubtest::matchesGolden(screen_.renderer, "screens/golden/shop_common_crystals.png"));
}

}  // namespace
