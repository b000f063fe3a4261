// Boost timers: the strength written in their ID, the boost in force at any moment, and how a
// boost bought again extends, restarts or keeps its timer.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "economy/IncomeBoosts.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::BoostInForce;
using Mub::IncomeBoosts;
using Mub::TimeCounterInfo;

// The ID is also the key by which a boost bought again finds its timer, so one strength must give
// one text. Values such as 0.1, which a float holds only nearly, must neither grow extra digits
// nor change when read back.
TEST(BoostTextTest, WritesTheStrengthAtItsShortestAndReadsItBack) {
    struct Case {
        float value;
        const char* id;
    };
    const Case cases[] = {{2.0f, "[SuperInCome]2"},     {4.0f, "[SuperInCome]4"},
                          {0.25f, "[SuperInCome]0.25"}, {1.5f, "[SuperInCome]1.5"},
                          {0.1f, "[SuperInCome]0.1"},   {0.3f, "[SuperInCome]0.3"}};
    for (const Case& c : cases) {
        EXPECT_EQ(IncomeBoosts::timerID(IncomeBoosts::kSuperIncome, c.value), c.id);
        EXPECT_EQ(IncomeBoosts::valueOf(c.id, IncomeBoosts::kSuperIncome), c.value) << c.id;
    }
}

TEST(BoostTextTest, TimersWhoseStrengthDoesNotReadAreNoBoost) {
    const std::string prefix(IncomeBoosts::kDiscountCreature);
    // The whole tail must be a finite number. A readable start as in "0.2x", a decimal comma,
    // spaces at either end, and "nan" or "inf" are all refused.
    const char* broken[] = {"", "abc", "0.2x", "0,2", "nan", "inf", " 0.2", "0.2 ", "--1"};
    for (const char* tail : broken) {
        EXPECT_EQ(IncomeBoosts::valueOf(prefix + tail, IncomeBoosts::kDiscountCreature),
                  std::nullopt)
            << '"' << tail << '"';
    }
    // The strength reads well here, but the prefix belongs to another kind of boost.
    EXPECT_EQ(IncomeBoosts::valueOf("[ReduceTimeEgg]0.5", IncomeBoosts::kDiscountCreature),
              std::nullopt);
}

TEST(BoostTextTest, SecondsLeftStayBetweenZeroAndTheTarget) {
    struct Case {
        double destiny, counted, left;
    };
    // The difference is clamped on both sides: 600 - 900 gives 0 instead of -300, and 600 + 50
    // gives 600 instead of 650. An endless target of -1 gives 0 whatever was counted.
    const Case cases[] = {{600, 0, 600}, {600, 570, 30}, {600, 600, 0},  {600, 900, 0},
                          {-1, 0, 0},    {-1, 5000, 0},  {600, -50, 600}};
    for (const Case& c : cases) {
        TimeCounterInfo timer("[SuperInCome]2", c.destiny);
        timer.counterTime = c.counted;
        EXPECT_EQ(IncomeBoosts::secondsLeft(timer), c.left) << c.destiny << " " << c.counted;
    }
}

class BoostTest : public mubtest::RunningGame {
  protected:
    // Files a timer that has counted `counted` seconds towards `destiny`.
    TimeCounterInfo& file(const std::string& id, double destiny, double counted = 0) {
        TimeCounterInfo timer(id, destiny);
        timer.counterTime = counted;
        timer.autoRemoveIfToDestiny = true;
        return database().addTime(timer);
    }
    // Counts by walking the list, since getTime returns a single timer and would hide a second one
    // with the same ID.
    int timersNamed(const std::string& id) {
        int count = 0;
        for (const auto& timer : database().timeRestore)
            count += timer && timer->id == id;
        return count;
    }
};

// Compares exactly, without a tolerance. A failure is reported at these lines, not at the calling
// test's line.
void expectBoost(const BoostInForce& got, float value, float left) {
    EXPECT_EQ(got.value, value);
    EXPECT_EQ(got.secondsLeft, left);
}

TEST_F(BoostTest, TheStrongestRunningIncomeWinsUntilItRunsOut) {
    // Without a boost the factor is 1, which leaves the income unchanged.
    expectBoost(game().getFactorIncome(), 1, 0);
    TimeCounterInfo& doubled = file("[SuperInCome]2", 600);
    TimeCounterInfo& quadrupled = file("[SuperInCome]4", 30);
    expectBoost(game().getFactorIncome(), 4, 30);

    // The fields are raised directly, so nothing removes the timers. The factor 4 stays filed with
    // 0 seconds left and must be passed over, leaving 2 with 600 - 30 = 570.
    doubled.counterTime += 30;
    quadrupled.counterTime += 30;
    expectBoost(game().getFactorIncome(), 2, 570);
}

TEST_F(BoostTest, IncomesThatDoNotRunCountForNothing) {
    file("[SuperInCome]2", -1);          // endless: 0 seconds left
    file("[SuperInCome]8", 60, 60);      // over, not removed yet
    file("[SuperInCome]oops", 600);      // unreadable strength
    file("[DiscountCreature]0.5", 600);  // another kind of boost
    expectBoost(game().getFactorIncome(), 1, 0);

    // This one has 300 - 100 = 200 seconds left. "2.0" is a different ID that reads as the same
    // factor, and its longer 900 seconds do not make it win.
    file("[SuperInCome]2", 300, 100);
    file("[SuperInCome]2.0", 900);  // the same factor filed later loses the tie
    expectBoost(game().getFactorIncome(), 2, 200);
}

// Unlike incomes, these two kinds are chosen by strength alone, and their value without a boost is
// 0.
TEST_F(BoostTest, DiscountsAndEggReductionsCountEvenWhenOver) {
    expectBoost(game().getPercentDiscount(), 0, 0);
    file("[DiscountCreature]0.1", 600, 100);
    file("[DiscountCreature]0.2", 600, 700);
    // The 0.2 ran out 100 seconds ago, yet it beats the 0.1 that has 500 left, and it reports 0
    // seconds.
    expectBoost(game().getPercentDiscount(), 0.2f, 0);

    file("[ReduceTimeEgg]0.25", 1200, 200);
    file("[ReduceTimeEgg]0.1", 1200);
    expectBoost(game().getPercentReduceTimeEgg(), 0.25f, 1000);
    expectBoost(game().getPercentDiscount(), 0.2f, 0);
}

TEST_F(BoostTest, BuyingTheSameBoostAgainExtendsItsOneTimer) {
    game().addFactorSuperIncome(2, 600);
    game().addFactorSuperIncome(2, 600);
    ASSERT_EQ(timersNamed("[SuperInCome]2"), 1);
    const TimeCounterInfo* timer = database().getTime("[SuperInCome]2");
    // The second purchase moves the target from 600 to 1200 instead of filing a second timer.
    EXPECT_EQ(timer->destinyIfHave, 1200);
    EXPECT_TRUE(timer->autoRemoveIfToDestiny);
    EXPECT_TRUE(database().timeCollection.contains(timer));  // counted by the timer service

    game().DiscountCreature(0.25f, 300);
    game().DiscountCreature(0.25f, 300);
    game().ReduceTimeEgg(0.5f, 100);
    EXPECT_EQ(database().getTime("[DiscountCreature]0.25")->destinyIfHave, 600);
    EXPECT_EQ(database().getTime("[ReduceTimeEgg]0.5")->destinyIfHave, 100);
    // Another strength is another boost.
    game().addFactorSuperIncome(4, 60);
    EXPECT_EQ(database().getTime("[SuperInCome]4")->destinyIfHave, 60);
    // Seven purchases make four timers: two income factors, one discount and one egg reduction.
    EXPECT_EQ(database().timeRestore.size(), 4u);
}

TEST_F(BoostTest, ABoostThatRanOutStartsAfreshInsteadOfFromThePast) {
    // Extending this timer would give a target of 1200 with 650 already counted, so the buyer
    // would get only 550 of the 600 seconds.
    file("[SuperInCome]2", 600, 650);
    game().addFactorSuperIncome(2, 600);
    ASSERT_EQ(timersNamed("[SuperInCome]2"), 1);
    const TimeCounterInfo* timer = database().getTime("[SuperInCome]2");
    EXPECT_EQ(timer->destinyIfHave, 600);
    EXPECT_EQ(timer->counterTime, 0);
    expectBoost(game().getFactorIncome(), 2, 600);
}

TEST_F(BoostTest, EndlessIncomeStaysEndless) {
    // The VIP's doubled income: -1 makes a running boost endless...
    game().addFactorSuperIncome(2, 600);
    // The -1 replaces the target. Added like ordinary seconds it would give 599.
    game().addFactorSuperIncome(2, -1);
    EXPECT_EQ(database().getTime("[SuperInCome]2")->destinyIfHave, -1);
    // ...and a timed boost of the same factor bought later neither ends it nor restarts it.
    database().getTime("[SuperInCome]2")->counterTime = 5000;
    // Adding here would give a target of 3599, already passed by the 5000 counted, so the endless
    // boost would end. Since 5000 is also past -1, the endless case must be told apart from a
    // boost that ran out, or the count would restart at 0.
    game().addFactorSuperIncome(2, 3600);
    ASSERT_EQ(timersNamed("[SuperInCome]2"), 1);
    EXPECT_EQ(database().getTime("[SuperInCome]2")->destinyIfHave, -1);
    EXPECT_EQ(database().getTime("[SuperInCome]2")->counterTime, 5000);
    expectBoost(game().getFactorIncome(), 1, 0);  // an endless boost has no time left to count
}

TEST_F(BoostTest, AnEggReductionShortensTheEggTimersOfThePlayersDatabase) {
    const float step = catalogue().getItemInventory("EggZone1")->timeToRestore.getCurrentUnit();
    // The reduction has to be in force before checkTimeItem, because the egg timer's target is
    // worked out there: 1 - 0.25 leaves 0.75 of the catalogue's time.
    game().ReduceTimeEgg(0.25f, 600);
    database().checkTimeItem("EggZone1");
    const TimeCounterInfo* egg = database().getTime("[Restore]Zone1/EggZone1");
    ASSERT_NE(egg, nullptr);
    EXPECT_DOUBLE_EQ(egg->destinyIfHave, 0.75 * step);
}

TEST_F(BoostTest, AddingABoostMarksTheTimerFileDirty) {
    Mub::GameManager::clearDirty();
    game().DiscountCreature(0.1f, 60);
    EXPECT_TRUE(Mub::SaveRouting::of(engine()).isDirty(Mub::GameManager::kTimeFile));
    // Clearing again makes the second check stand for the second purchase alone, which extends a
    // timer instead of filing one. Both paths must mark the file, or the longer time would not be
    // saved.
    Mub::GameManager::clearDirty();
    game().DiscountCreature(0.1f, 60);
    EXPECT_TRUE(Mub::SaveRouting::of(engine()).isDirty(Mub::GameManager::kTimeFile));
}

}  // namespace
