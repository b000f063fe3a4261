#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/ZoneInfoSaved.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/services/RewardedAds.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "scenes/GameStartup.hpp"
#include "shops/BoxShopCreature.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"

namespace {

// The creature shop drawn offscreen from the shipped manifest and the build's generated art,
// over a plain backdrop (the pages behind it are other screens' pictures).
class ShopScreenTest : public mubtest::RunningGame {
  protected:
    ShopScreenTest() {
        auto& assets = engine().extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
        Mub::GameStartup::registerAssetKinds(engine());
        renderer_.setAssets(&assets);
        engine::UiSystem::of(engine()).setRenderer(&renderer_);
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
    }
    ~ShopScreenTest() override {
        engine::UiSystem::of(engine()).setRenderer(nullptr);
        renderer_.setAssets(nullptr);
    }

    engine::OffscreenRenderer renderer_;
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
    engine::RewardedAds::of(engine()).setLoaded(true);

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
    EXPECT_TRUE(test::matchesGolden(renderer_, "screens/golden/shop.png"));
}

}  // namespace
