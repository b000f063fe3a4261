// The reward dialog: its cells, their width by the number of rewards, and the flight of each
// reward to its place on screen as the dialog closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/InventorySlot.hpp"
#include "rewards/RewardFixture.hpp"
#include "support/CaseName.hpp"

namespace {

using Mub::BoxReward;
using Mub::ItemRewardInfo;

// A test hands the dialog a list made with line(), lets a few frames pass for cells and layout to
// settle, and then reads what stands on screen.
class BoxRewardTest : public mubtest::RewardFixture {
  protected:
    // An unknown ID is reported with EXPECT, as a helper that returns a value can't use ASSERT;
    // the line is then still returned, with a null item.
    ItemRewardInfo line(const std::string& itemID, const std::string& quantity) {
        ItemRewardInfo info;
        info.itemReward.item = catalogue().getItemInventory(itemID);
        EXPECT_NE(info.itemReward.item, nullptr) << itemID;
        info.itemReward.quantity = quantity;
        return info;
    }
    std::vector<std::string> shownAmounts() {
        std::vector<std::string> amounts;
        for (Mub::ItemRewardUI* cell : reward().getActiveItems())
            amounts.push_back(cell->quantity->text());
        return amounts;
    }
    // A flyer that has landed may still be listed among the children while its destruction is
    // pending, so such flyers are left out of the count.
    int flyersUnder(const engine::SceneObject& home) {
        int n = 0;
        for (engine::SceneObject* child : home.children())
            n += child->name() == "FlyingReward" && !child->isBeingDestroyed() ? 1 : 0;
        return n;
    }
    // Without a coin counter the failure is recorded and the UI root is returned, just to give the
    // caller a valid reference.
    engine::SceneObject& coinCounter() {
        for (Mub::InventorySlot* slot : engine().findObjectsOfType<Mub::InventorySlot>()) {
            if (slot->ItemID() == "Coin") return slot->gameObject();
        }
        ADD_FAILURE() << "no coin counter";
        return ui();
    }
};

struct CellCase {
    const char* name;
    int rewards;
    float cellWidth;
};

class RewardCellWidthTest : public BoxRewardTest, public ::testing::WithParamInterface<CellCase> {};

// The width changes between two and three rewards: 300 up to two, 200 for three and four. The
// cases stand on both sides of that step.
TEST_P(RewardCellWidthTest, OneOrTwoRewardsGetWideCellsMoreGetNarrowOnes) {
    const CellCase c = GetParam();
    std::vector<ItemRewardInfo> rewards;
    for (int i = 0; i < c.rewards; ++i)
        rewards.push_back(line("Coin", std::to_string(1000 * (i + 1))));
    reward().show(rewards, "Gifts");
    frames(2);

    EXPECT_TRUE(open(reward().container));
    EXPECT_EQ(reward().titlelbl->text(), "Gifts");
    EXPECT_EQ(reward().AttachMent().getComponent<engine::Grid>()->cellWidth, c.cellWidth);
    ASSERT_EQ(reward().getActiveItems().size(), static_cast<std::size_t>(c.rewards));
    // The cells stand side by side, as wide apart as their width.
    if (c.rewards >= 2) {
        // The grid's setting alone wouldn't prove the layout, so the distance between the first
        // two cells is measured from their positions. A single cell has no gap to measure.
        const auto cells = reward().getActiveItems();
        const float gap =
            cells[1]->gameObject().localPosition().x - cells[0]->gameObject().localPosition().x;
        EXPECT_FLOAT_EQ(gap, c.cellWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardCellWidthTest,
                         ::testing::Values(CellCase{"one", 1, 300.0f}, CellCase{"two", 2, 300.0f},
                                           CellCase{"three", 3, 200.0f},
                                           CellCase{"four", 4, 200.0f}),
                         mubtest::CaseName());

TEST_F(BoxRewardTest, CellsShowShortAmountsAndAShorterListReusesThem) {
    reward().show({line("Coin", "12000"), line("Crystal", "5"), line("TicketSpin", "1500000")},
                  "Gifts");
    frames(2);
    // Large amounts are shortened and small ones left alone: 12000 becomes 12K, 1500000 becomes
    // 1.5M, and 5 stays 5.
    EXPECT_EQ(shownAmounts(), (std::vector<std::string>{"12K", "5", "1.5M"}));

    // Shown again with fewer: the wide cells come back and the extra cell goes.
    reward().show({line("Crystal", "2")}, "More");
    frames(2);
    EXPECT_EQ(shownAmounts(), std::vector<std::string>{"2"});
    EXPECT_EQ(reward().AttachMent().getComponent<engine::Grid>()->cellWidth, BoxReward::kWideCell);
    EXPECT_EQ(reward().titlelbl->text(), "More");
}

TEST_F(BoxRewardTest, AnOverridePictureReplacesTheItemsOwn) {
    // Both lines hold the same item and amount, so a difference in picture can come only from the
    // override.
    ItemRewardInfo boosted = line("Coin", "10");
    boosted.iconOverride = "Icons/CoinPile";
    reward().show({boosted, line("Coin", "10")}, "Gifts");
    frames(3);
    const auto cells = reward().getActiveItems();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->icon->spriteName(), "Icons/CoinPile");
    EXPECT_NE(cells[1]->icon->spriteName(), "Icons/CoinPile");
    // The plain cell must have some picture, or the inequality above would pass on an empty name.
    EXPECT_FALSE(cells[1]->icon->spriteName().empty());
}

TEST_F(BoxRewardTest, ClosingFliesEachRewardWithAPlaceOnScreenHome) {
    // Coins have their counter; a creature has no home on this screen and stays put.
    reward().show({line("Coin", "300"), line("Mub1", "1")}, "Gifts");
    frames(3);
    engine::SceneObject& counter = coinCounter();
    const std::string coinsBefore = owned("Coin");

    reward().gameObject().find("Dialog/Frame/Collect")->getComponent<engine::Button>()->onClick();
    frame();
    // A flyer is a child of the place it flies to, so counting under the coin counter finds the
    // coin's picture and would miss one sent elsewhere.
    EXPECT_EQ(flyersUnder(counter), 1);
    // The dialog only shows: what was received was given by whoever showed it.
    EXPECT_EQ(owned("Coin"), coinsBefore);

    // At 60 frames a second the flight takes 48 frames, so 60 leave 12 to spare.
    frames(60);  // the flight takes 0.8 s and ends inside the counter
    EXPECT_EQ(flyersUnder(counter), 0);
    EXPECT_FALSE(open(reward().container));
}

TEST_F(BoxRewardTest, PresentReachesTheScreensDialogAndRefusesWithoutOne) {
    EXPECT_TRUE(BoxReward::present({line("Coin", "1")}, "Gifts"));
    frames(2);
    EXPECT_TRUE(open(reward().container));
    reward().gameObject().destroy();
    // The frame lets the destruction take effect, so that the second call finds no dialog.
    frame();
    EXPECT_FALSE(BoxReward::present({line("Coin", "1")}, "Gifts"));
}

}  // namespace
