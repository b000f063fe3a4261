// Booster items claimed from the shipped catalogue: the super income and its x4-for-a-sixtieth
// rule, the other kinds, and black-boards that name nothing the game knows.

#include <gtest/gtest.h>

#include <string>

#include "boosters/BoosterKinds.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "support/CaseName.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::ItemBoosterObject;

// Claims go through the running game, so what is checked is the timers and settings they leave in
// the database, not a return value.
class BoosterKindsTest : public mubtest::RunningGame {
  protected:
    const ItemBoosterObject& booster(const std::string& id) {
        const auto* item = dynamic_cast<const ItemBoosterObject*>(catalogue().getItemInventory(id));
        EXPECT_NE(item, nullptr) << id;
        return *item;
    }
    void claim(const ItemBoosterObject& item) { game().claimItem(&item, "1", 0.0f, 0); }
    // A missing timer reads as -2, which no length in seconds and no -1 of an income without a
    // length can equal, so one comparison checks both that the timer is there and how long it is.
    double destinyOf(const std::string& id) {
        const Mub::TimeCounterInfo* timer = database().getTime(id);
        return timer == nullptr ? -2.0 : timer->destinyIfHave;
    }
};

struct SuperIncomeCase {
    const char* name;
    // Seconds of a doubled income already running (0: none).
    double doubledBefore;
    bool fixed;
    // What the booster shows and what it leaves.
    const char* content;
    double doubledAfter;
    double quadrupledAfter;  // -2: no such timer
};

class SuperIncomeTest : public BoosterKindsTest,
                        public ::testing::WithParamInterface<SuperIncomeCase> {};

TEST_P(SuperIncomeTest, DoublesTheIncomeOrQuadruplesItForASixtiethOfTheTime) {
    const SuperIncomeCase& c = GetParam();
    // The doubled income must run before the content is read and the item claimed, since both
    // depend on it. With 600 seconds running, an hour gives 3600 / 60 = 60 seconds at x4, shown as
    // "1M", and the doubled timer keeps its 600.
    if (c.doubledBefore > 0) game().addFactorSuperIncome(2.0f, c.doubledBefore);
    ItemBoosterObject hour;
    hour.itemID = "TestHour";
    hour.boosterID = "SuperInCome";
    hour.blackBoard = {{"time", 3600}};
    // The key is added only when set, so the other cases also cover a black-board that lacks it.
    if (c.fixed) hour.blackBoard["fixed"] = true;

    // Read before the claim: claiming starts a doubled income itself, after which the same hour
    // would be described as a sixtieth.
    EXPECT_EQ(hour.getContent(), c.content);
    claim(hour);
    EXPECT_EQ(destinyOf("[SuperInCome]2"), c.doubledAfter);
    EXPECT_EQ(destinyOf("[SuperInCome]4"), c.quadrupledAfter);
}

// A fixed booster lengthens the running doubled income, 600 + 3600 = 4200, and starts no x4 timer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuperIncomeTest,
    ::testing::Values(SuperIncomeCase{"NothingRunning", 0, false, "1H", 3600, -2},
                      SuperIncomeCase{"NothingRunningFixed", 0, true, "1H", 3600, -2},
                      SuperIncomeCase{"DoubledRunning", 600, false, "1M", 600, 60},
                      SuperIncomeCase{"DoubledRunningFixed", 600, true, "1H", 4200, -2}),
    mubtest::CaseName());

TEST_F(BoosterKindsTest, ContentTextsOfTheShippedBoosters) {
    EXPECT_EQ(booster("BoostIncome1h").getContent(), "1H");
    EXPECT_EQ(booster("BoostIncome30m").getContent(), "30M");
    EXPECT_EQ(booster("BoostDiscount1h").getContent(), "Discount");
    EXPECT_EQ(booster("BoostEggTime1h").getContent(), "Reduce Time Egg");
    EXPECT_EQ(booster("NoAds").getContent(), "Block ADS");
    // A sixtieth of half an hour is seconds long, and says so.
    game().addFactorSuperIncome(2.0f, 600);
    EXPECT_EQ(booster("BoostIncome30m").getContent(), "30S");
}

// The lower bound is included and the upper one is not, so 600 can be drawn and 1800 cannot. The
// cast to int and back drops any fraction and so proves the draw is whole.
TEST_F(BoosterKindsTest, ARandomTimeIsDrawnWithinItsRange) {
    claim(booster("BoostIncomeRandom"));
    const double drawn = destinyOf("[SuperInCome]2");
    EXPECT_GE(drawn, 600.0);
    EXPECT_LT(drawn, 1800.0);
    EXPECT_EQ(drawn, static_cast<double>(static_cast<int>(drawn))) << "whole seconds";
}

TEST_F(BoosterKindsTest, DiscountAndEggReductionFileTheirFractions) {
    claim(booster("BoostDiscount1h"));
    claim(booster("BoostEggTime1h"));
    // A timer's id is the kind in brackets followed by its fraction, so boosters with different
    // fractions have different ids.
    EXPECT_EQ(destinyOf("[DiscountCreature]0.2"), 3600);
    EXPECT_EQ(destinyOf("[ReduceTimeEgg]0.25"), 3600);
    EXPECT_FLOAT_EQ(game().getPercentDiscount().value, 0.2f);
    EXPECT_FLOAT_EQ(game().getPercentReduceTimeEgg().value, 0.25f);
}

// The setting is a count and not a flag, so that one source of the block can end while another
// still holds.
TEST_F(BoosterKindsTest, TwoNoAdsBlockAdvertisementsTwice) {
    claim(booster("NoAds"));
    claim(booster("NoAds"));
    EXPECT_EQ(Mub::GameManager::loadSetting<int>("BlockADS", 0), 2);
}

// The first item has a fraction but no time, the second a time but no fraction, the third a kind
// that is not registered. None may file a timer, and the text of the unknown kind falls back to
// its plain description.
TEST_F(BoosterKindsTest, ABlackBoardWithoutItsKeysOrAnUnknownKindRunsNothing) {
    ItemBoosterObject noTime;
    noTime.boosterID = "DiscountCreature";
    noTime.blackBoard = {{"DiscountCreature", 0.5}};
    ItemBoosterObject noFraction;
    noFraction.boosterID = "ReduceTimeEgg";
    noFraction.blackBoard = {{"time", 60}};
    ItemBoosterObject unknown;
    unknown.boosterID = "Teleport";
    unknown.descriptionItem.normalString = "plain words";
    for (const ItemBoosterObject* item : {&noTime, &noFraction, &unknown})
        claim(*item);
    EXPECT_TRUE(database().timeRestore.empty());
    EXPECT_EQ(unknown.getContent(), "plain words");
}

// Registering may be repeated: the second call leaves one entry for each name. A name that is not
// registered makes a null booster, which callers have to check for.
TEST(BoosterRegistryTest, EachKindIsRegisteredOnceUnderItsName) {
    Mub::registerBoosterKinds();
    Mub::registerBoosterKinds();
    const auto& kinds = Mub::BoosterRegistry::boosterType();
    for (const char* name : {"SuperInCome", "DiscountCreature", "ReduceTimeEgg", "NoAds"})
        EXPECT_EQ(kinds.count(name), 1u) << name;
    EXPECT_EQ(Mub::BoosterRegistry::make("Teleport"), nullptr);
}

}  // namespace
