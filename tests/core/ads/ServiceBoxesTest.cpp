// The advertisement card and the purchase confirmation as the player's finger meets them:
// their buttons decide the outcome, and a dialog closed some other way (the window's Escape)
// never leaves the advertisement or the purchase hanging.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "AdsFixture.hpp"
#include "core/BoxHouseAd.hpp"
#include "core/BoxTestPurchase.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "ui/UIElement.hpp"

namespace {

class ServiceBoxesTest : public mubtest::AdsFixture {
  protected:
    ServiceBoxesTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        engine::SceneObject* ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
        purchase = Mub::buildBoxTestPurchase(*ui);
        card = Mub::buildBoxHouseAd(*ui);
        store().setProducts({{"noads", engine::ProductKind::NonConsumable, "No ads", "$2.99"}});
        ads().setLoaded(true);
    }
    // Presses and releases on the object at `path` below `root`, as a finger does.
    void tapOn(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* target = root.find(path);
        ASSERT_NE(target, nullptr) << path;
        const engine::Vec3 at = target->worldPosition();
        auto& input = engine::InputSystem::of(engine());
        input.press(at.x, at.y);
        input.release(at.x, at.y);
        frame();
        frame();
    }
    std::string text(const std::string& path) {
        return card->gameObject().find(path)->getComponent<engine::Label>()->text();
    }

    Mub::BoxHouseAd* card = nullptr;
    Mub::BoxTestPurchase* purchase = nullptr;
};

TEST_F(ServiceBoxesTest, TheCardsCloseButtonSkipsBeforeTheEndAndCollectsAfterIt) {
    for (bool waited : {false, true}) {
        SCOPED_TRACE(waited);
        std::optional<bool> heard;
        game().WatchRewardADS("BuyCreature", [&](bool watched) { heard = watched; });
        runFor(0.5);
        EXPECT_TRUE(card->gameObject().activeSelf());
        EXPECT_EQ(text("Frame/TimeLeft"), "Reward in 15 s");
        if (waited) {
            runFor(15);
            EXPECT_EQ(text("Frame/Hint"), "Reward earned! Close it to collect.");
        }
        tapOn(card->gameObject(), "Frame/Close");
        EXPECT_EQ(heard, waited);
        EXPECT_FALSE(card->gameObject().activeSelf());
        ads().setLoaded(true);
    }
}

TEST_F(ServiceBoxesTest, ADialogClosedByEscapeEndsWhatItAsked) {
    std::optional<bool> watched;
    game().WatchRewardADS("Bank", [&](bool w) { watched = w; });
    frame();
    card->container->close();  // what the window's Escape does to the top dialog
    runFor(0.5);
    EXPECT_EQ(watched, false);
    EXPECT_FALSE(ads().isShowing());

    std::optional<bool> bought;
    game().RequestInappForItem("noads", [&](bool b) { bought = b; });
    runFor(0.5);
    ASSERT_TRUE(purchase->gameObject().activeSelf());
    purchase->container->close();
    runFor(0.5);
    EXPECT_EQ(bought, false);
    EXPECT_FALSE(store().waiting().has_value());

    // The close button of the confirmation cancels too; Buy buys.
    for (const char* button : {"Frame/Close", "Frame/Buy"}) {
        SCOPED_TRACE(button);
        bought.reset();
        game().RequestInappForItem("noads", [&](bool b) { bought = b; });
        runFor(0.5);
        tapOn(purchase->gameObject(), button);
        runFor(0.5);
        EXPECT_EQ(bought, std::string(button) == "Frame/Buy");
    }
}

}  // namespace
