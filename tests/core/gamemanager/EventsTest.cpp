// The game manager's reactions to the bus: finished timers, restore timers that came due,
// creatures leaving a page, items being spent.

#include <gtest/gtest.h>

#include <string>

#include "GameManagerFixture.hpp"
#include "core/KpEventManager.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using KepaEngine::Tools::KpEventManager;
using Mub::AddCreatureEvent;
using Mub::GameManager;
using Mub::TimeCounterInfo;
using Mub::TimeEvent;

// Must be spelled as the database files it: under a wrong ID the test's first check, that no timer
// exists, would pass for nothing.
constexpr const char* kEggTimer = "[Restore]Zone1/EggZone1";

class EventsTest : public mubtest::GameManagerFixture {
  protected:
    // Start-up may leave files marked as changed, so the marks are cleared here and a later dirty
    // check sees only what the test's own event did.
    EventsTest() {
        startGame();
        GameManager::clearDirty();
    }

    // Hands back the entry that addTime returns, not the local, which ends with this call. A
    // TimeEvent carries a pointer, so it has to point at the filed timer.
    TimeCounterInfo& fileTimer(const std::string& id, double destiny, double counted,
                               bool autoRemove) {
        TimeCounterInfo timer(id, destiny);
        timer.counterTime = counted;
        timer.autoRemoveIfToDestiny = autoRemove;
        return game().Database().addTime(timer);
    }
};

struct RemovalCase {
    // Becomes part of the test's name, so it has to be unique and free of spaces and punctuation.
    const char* name;
    bool autoRemove;
    // Negative stands for a timer without a target.
    double destiny;
    double counted;
    bool removed;
};

class TimerRemovalTest : public EventsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TimerRemovalTest, FinishedTimersGoWhenTheyAskToBeRemoved) {
    const RemovalCase& c = GetParam();
    TimeCounterInfo& timer = fileTimer("[Block]RewardADS", c.destiny, c.counted, c.autoRemove);
    KpEventManager::TriggerEvent(TimeEvent{&timer});
    // Looked up again by ID, because `timer` may refer to an entry the event has just removed.
    EXPECT_EQ(game().Database().getTime("[Block]RewardADS") == nullptr, c.removed);
}

// A target counts as reached at or past it: 10 of 10 goes, 5 of 10 stays. With a target of -1 and
// 100 counted, comparing the two numbers alone would remove the timer, so a missing target has to
// be told apart first.
INSTANTIATE_TEST_SUITE_P(Timers, TimerRemovalTest,
                         ::testing::Values(RemovalCase{"ReachedTarget", true, 10, 10, true},
                                           RemovalCase{"PastTarget", true, 10, 25, true},
                                           RemovalCase{"Running", true, 10, 5, false},
                                           // A boost without end must outlive its first frame.
                                           RemovalCase{"WithoutTarget", true, -1, 100, false},
                                           RemovalCase{"KeptByItsOwner", false, 10, 25, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EventsTest, DueRestoreTimerCreditsItsItem) {
    Mub::BaseItemGameInstanced* bank = game().Database().getItem("CoinBankZone1");
    ASSERT_NE(bank, nullptr);
    // From zero, a credit of whatever size shows as a quantity other than "0".
    bank->setQuantity("0", true);
    game().Database().checkTimeItem("CoinBankZone1");  // starts its restore timer
    TimeCounterInfo* timer = game().Database().getTime("[Restore]CoinBankZone1");
    ASSERT_NE(timer, nullptr);

    timer->counterTime = timer->destinyIfHave * 0.5;
    KpEventManager::TriggerEvent(TimeEvent{timer});
    EXPECT_EQ(bank->quantity, "0");

    // Three full periods have passed. The check asks only that something was credited, not how
    // much.
    timer->counterTime = timer->destinyIfHave * 3;
    KpEventManager::TriggerEvent(TimeEvent{timer});
    EXPECT_NE(bank->quantity, "0");
}

TEST_F(EventsTest, CreatureEventsMarkTheWorldAndARemovalLetsTheEggTimerGoOn) {
    KpEventManager::TriggerEvent(AddCreatureEvent{nullptr, "Zone1", false, +1, {}});
    EXPECT_TRUE(routing().isDirty(GameManager::kWorldFile));
    EXPECT_EQ(game().Database().getTime(kEggTimer), nullptr);

    // Without this the next dirty check would pass on the mark left by the first event.
    GameManager::clearDirty();
    KpEventManager::TriggerEvent(AddCreatureEvent{nullptr, "Zone1", true, -1, {}});
    EXPECT_TRUE(routing().isDirty(GameManager::kWorldFile));
    EXPECT_NE(game().Database().getTime(kEggTimer), nullptr);
}

TEST_F(EventsTest, SpendingARestorableItemStartsItsRestoreTimer) {
    Mub::BaseItemGameInstanced* bank = game().Database().getItem("CoinBankZone1");
    ASSERT_NE(bank, nullptr);
    // The event carries the item, and the sign of its changeQuantity tells a gain from a spend.
    // The test sets it by hand and leaves the quantity itself alone: "5" starts no timer, "-5"
    // does.
    bank->changeQuantity = "5";
    KpEventManager::TriggerEvent(
        Mub::GameDatabaseInventoryEvent(Mub::BehaviorDatabase::CHANGE_QUANTITY_ITEM, bank));
    EXPECT_EQ(game().Database().getTime("[Restore]CoinBankZone1"), nullptr);

    bank->changeQuantity = "-5";
    KpEventManager::TriggerEvent(
        Mub::GameDatabaseInventoryEvent(Mub::BehaviorDatabase::CHANGE_QUANTITY_ITEM, bank));
    EXPECT_NE(game().Database().getTime("[Restore]CoinBankZone1"), nullptr);
}

TEST_F(EventsTest, ListensOnlyWhileEnabled) {
    game().setEnabled(false);
    // Cleared after switching off, not before, since switching off saves and the check below must
    // see only the event's effect.
    GameManager::clearDirty();
    KpEventManager::TriggerEvent(AddCreatureEvent{nullptr, "Zone1", false, +1, {}});
    EXPECT_FALSE(GameManager::isDirty());

    game().setEnabled(true);
    KpEventManager::TriggerEvent(AddCreatureEvent{nullptr, "Zone1", false, +1, {}});
    EXPECT_TRUE(GameManager::isDirty());
}

}  // namespace
