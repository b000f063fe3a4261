// The bank's welcome back: it holds the coins of the time away until the player takes them,
// as they are or doubled for an advertisement, and never lets them go unpaid.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/GameManager.hpp"
#include "economy/BigAmount.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardFixture.hpp"
#include "support/CaseName.hpp"

namespace {

using Mub::BigAmount;
using Mub::BoxBank;

// Drives the bank dialog through a whole payout: show() puts an amount in, frames let the dialog
// and the advertisement run, and getX2(), get() or a button click ends it. What was paid is judged
// by the change in the Coin record, so each payout test reads coins() before the step that pays.
// The setting under kUnpaid is the second witness: it holds the amount while it is offered and is
// empty once it is paid.
class BoxBankTest : public mubtest::RewardFixture {
  protected:
    engine::Button& doubleButton() { return *bank().btnButtonGetX2; }
    BigAmount coins() { return record("Coin").QuantityBig(); }
    // The default is the empty text, so a setting never written and one cleared after payment read
    // the same.
    std::string unpaid() {
        return Mub::GameManager::loadSetting<std::string>(BoxBank::kUnpaid, "");
    }
};

// How the bank's advertisement ends, and what 12000 coins of the bank pay then.
struct DoubleCase {
    const char* name;
    std::optional<bool> watched;  // none: no advertisement could be shown at all
    // The expected rise of the Coin record, not a factor: 2 * 12000 = 24000 when watched, else
    // 12000.
    int paid;

    friend void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }
};

class BankDoubleTest : public BoxBankTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(BankDoubleTest, TheCoinsArePaidOnceOrTwiceButNeverLost) {
    const DoubleCase& c = GetParam();
    const BigAmount before = coins();
    bank().show("12000", 5 * 3600 + 12 * 60);
    frames(2);
    ASSERT_TRUE(open(bank().container));
    EXPECT_EQ(bank().moneyBonus->text(), "12K");
    EXPECT_EQ(bank().awayLabel->text(), "You were away for 5h 12m");
    EXPECT_TRUE(doubleButton().interactable());
    EXPECT_EQ(unpaid(), "12000");

    // The outcome must be set before getX2() asks for the advertisement. With none to show,
    // value_or only fills the argument, and the two switches below decide the case.
    ads().setAutoOutcome(c.watched.value_or(false));
    if (!c.watched) {
        ads().setFill(false);
        ads().setLoaded(false);
    }
    bank().getX2();
    // Checked before a frame passes, so getX2() itself must turn the button off, not a later
    // update.
    EXPECT_FALSE(doubleButton().interactable());
    frames(3);
    EXPECT_EQ(coins() - before, BigAmount(c.paid));
    EXPECT_EQ(unpaid(), "");
    EXPECT_FALSE(bank().holdsCoins());
    frames(30);
    EXPECT_FALSE(open(bank().container));
}

INSTANTIATE_TEST_SUITE_P(Bank, BankDoubleTest,
                         ::testing::Values(DoubleCase{"watched", true, 24000},
                                           DoubleCase{"skipped", false, 12000},
                                           DoubleCase{"noAdvertisement", std::nullopt, 12000}),
                         mubtest::CaseName());

TEST_F(BoxBankTest, TakingOrClosingPaysTheCoinsAsTheyAre) {
    for (const char* path : {"Dialog/Frame/Collect", "Dialog/Frame/Close"}) {
        // Read anew in each round, as the first path has already raised the coins by 700. The
        // second round also shows that a closed bank can open again.
        const BigAmount before = coins();
        bank().show("700");
        frames(20);
        bank().gameObject().find(path)->getComponent<engine::Button>()->onClick();
        frames(20);
        EXPECT_EQ(coins() - before, BigAmount(700)) << path;
        EXPECT_FALSE(open(bank().container)) << path;
    }
}

TEST_F(BoxBankTest, TheDoubleButtonWaitsForAnAdvertisementWhileTheBankIsOpen) {
    // No advertisement fills for a while: the button waits, and the dialog asks again.
    ads().setFill(false);
    ads().setLoaded(false);
    bank().show("100");
    frames(3);
    EXPECT_FALSE(doubleButton().interactable());
    ads().setFill(true);
    // Only the fill is turned back on and show() is not called again, so the open dialog must
    // notice the advertisement by itself within these 360 frames.
    frames(6 * 60);
    EXPECT_TRUE(doubleButton().interactable());
}

TEST_F(BoxBankTest, ASecondRiseWhileOpenAddsToTheCoinsHeld) {
    bank().show("1000");
    // The second amount is added, not put in place of the first: 1000 + 500 = 1500, in the field,
    // the label and the setting alike.
    bank().show("500");
    EXPECT_EQ(bank().cacheMoney, "1500");
    EXPECT_EQ(bank().moneyBonus->text(), "1.5K");
    EXPECT_EQ(unpaid(), "1500");
}

TEST_F(BoxBankTest, ALongStayOpensTheBankInsteadOfPayingAtOnce) {
    place("Mub1");
    place("Mub2");  // 14 coins a second
    const BigAmount before = coins();
    record("CoinBankZone1").addQuantity(BigAmount(8000), true);
    // Taken before the frames run and from the record itself, so anything it already held counts
    // too. From an empty record it is 8000 * 14 = 112000.
    const BigAmount earned = record("CoinBankZone1").QuantityBig() * BigAmount(14);
    frames(3);
    EXPECT_TRUE(open(bank().container));
    EXPECT_EQ(bank().cacheMoney, earned.toString());
    EXPECT_EQ(coins(), before);
    bank().get();
    EXPECT_EQ(coins() - before, earned);
}

TEST_F(BoxBankTest, CoinsLeftUnpaidByAClosedGameAreOfferedAtTheNextStart) {
    Mub::GameManager::saveSetting(BoxBank::kUnpaid, std::string("4200"));
    // The next start: a fresh screen finds the coins and offers them.
    engine::SceneObject* again = engine().activeScene().createObject("UI2");
    again->addComponent<engine::Panel>();
    Mub::buildRewardDialogs(*again);
    frames(3);
    Mub::BoxBank* offered = nullptr;
    // The fixture's own bank may be found beside the new one, so the bank that holds coins is
    // picked.
    for (Mub::BoxBank* box : engine().findObjectsOfType<Mub::BoxBank>(true)) {
        if (box->holdsCoins()) offered = box;
    }
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->cacheMoney, "4200");
    EXPECT_TRUE(open(offered->container));
}

TEST(BankAwayText, ReadsInTheLargestUnitsThatMatter) {
    EXPECT_EQ(BoxBank::awayText(30), "");
    EXPECT_EQ(BoxBank::awayText(45 * 60), "45m");
    // Left-over seconds are dropped, not rounded up: 59 more seconds still read as 5m.
    EXPECT_EQ(BoxBank::awayText(3 * 3600 + 5 * 60 + 59), "3h 5m");
    EXPECT_EQ(BoxBank::awayText(2 * 86400 + 7 * 3600), "2d 7h");
}

}  // namespace
