// More gold for an advertisement: double income for 3 hours, or, with a boost of 2 or more
// running, quadruple income for 3 minutes; only a watched advertisement gives it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/GameManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardFixture.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

// Plays the dialog's two offers from a table, then the cases where no boost may be given. A
// running boost goes into the database before the HUD opens the dialog, because the offer depends
// on it; the texts are checked, the button is clicked, and getFactorIncome() tells what the game
// really applies.
struct MoreGoldCase {
    const char* name;
    float running;  // super income in force when the dialog opens (1: none)
    const char* factor1;
    const char* factor2;
    const char* time1;
    const char* time2;
    // Both the factor the dialog offers and the one in force after the advertisement; small whole
    // numbers, so they can be compared exactly.
    float factor;
    float seconds;

    friend void PrintTo(const MoreGoldCase& c, std::ostream* os) { *os << c.name; }
};

class MoreGoldTest : public mubtest::RewardFixture,
                     public ::testing::WithParamInterface<MoreGoldCase> {};

TEST_P(MoreGoldTest, OffersTheNextFactorAndGivesItForAWatchedAdvertisement) {
    const MoreGoldCase& c = GetParam();
    if (c.running > 1.0f) {
        // The factor is part of the counter's name. The cast to int matters: 2.0f gives
        // "[SuperInCome]2", while the float itself would end in "2.000000".
        Mub::TimeCounterInfo boost("[SuperInCome]" + std::to_string(int(c.running)), 600);
        boost.autoRemoveIfToDestiny = true;
        database().addTime(boost);
    }
    ASSERT_TRUE(hud().boxMoreGold);
    hud().showBoxMoreGold();
    frames(2);
    Mub::BoxMoreGold& box = moreGold();
    EXPECT_EQ(box.factor, c.factor);
    EXPECT_EQ(box.factor1->text(), c.factor1);
    EXPECT_EQ(box.factor2->text(), c.factor2);
    EXPECT_EQ(box.time1->text(), c.time1);
    EXPECT_EQ(box.time2->text(), c.time2);
    // onClick() is called directly below, so this check is what proves that a player could press
    // the button.
    ASSERT_TRUE(box.btnGet->interactable());

    box.btnGet->onClick();
    frames(3);
    const Mub::BoostInForce inForce = game().getFactorIncome();
    // With 2 still running the result must be 4, neither the old 2 nor a product of 8.
    EXPECT_EQ(inForce.value, c.factor);
    // A few frames pass between the click and this reading, so up to a second may be gone from the
    // 10800 or 180.
    EXPECT_NEAR(inForce.secondsLeft, c.seconds, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(MoreGold, MoreGoldTest,
                         ::testing::Values(MoreGoldCase{"noBoost", 1.0f, "earn x2 gold!", "x2",
                                                        "3H 0M", "For 3 Hours!", 2.0f, 10800.0f},
                                           MoreGoldCase{"doubleRunning", 2.0f, "earn x4 gold!",
                                                        "x4", "3M 0S", "For 3 Minutes!", 4.0f,
                                                        180.0f}),
                         mubtest::CaseName());

class MoreGoldDialogTest : public mubtest::RewardFixture {};

TEST_F(MoreGoldDialogTest, GivesNothingForASkippedAdvertisementAndWaitsForOne) {
    // No advertisement fills for a while: the button waits, and the dialog asks again.
    ads().setFill(false);
    ads().setLoaded(false);
    hud().showBoxMoreGold();
    frames(2);
    EXPECT_FALSE(moreGold().btnGet->interactable());
    ads().setFill(true);
    frames(6 * 60);
    EXPECT_TRUE(moreGold().btnGet->interactable());

    // Now an advertisement is there but is not watched to its end, so income must stay at the
    // plain factor of 1.
    ads().setAutoOutcome(false);
    moreGold().getGold();
    frames(3);
    EXPECT_EQ(game().getFactorIncome().value, 1.0f);
}

}  // namespace
