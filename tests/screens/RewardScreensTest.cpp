// The reward dialogs at phone size, each over a plain meadow: what was received, the bank's
// welcome back and the more-gold offer. Drawn offscreen from the shipped manifest and the
// build's generated art and compared with their goldens (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "rewards/BoxBank.hpp"
#include "rewards/BoxMoreGold.hpp"
#include "rewards/BoxMultiplyBonus.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/BoxRewardADS.hpp"
#include "rewards/RewardDialogs.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace {

// Pictures of the reward dialogs, one per test. The constructor builds the dialogs over a meadow
// and loads an advertisement. A test then looks its dialog up by type, opens it with fixed data,
// runs a fixed number of frames and compares the render with a golden. The frame counts are part
// of the expected picture: a different count captures another moment of an animation. Store
// products and running timers go in before the dialog opens.
class RewardScreensTest : public mubtest::RunningGame {
  protected:
    RewardScreensTest() {
        // Added and taken away at once, so the pair leaves no hold on "Main" by the time the
        // dialogs are built.
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::buildRewardDialogs(mubtest::meadowUi(engine()));
        engine::HouseAdPlayer::of(engine()).setLoaded(true);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The id is looked up among the inventory items, which covers currencies such as "Coin" as
    // well as creatures such as "Mub3".
    Mub::ItemRewardInfo line(const std::string& itemID, const std::string& quantity) {
        Mub::ItemRewardInfo info;
        info.itemReward.item = catalogue().getItemInventory(itemID);
        info.itemReward.quantity = quantity;
        return info;
    }

    // Initialised before the constructor body runs, so the stage exists before any dialog is
    // built.
    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(RewardScreensTest, ThreeRewardsInNarrowCells) {
    Mub::BoxReward* box = engine().findObjectOfType<Mub::BoxReward>(true);
    box->show({line("Coin", "12000"), line("Crystal", "5"), line("Mub3", "6")}, "Rewards!");
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/reward_three.png"));
}

TEST_F(RewardScreensTest, TheBankWelcomesThePlayerBack) {
    // The time away is in seconds: 5 * 3600 + 12 * 60 = 18720, or 5 hours 12 minutes.
    engine().findObjectOfType<Mub::BoxBank>(true)->show("12000", 5 * 3600 + 12 * 60);
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/bank.png"));
}

TEST_F(RewardScreensTest, MoreGoldOffersQuadrupleWhileDoubleRuns) {
    Mub::TimeCounterInfo boost("[SuperInCome]2", 600);
    boost.autoRemoveIfToDestiny = true;
    database().addTime(boost);
    engine().findObjectOfType<Mub::BoxMoreGold>(true)->container->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/more_gold.png"));
}

TEST_F(RewardScreensTest, ATimedMultiplyBonusOfSixCreatures) {
    engine::TestStore::of(engine()).setProducts(
        {{"multiplybonus1", engine::ProductKind::Consumable, "Six of a Kind", "$1.99"}});
    const Mub::ShopItemInfo& offer = catalogue().packageMultiplyBonus1;
    // The id comes from the dialog's own function, with the same item and creature that showData
    // gets below; a mismatch would leave the timer unrelated to this offer.
    Mub::TimeCounterInfo timer(
        Mub::BoxMultiplyBonus::timerID(offer.itemSell->itemID, "Mub4", "Zone1"), 10800);
    // Part-way through the 10800 instead of at either end.
    timer.counterTime = 1234;
    database().addTime(timer);
    engine().findObjectOfType<Mub::BoxMultiplyBonus>(true)->showData(
        offer, *catalogue().getCreature("Mub4"));
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/multiply_bonus.png"));
}

TEST_F(RewardScreensTest, TheLuckyGiftWithItsHighlightRunning) {
    // A creature on the page, so the coin prize is worth something.
    place("Mub3");
    auto* box = engine().findObjectOfType<Mub::BoxRewardADS>(true);
    box->container->show();
    frames(40);
    box->startRoll();
    // Half way down the ramp: the highlight is speeding up.
    frames(45);
    // Checked before the picture, so a roll that ended early is reported as such and not just as a
    // changed image.
    EXPECT_TRUE(box->rolling());
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/reward_box.png"));
}

}  // namespace
