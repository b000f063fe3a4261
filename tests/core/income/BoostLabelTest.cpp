// What the HUD shows of the boosts as their timers count, and which spent boosts go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "core/income/RecordingHud.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::TimeCounterInfo;

// Each test files timers in the running game's database, counts them by hand through CounterTime
// and reads what the recording HUD was told.
class BoostLabelTest : public mubtest::RunningGame {
  protected:
    // Returns the database's own timer, not the local one, so a test can go on changing it.
    // Setting counterTime directly raises no TimeEvent; only count() does.
    TimeCounterInfo& file(const std::string& id, double destiny, double counted = 0) {
        TimeCounterInfo timer(id, destiny);
        timer.counterTime = counted;
        timer.autoRemoveIfToDestiny = true;
        return database().addTime(timer);
    }
    // Counts `timer` to `seconds` as the timer service does, raising its TimeEvent; like the
    // service's walk, it holds the timer while telling, so a receiver may remove it.
    void count(TimeCounterInfo& timer, double seconds) {
        // The share keeps the timer alive until count() returns, even if a receiver drops it. A
        // failed ASSERT here leaves only this helper, and the test goes on.
        const auto held = database().timeCollection.share(&timer);
        ASSERT_NE(held, nullptr);
        held->CounterTime(seconds);
    }

    mubtest::RecordingHud hud;
};

TEST_F(BoostLabelTest, ARunningIncomeShowsItsTimeLeftAndWhatTheButtonBuysNext) {
    // The target is 3825 and 100 are counted, so 3725 seconds are left: 3600 + 2 * 60 + 5.
    TimeCounterInfo& doubled = file("[SuperInCome]2", 3725 + 100);
    count(doubled, 100);
    EXPECT_EQ(hud.incomeShown, true);
    EXPECT_EQ(hud.incomeText, "1H 2M 5S");
    EXPECT_EQ(hud.factorGoldToBuy, "x4");
    EXPECT_EQ(hud.buttonActive["LimitFactor"], true);

    // This leaves 60 seconds against the doubled income's 3725, so the label follows strength, not
    // the longest time. At factor 4 the button goes.
    TimeCounterInfo& quadrupled = file("[SuperInCome]4", 90);
    count(quadrupled, 30);
    EXPECT_EQ(hud.incomeText, "0H 1M 0S");  // the strongest boost's time
    EXPECT_EQ(hud.buttonActive["LimitFactor"], false);
}

TEST_F(BoostLabelTest, FactorLabelFollowsTheIncomeInForceOnEveryTimer) {
    struct Case {
        const char* timer;
        const char* label;
        bool buttonShown;
    };
    // Below 2 the button offers x2, from 2 on it offers x4. At 4 the label still reads x4 and only
    // the button is hidden.
    const Case cases[] = {{nullptr, "x2", true},
                          {"[SuperInCome]1.5", "x2", true},
                          {"[SuperInCome]2", "x4", true},
                          {"[SuperInCome]3.5", "x4", true},
                          {"[SuperInCome]4", "x4", false}};
    for (const Case& c : cases) {
        // Walks a copy, because removeTime takes entries out of timeRestore during the loop.
        for (const auto& timer : std::vector(database().timeRestore)) {
            database().removeTime(timer.get());
        }
        // The income is filed but never counted, so the label has to come from the boost in force
        // and not from the timer that raised the event.
        if (c.timer != nullptr) file(c.timer, 600);
        // Any timer's event refreshes the button, a restore timer's too.
        count(file("[Restore]Crystal", 1000), 1);
        EXPECT_EQ(hud.factorGoldToBuy, c.label) << (c.timer ? c.timer : "none");
        EXPECT_EQ(hud.buttonActive["LimitFactor"], c.buttonShown) << (c.timer ? c.timer : "none");
    }
}

TEST_F(BoostLabelTest, ASpentIncomeIsHiddenAndRemovedButAnEndlessOneStays) {
    TimeCounterInfo& spent = file("[SuperInCome]2", 60);
    spent.autoRemoveIfToDestiny = false;  // only the label step removes it here
    // No seconds are left at 60 of 60, so the timer is removed during this call and `spent` must
    // not be used afterwards.
    count(spent, 60);
    EXPECT_EQ(hud.incomeShown, false);
    EXPECT_EQ(database().getTime("[SuperInCome]2"), nullptr);
    EXPECT_EQ(hud.factorGoldToBuy, "x2");  // told again on the removal

    // A target of -1 also has no seconds left, so the label is hidden as for a spent boost, but
    // the timer must survive.
    TimeCounterInfo& endless = file("[SuperInCome]2", -1);
    count(endless, 5000);
    EXPECT_EQ(hud.incomeShown, false);
    EXPECT_NE(database().getTime("[SuperInCome]2"), nullptr);
}

TEST_F(BoostLabelTest, DiscountAndEggLabelsShowTheBoostInForce) {
    TimeCounterInfo& discount = file("[DiscountCreature]0.2", 7200);
    count(discount, 3600);
    EXPECT_EQ(hud.discountShown, true);
    EXPECT_EQ(hud.discountText, "1H 0M 0S");
    // A discount's event leaves the egg label untouched, so it has no value until an egg timer
    // counts.
    EXPECT_FALSE(hud.eggShown.has_value());

    TimeCounterInfo& egg = file("[ReduceTimeEgg]0.5", 100);
    count(egg, 40);
    EXPECT_EQ(hud.eggShown, true);
    EXPECT_EQ(hud.eggText, "0H 1M 0S");
}

TEST_F(BoostLabelTest, ARunningDiscountIsKeptWhileAStrongerOneThatRanOutWaits) {
    TimeCounterInfo& running = file("[DiscountCreature]0.1", 600);
    TimeCounterInfo& over = file("[DiscountCreature]0.2", 600, 700);
    over.autoRemoveIfToDestiny = false;
    // The 0.1 discount has 500 seconds left but is not the one in force. Its event must hide the
    // label without removing it.
    count(running, 100);
    EXPECT_EQ(hud.discountShown, false);  // the discount in force is the spent 0.2
    EXPECT_NE(database().getTime("[DiscountCreature]0.1"), nullptr);

    count(over, 701);
    EXPECT_EQ(database().getTime("[DiscountCreature]0.2"), nullptr);
    // With 0.2 gone the weaker discount is in force: 600 - 101 = 499 seconds, or 8 minutes 19.
    count(running, 101);
    EXPECT_EQ(hud.discountShown, true);
    EXPECT_EQ(hud.discountText, "0H 8M 19S");
}

TEST_F(BoostLabelTest, WithoutAHudTheTimersStillCountAndSpentBoostsGo) {
    // The HUD object lives on but is no longer the current one, so its untouched fields show that
    // nothing was told.
    Mub::IncomeHud::clearCurrent(&hud);
    TimeCounterInfo& spent = file("[ReduceTimeEgg]0.5", 30);
    spent.autoRemoveIfToDestiny = false;
    count(spent, 31);
    EXPECT_EQ(database().getTime("[ReduceTimeEgg]0.5"), nullptr);
    EXPECT_FALSE(hud.eggShown.has_value());
    EXPECT_EQ(hud.factorGoldToBuy, "");
}

}  // namespace
