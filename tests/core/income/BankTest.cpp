// The zone's coin growth, and the bank that turns the time away into coins when its quantity
// rises.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/income/RecordingHud.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "economy/BigAmount.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::BigAmount;

class IncomeTest : public mubtest::RunningGame {
  protected:
    void fileIncome(const std::string& id, double destiny) {
        Mub::TimeCounterInfo timer(id, destiny);
        timer.autoRemoveIfToDestiny = true;
        database().addTime(timer);
    }
};

TEST_F(IncomeTest, ZoneGrowthIsEveryCreaturesCoinsTimesItsLevel) {
    EXPECT_EQ(game().getTotalGoldGrowthCurrentZone(), "0");
    place("Mub1");     // 4 in Zone1
    place("Mub2", 3);  // 10 in Zone1
    place("Mub1", 2);
    EXPECT_EQ(game().getTotalGoldGrowthCurrentZone(), std::to_string(4 + 30 + 8));

    // A kind the catalogue no longer has earns nothing.
    Mub::MapInstanceSaved* page = database().worldData.getZone("Zone1")->maps.front().get();
    page->append(std::make_unique<Mub::CreatureInstanceSaved>("999", "MubGone"));
    EXPECT_EQ(game().getTotalGoldGrowthCurrentZone(), "42");

    // Another zone counts its own creatures at its own rates.
    game().ZoneChoosed("Zone2");
    place("Mub1");
    EXPECT_EQ(game().getTotalGoldGrowthCurrentZone(), "600");
}

TEST_F(IncomeTest, GrowthStaysExactBeyondSixtyFourBits) {
    game().ZoneChoosed("Zone6");
    place("Mub1", 1000000000);  // 304B a payment
    place("Mub1", 1000000000);
    EXPECT_EQ(game().getTotalGoldGrowthCurrentZone(), "608000000000000000000");
}

// A rise of the bank by `rise` seconds, with an income factor in force, pays or offers coins.
struct BankCase {
    const char* name;
    int rise;
    const char* income;  // super-income timer in force, or none
    bool hud;
    std::string paid;     // coins added at the end of the frame
    std::string offered;  // coins the bank box offers ("" for no box)

    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

class BankTest : public IncomeTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankTest, PaysOrOffersTheCoinsOfTheTimeAway) {
    const BankCase& c = GetParam();
    place("Mub1");
    place("Mub2");  // 14 coins a payment
    if (c.income != nullptr) fileIncome(c.income, 600);
    std::optional<mubtest::RecordingHud> hud;
    if (c.hud) hud.emplace();
    const BigAmount coinsBefore = record("Coin").QuantityBig();

    record("CoinBankZone1").addQuantity(BigAmount(c.rise), true);
    EXPECT_EQ(owned("CoinBankZone1"), std::to_string(c.rise));  // emptied only at the frame's end
    frame();

    EXPECT_EQ(owned("CoinBankZone1"), "0");
    EXPECT_EQ((record("Coin").QuantityBig() - coinsBefore).toString(), c.paid);
    if (hud) {
        if (c.offered.empty()) {
            EXPECT_TRUE(hud->bankBoxes.empty());
        } else {
            EXPECT_EQ(hud->bankBoxes, std::vector<std::string>{c.offered});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rises, BankTest,
    ::testing::Values(
        BankCase{"UpTo300SecondsTheFactorCounts", 300, "[SuperInCome]2.5", true, "8400", ""},
        BankCase{"Above300ItDoesNot", 301, "[SuperInCome]2.5", true, "4214", ""},
        BankCase{"ShortStayWithoutBoost", 120, nullptr, true, "1680", ""},
        BankCase{"LongStayOpensTheBankBox", 7200, "[SuperInCome]2", true, "0", "100800"},
        BankCase{"LongStayWithoutHudIsPaidAtOnce", 7200, nullptr, false, "100800", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(IncomeTest, BankPaysNothingWhenItIsSpentOrTheZoneEarnsNothing) {
    mubtest::RecordingHud hud;
    Mub::BaseItemGameInstanced& bank = record("CoinBankZone1");
    bank.addQuantity(BigAmount(9000), true);  // nothing stands in the zone: 0 coins
    frame();
    EXPECT_TRUE(hud.bankBoxes.empty());
    EXPECT_EQ(owned("CoinBankZone1"), "0");
    EXPECT_EQ(owned("Coin"), "600");

    place("Mub1");
    bank.quantity = "500";
    bank.addQuantity(BigAmount(-100), true);  // a fall pays nothing and empties nothing
    frame();
    EXPECT_EQ(owned("CoinBankZone1"), "400");
    EXPECT_EQ(owned("Coin"), "600");
}

TEST_F(IncomeTest, TwoRisesInOneFramePayEachSecondOnce) {
    place("Mub1");
    place("Mub2");  // 14 coins a payment
    record("CoinBankZone1").addQuantity(BigAmount(100), true);
    record("CoinBankZone1").addQuantity(BigAmount(50), true);  // sees a bank of 150
    frame();
    EXPECT_EQ(owned("CoinBankZone1"), "0");
    EXPECT_EQ(owned("Coin"), std::to_string(600 + 150 * 14));
}

TEST_F(IncomeTest, AnAbsurdFactorFromASaveIsKeptWithinBounds) {
    place("Mub1");  // 4 coins a payment
    fileIncome("[SuperInCome]1e30", 600);
    record("CoinBankZone1").addQuantity(BigAmount(1), true);
    frame();
    EXPECT_EQ(owned("Coin"), std::to_string(600 + 4LL * 2147483647));
}

TEST_F(IncomeTest, OnlyBankItemsPayOut) {
    place("Mub1");
    record("Crystal").addQuantity(BigAmount(300), true);
    frame();
    EXPECT_EQ(owned("Coin"), "600");
    EXPECT_EQ(owned("Crystal"), "330");
}

TEST_F(IncomeTest, TestingGrantsPayTheIncomeOfAFewMinutesOrHours) {
    place("Mub2");  // 10 a payment
    fileIncome("[SuperInCome]2", 600);
    game().hack();
    EXPECT_EQ(owned("Coin"), std::to_string(600 + 2 * 10 * 180));
    game().hack1();
    EXPECT_EQ(owned("Coin"), std::to_string(600 + 2 * 10 * 180 + 2 * 10 * 7200));
}

}  // namespace
