// The lucky gift a watched advertisement opens: prizes drawn by their rates, the highlight's
// speed curve and its steps, the landing on the prize drawn when the spin began, the prize
// given as its picture arrives home, the "X4" picture of a super-income boost, and the HUD's
// free-gift button that offers the box.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/catalogue/CategoryItem.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "economy/BigAmount.hpp"
#include "engine/scene/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/ActiveObjectReasons.hpp"
#include "rewards/BoxRewardADS.hpp"
#include "rewards/RewardFixture.hpp"
#include "rewards/RewardFlight.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::BoxRewardADS;
using Mub::ItemMagicCaseConfig;

// --- the draw ---

struct RateCase {
    const char* name;
    std::vector<float> rates;
    // How often each prize must win.
    std::vector<double> expected;
};

class PrizeRateTest : public mubtest::RewardFixture,
                      public ::testing::WithParamInterface<RateCase> {};

TEST_P(PrizeRateTest, EachPrizeWinsAsOftenAsItsRateAndWhatIsLeftIsSharedEvenly) {
    const RateCase c = GetParam();
    // Any catalogue entries will do as prizes: the draw only reads the rates.
    const char* ids[] = {"Coin", "Crystal", "TicketSpin"};
    std::vector<ItemMagicCaseConfig> list;
    for (std::size_t i = 0; i < c.rates.size(); ++i)
        list.push_back({catalogue().getItemInventory(ids[i]), c.rates[i]});

    // A fixed seed: the same draws every run, so the bound below can never flake; it is
    // wide enough (over six standard errors) that any seed would pass.
    engine::Random random(7);
    constexpr int kDraws = 40000;
    std::map<const Mub::BaseItemGame*, int> wins;
    for (int i = 0; i < kDraws; ++i)
        ++wins[BoxRewardADS::drawPrize(list, random).item];
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(wins[list[i].item]) / kDraws, c.expected[i], 0.015)
            << ids[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    RewardBox, PrizeRateTest,
    ::testing::Values(RateCase{"halfThirdFifth", {0.5f, 0.3f, 0.2f}, {0.5, 0.3, 0.2}},
                      RateCase{"twoFortiesShareTheLeftFifth", {0.4f, 0.4f}, {0.5, 0.5}},
                      RateCase{
                          "nothingRatedIsEven", {0.0f, 0.0f, 0.0f}, {1 / 3.0, 1 / 3.0, 1 / 3.0}}),
    mubtest::CaseName());

// --- the spin ---

class BoxRewardADSTest : public mubtest::RewardFixture {
  protected:
    struct Step {
        int index;
        float rollingTime;
        float speed;
    };

    BoxRewardADS& box() { return *engine().findObjectOfType<BoxRewardADS>(true); }
    // Opens the box as a watched advertisement does and lets it list its cells.
    void openBox() {
        ASSERT_FALSE(open(box().container)) << "still open from the last spin";
        box().container->show();
        frames(2);
        ASSERT_EQ(box().getActiveItems().size(), catalogue().containerRewardADS.size());
    }
    // Spins and plays frames until the highlight lands (at most `seconds`), recording every
    // step of the highlight.
    std::vector<Step> spin(double seconds = 10.0) {
        std::vector<Step> steps;
        BoxRewardADS& b = box();
        b.onHighlight.add([&steps, &b](int index) {
            steps.push_back({index, b.CurrentTime(), b.CurrentSpeed()});
        });
        b.btnStart->onClick();
        for (int i = 0; i < static_cast<int>(seconds * 60) && !b.landed(); ++i)
            frame();
        b.onHighlight.clear();
        return steps;
    }
};

TEST_F(BoxRewardADSTest, TheIntervalFallsHoldsAndRisesBackOverTheRollingTime) {
    openBox();
    box().delayStart = 0.3f;
    box().delayMax = 0.05f;
    box().timeRoll = 4.0f;
    box().durationMax = 1.0f;
    box().btnStart->onClick();
    EXPECT_FLOAT_EQ(box().CurrentSpeed(), 0.3f);
    // Sampled every frame: falling for 1.5 s, held at the fastest for 1 s, rising for 1.5 s.
    std::vector<float> speeds;
    for (int i = 0; i < 4 * 60; ++i) {
        frame();
        speeds.push_back(box().CurrentSpeed());
    }
    auto at = [&speeds](double second) {
        return speeds[static_cast<std::size_t>(std::lround(second * 60)) - 1];
    };
    EXPECT_NEAR(at(1.5), 0.05f, 1e-4);
    EXPECT_NEAR(at(2.0), 0.05f, 1e-4);
    EXPECT_NEAR(at(2.5), 0.05f, 1e-4);
    EXPECT_NEAR(at(4.0), 0.3f, 1e-4);
    for (std::size_t i = 1; i < speeds.size(); ++i) {
        const double t = static_cast<double>(i + 1) / 60.0;
        if (t <= 1.5) {
            EXPECT_LE(speeds[i], speeds[i - 1]) << t;
        } else if (t > 2.5) {
            EXPECT_GE(speeds[i], speeds[i - 1]) << t;
        }
    }
    EXPECT_GT(at(0.75), 0.05f);
    EXPECT_LT(at(0.75), 0.3f);
}

TEST_F(BoxRewardADSTest, StepsNeverRepeatACellAndTheOneAfterTheRollingTimeLandsOnTheDrawnPrize) {
    // Several openings, each a new order and a new draw.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        openBox();
        const std::vector<Step> steps = spin();
        ASSERT_TRUE(box().landed());
        ASSERT_GE(steps.size(), 3u);
        // The first step comes at once: it counts no time.
        EXPECT_FLOAT_EQ(steps.front().rollingTime, 0.0f);
        // Every step but the landing lights another cell than the one before, and waits the
        // interval that was in force when the one before was lit.
        for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
            EXPECT_NE(steps[i].index, steps[i - 1].index) << i;
            EXPECT_NEAR(steps[i].rollingTime - steps[i - 1].rollingTime, steps[i - 1].speed, 1e-4)
                << i;
        }
        // The landing follows the first step that took the rolling time past 4 s.
        const Step& before = steps[steps.size() - 2];
        EXPECT_GT(before.rollingTime, box().timeRoll);
        EXPECT_LE(steps[steps.size() - 3].rollingTime, box().timeRoll);
        EXPECT_EQ(steps.back().index, box().resultIndex);
        EXPECT_EQ(box().highlighted(), box().resultIndex);
        const auto cells = box().getActiveItems();
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->chosen(), static_cast<int>(i) == box().resultIndex) << i;
        // One spin an opening.
        box().startRoll();
        EXPECT_FALSE(box().rolling());
        frames(150);
        EXPECT_FALSE(open(box().container)) << "the box closes itself 2 s after landing";
    }
}

TEST_F(BoxRewardADSTest, WhileItSpinsEveryTouchIsCaughtUntilTheBoxOpensAgain) {
    openBox();
    engine::SceneObject& catcher = *box().blockTouch;
    EXPECT_FALSE(catcher.activeSelf());
    box().btnStart->onClick();
    EXPECT_TRUE(catcher.activeSelf());
    EXPECT_FALSE(box().btnStart->interactable());
    spin();
    frames(150);
    EXPECT_TRUE(catcher.activeSelf());
    openBox();
    EXPECT_FALSE(catcher.activeSelf());
    EXPECT_TRUE(box().btnStart->interactable());
}

TEST_F(BoxRewardADSTest, TheLandedPrizeIsGivenAsItsPictureArrivesAndACreatureAtOnce) {
    // An income to share out, so coin prizes are worth something.
    place("Mub3");
    const std::string zone = game().ZoneChoosed();
    auto standing = [&] {
        return static_cast<int>(database().getAllCreatureInstanceInZone(zone).size());
    };
    std::map<std::string, int> seen;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        openBox();
        std::map<std::string, std::string> before;
        for (const char* id : {"Coin", "Crystal", "TicketSpin"})
            before[id] = owned(id);
        const int eggsBefore = standing();
        spin();
        ASSERT_TRUE(box().landed());
        const Mub::ItemPackRewardADSInfo won =
            box().getActiveItems()[static_cast<std::size_t>(box().resultIndex)]->_info;
        ASSERT_NE(won.item, nullptr);
        const std::string id = won.item->itemID;
        ++seen[id];
        const auto* booster = dynamic_cast<const Mub::ItemBoosterObject*>(won.item);
        if (won.item->categoryItem == Mub::CategoryItem::CREATURE) {
            // On its page at once, in the zone's egg; its egg flies to the page's tab.
            EXPECT_EQ(standing(), eggsBefore + 1) << id;
        } else if (booster != nullptr) {
            frames(70);
            const bool running = booster->boosterID == "SuperInCome"
                                     ? game().getFactorIncome().value >= 2.0f
                                 : booster->boosterID == "DiscountCreature"
                                     ? game().getPercentDiscount().value > 0.0f
                                     : game().getPercentReduceTimeEgg().value > 0.0f;
            EXPECT_TRUE(running) << id;
        } else {
            ASSERT_TRUE(before.count(id)) << id;
            // Still on its way home: nothing given yet.
            EXPECT_EQ(owned(id), before[id]);
            frames(70);
            Mub::BigAmount gained = record(id).QuantityBig();
            gained -= Mub::BigAmount(before[id]);
            EXPECT_EQ(gained.toString(), won.quantity) << id;
        }
        // Closed 2 s after landing, and the last picture home.
        frames(150);
    }
    // The seeded rounds met more than one kind of prize.
    EXPECT_GE(seen.size(), 3u);
}

struct PictureCase {
    const char* name;
    // The super-income boost in force when the box opens; 0 for none.
    int factor;
    const char* boostPicture;
};

class RewardBoxPictureTest : public BoxRewardADSTest,
                             public ::testing::WithParamInterface<PictureCase> {};

TEST_P(RewardBoxPictureTest, ASuperIncomeBoostShowsItsX4PictureWhileTheIncomeIsDoubled) {
    const PictureCase c = GetParam();
    if (c.factor > 0) {
        Mub::TimeCounterInfo boost("[SuperInCome]" + std::to_string(c.factor), 600);
        boost.autoRemoveIfToDestiny = true;
        database().addTime(boost);
    }
    openBox();
    frames(2);
    int boosts = 0;
    for (Mub::ItemPackRewardADS* cell : box().getActiveItems()) {
        const auto* booster = dynamic_cast<const Mub::ItemBoosterObject*>(cell->_info.item);
        if (booster == nullptr) continue;
        const bool superIncome = booster->boosterID == "SuperInCome";
        boosts += superIncome ? 1 : 0;
        // Other boosts keep their own picture whatever the income.
        if (superIncome) {
            EXPECT_EQ(cell->icon->spriteName(), c.boostPicture);
        } else {
            EXPECT_NE(cell->icon->spriteName(), "Icons/X4") << booster->itemID;
        }
    }
    EXPECT_EQ(boosts, 1) << "the shipped list holds one super-income boost";
}

INSTANTIATE_TEST_SUITE_P(RewardBox, RewardBoxPictureTest,
                         ::testing::Values(PictureCase{"plainIncome", 0, "Icons/Income"},
                                           PictureCase{"doubled", 2, "Icons/X4"},
                                           PictureCase{"quadrupled", 4, "Icons/X4"}),
                         mubtest::CaseName());

TEST_F(BoxRewardADSTest, APrizeWhosePictureGoesBeforeItArrivesIsGivenAllTheSame) {
    const std::string before = owned("Crystal");
    engine::SceneObject* layer = ui().createChild("Flights");
    Mub::RewardFlight::claimItem(*layer, catalogue().getItemInventory("Crystal"), "7");
    frames(5);
    EXPECT_EQ(owned("Crystal"), before) << "still on its way";
    // The screen goes mid-flight (the game closing): the prize is not lost with it.
    layer->destroy();
    frame();
    Mub::BigAmount gained = record("Crystal").QuantityBig();
    gained -= Mub::BigAmount(before);
    EXPECT_EQ(gained.toString(), "7");
}

// --- the offer on the HUD ---

TEST_F(BoxRewardADSTest, TheFreeGiftShowsOnlyWhileOfferedAndAWatchedAdvertisementOpensTheBox) {
    engine::SceneObject& gift = *hud().btnRewardADS;
    auto tapGift = [&] {
        gift.getComponent<engine::Button>()->onClick();
        frames(3);
    };
    EXPECT_FALSE(gift.activeSelf()) << "nothing is on offer yet";

    // Offered while no advertisement can load: the gift waits for one.
    ads().setLoaded(false);
    ads().setFill(false);
    hud().showBoxRewardADS();
    frames(3);
    EXPECT_FALSE(gift.activeSelf());
    ads().setFill(true);
    for (int i = 0; i < 6 * 60 && !gift.activeSelf(); ++i)
        frame();
    EXPECT_TRUE(gift.activeSelf()) << "an advertisement loaded";

    // A skipped advertisement earns nothing and leaves the gift on offer.
    ads().setAutoOutcome(false);
    tapGift();
    EXPECT_FALSE(open(box().container));
    frames(3);
    EXPECT_TRUE(gift.activeSelf());
    EXPECT_TRUE(hud().isRewardBoxOffered());

    // Watched to the end: the box opens and the offer is used up.
    ads().setAutoOutcome(true);
    tapGift();
    EXPECT_TRUE(open(box().container));
    EXPECT_FALSE(gift.activeSelf());
    EXPECT_FALSE(hud().isRewardBoxOffered());
    frames(3);
    EXPECT_FALSE(gift.activeSelf());
}

}  // namespace
