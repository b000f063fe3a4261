// Items and eggs that come back over time: when a restore timer starts, how many steps a
// check credits, when the timer goes, and how the chosen zone and the egg-time boost count.

#include <gtest/gtest.h>

#include "DatabaseFixture.hpp"

namespace {

using namespace Mub;
using mubtest::Heard;

// Each test starts on an initialised database with Zone1 chosen and no file marked dirty. Prepared
// timers use the ids checkTimeItem looks for: "[Restore]" plus the item for common items, with the
// zone and a slash in between for eggs, as in [Restore]Zone1/EggZone1.
class Restore : public mubtest::DatabaseFixture {
  protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        db.InitDatabase();
        chooseZone("Zone1");
        // Comes last because InitDatabase itself marks the creature file, which would hide whether
        // a test's own calls marked anything.
        routing().clearDirty();
    }

    // Files a running restore timer `id` that has counted `counted` seconds.
    TimeCounterInfo& running(const std::string& id, double counted, double destiny = 100.0) {
        // The reference lasts only while some owner holds the timer: checkTimeItem may remove it,
        // so a test that reads it afterwards must share it first.
        TimeCounterInfo& timer = db.addTime(TimeCounterInfo(id, destiny));
        timer.counterTime = counted;
        return timer;
    }
    void eggReduction(float fraction) {
        databaseLinks().percentReduceTimeEgg = [fraction] { return fraction; };
    }
    void place(const std::string& kind, int count) {
        for (int i = 0; i < count; ++i) {
            db.worldData.addCreature(
                std::make_unique<CreatureInstanceSaved>(std::to_string(100 + i), kind), "Zone1");
        }
    }
};

TEST_F(Restore, AnItemBelowItsCapStartsATimerOfOneStep) {
    engine().tick(5.0);
    owned("Energy", "2");
    db.checkTimeItem("Energy");
    TimeCounterInfo* timer = db.getTime("[Restore]Energy");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->destinyIfHave, 100.0);
    EXPECT_EQ(timer->counterTime, 0.0);
    EXPECT_EQ(timer->firstTimeAdd, 5.0) << "counting starts now on the timer clock";
    EXPECT_TRUE(db.timeCollection.contains(timer));
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kTimeFile));
    EXPECT_EQ(db.getItem("Energy")->quantity, "2") << "nothing is credited before a step ends";

    db.checkTimeItem("Energy");
    EXPECT_EQ(db.timeRestore.size(), 1u) << "one timer per item";

    owned("Energy", "5");
    db.timeRestore.clear();
    db.timeCollection.clear();
    db.checkTimeItem("Energy");
    EXPECT_TRUE(db.timeRestore.empty()) << "an item at its cap needs no timer";
}

// With a step of 100 s, 250 s hold two full steps: 2 becomes 4, still below the cap of 5, so the
// timer starts over and the odd 50 s are lost. From 4 the cap leaves room for one, and the timer
// goes. Dust is credited 3 for 3.7 s although its timer is filed with a destiny of 100, so the
// step length comes from the item and not from that filed value.
TEST_F(Restore, CompletedStepsAreCreditedAndTheRemainderDropped) {
    const struct {
        const char* name;
        const char* item;
        const char* quantity;
        double counted;
        const char* after;
        bool timerStays;
    } cases[] = {
        {"cap 3 above: +2 and restarts", "Energy", "2", 250.0, "4", true},
        {"cap 1 above: +1 and removed", "Energy", "4", 250.0, "5", false},
        {"less than a step: nothing", "Energy", "2", 99.0, "2", true},
        {"exactly the cap: removed", "Energy", "3", 200.0, "5", false},
        {"above the cap of an item without a limit: nothing taken", "Stamina", "8", 250.0, "8",
         false},
        {"a step under a second counts as one second", "Dust", "0", 3.7, "3", true},
    };
    engine().tick(7.0);
    for (const auto& c : cases) {
        db.timeRestore.clear();
        db.timeCollection.clear();
        BaseItemGameInstanced& record = owned(c.item, c.quantity);
        TimeCounterInfo& timer = running(std::string("[Restore]") + c.item, c.counted);
        // Shared before the check because the check may drop the database's hold on the timer, and
        // timer.id is still read below.
        const auto held = db.timeCollection.share(&timer);
        Heard<RemoveTimeEvent> removed;

        db.checkTimeItem(c.item);

        EXPECT_EQ(record.quantity, c.after) << c.name;
        EXPECT_EQ(db.getTime(timer.id) != nullptr, c.timerStays) << c.name;
        EXPECT_EQ(removed.events.size(), c.timerStays ? 0u : 1u) << c.name;
        // A restart is expected only after a credit; the 99 s case stays without one, so its count
        // is not checked here.
        if (c.timerStays && std::string(c.after) != c.quantity) {
            EXPECT_EQ(held->firstTimeAdd, 7.0) << c.name << ": restarts now";
            EXPECT_EQ(held->counterTime, 0.0) << c.name << ": the remainder is dropped";
        }
    }
}

TEST_F(Restore, ASecondLookInTheSameFrameCreditsNothingMore) {
    BaseItemGameInstanced& record = owned("Energy", "1");
    running("[Restore]Energy", 250.0);
    // Credits two steps and restarts the timer from zero. The clock has not moved since, so the
    // next call finds no full step; had the 250 s been kept, it would add two more and reach 5.
    db.checkTimeItem("Energy");
    db.checkTimeForAll();
    EXPECT_EQ(record.quantity, "3");
}

TEST_F(Restore, EggsComeBackFasterUnderTheEggTimeBoost) {
    const struct {
        float reduction;
        double destiny;
        double counted;
        int eggs;
    } cases[] = {
        {0.0f, 100.0, 160.0, 1},
        {0.25f, 75.0, 160.0, 2},
        {0.6f, 0.4f * 100.0, 78.0, 2},     // 1 - 0.6 is 39.99.. %: the step is 39 s
        {0.999f, 0.001f * 100.0, 3.2, 3},  // the step would be 0 s: one second instead
    };
    for (const auto& c : cases) {
        // The eggs add up to five over the cases but a page holds four, so each case needs an
        // empty world.
        db = GameDatabaseInstanced{};
        db.InitDatabase();
        eggReduction(c.reduction);
        // The first check merely starts the timer; the second, after the counted seconds are set
        // by hand, does the crediting. For a reduction of 0.25 the step is 75 s and 160 s give two
        // eggs. For 0.6, 78 s give two at 39 s, where a step rounded to 40 s would give one.
        db.checkTimeItem("EggZone1");
        TimeCounterInfo* timer = db.getTime("[Restore]Zone1/EggZone1");
        ASSERT_NE(timer, nullptr) << c.reduction;
        EXPECT_DOUBLE_EQ(timer->destinyIfHave, static_cast<double>(1.0f - c.reduction) * 100.0)
            << c.reduction;
        EXPECT_NEAR(timer->destinyIfHave, c.destiny, 1e-4) << c.reduction;

        timer->counterTime = c.counted;
        db.checkTimeItem("EggZone1");
        EXPECT_EQ(db.getQuantityCreatureExist("EggZone1", "Zone1"), c.eggs) << c.reduction;
    }
}

TEST_F(Restore, EggsAreLaidUntilTheirPageIsFull) {
    place("Mub2", 2);
    running("[Restore]Zone1/EggZone1", 1000.0);
    Heard<AddCreatureEvent> added;
    db.checkTimeItem("EggZone1");
    EXPECT_EQ(added.events.size(), 2u) << "two slots of four were free";
    EXPECT_EQ(db.getTime("[Restore]Zone1/EggZone1"), nullptr);

    // With the page full the timer is not needed and goes.
    running("[Restore]Zone1/EggZone1", 10.0);
    db.checkTimeItem("EggZone1");
    EXPECT_EQ(db.getTime("[Restore]Zone1/EggZone1"), nullptr);
    EXPECT_EQ(db.getQuantityCreatureExist("EggZone1", "Zone1"), 2);
}

TEST_F(Restore, AnotherZonesItemIsPausedInsteadOfCounted) {
    BaseItemGameInstanced& key = owned("KeyZone2", "0");
    // Held here because the last check removes the timer from the database while its pause flag is
    // still to be read.
    const auto held = db.timeCollection.share(&running("[Restore]KeyZone2", 500.0));
    const TimeCounterInfo& timer = *held;
    db.checkTimeItem("KeyZone2");
    EXPECT_TRUE(timer.pause);
    EXPECT_EQ(timer.counterTime, 500.0);
    EXPECT_EQ(key.quantity, "0");

    // Back in its own zone it resumes, is credited up to the cap and goes.
    chooseZone("Zone2");
    db.checkTimeItem("KeyZone2");
    EXPECT_FALSE(timer.pause);
    EXPECT_EQ(key.quantity, "3");
    EXPECT_EQ(db.getTime("[Restore]KeyZone2"), nullptr);
}

TEST_F(Restore, CheckingEverythingLooksOnlyAtTheChosenZonesItems) {
    db.checkTimeForAll();
    std::vector<std::string> started;
    for (const auto& timer : db.timeRestore)
        started.push_back(timer->id);
    // The comparison is ordered, so it also fixes the sequence in which items are visited.
    // KeyZone2 is absent as it belongs to the other zone.
    EXPECT_EQ(started,
              (std::vector<std::string>{"[Restore]Energy", "[Restore]Stamina", "[Restore]Dust",
                                        "[Restore]KeyZone1", "[Restore]Zone1/EggZone1"}));
}

TEST_F(Restore, TimersAreFiledOnceAndRemovedWithAnEventThatStillSeesThem) {
    auto timer = std::make_shared<TimeCounterInfo>("[Mission]1", 60.0);
    EXPECT_EQ(db.addTime(timer), timer.get());
    EXPECT_EQ(db.addTime(timer), timer.get());
    EXPECT_EQ(db.timeRestore.size(), 1u);
    EXPECT_EQ(db.timeCollection.size(), 1u);
    EXPECT_EQ(db.addTime(std::shared_ptr<TimeCounterInfo>{}), nullptr);

    // Reads the id inside the handler, because the event carries a pointer and the timer may be
    // gone once removeTime returns. This forces removal to announce the timer before letting go of
    // it.
    struct SeesId : Heard<RemoveTimeEvent> {
        void OnKpEvent(RemoveTimeEvent event) override { ids.push_back(event.timeInfo->id); }
        std::vector<std::string> ids;
    } heard;
    TimeCounterInfo* raw = timer.get();
    timer.reset();  // the database is the only owner now
    routing().clearDirty();
    db.removeTime(raw);
    EXPECT_EQ(heard.ids, std::vector<std::string>{"[Mission]1"});
    EXPECT_TRUE(db.timeRestore.empty());
    EXPECT_TRUE(db.timeCollection.empty());
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kTimeFile));

    TimeCounterInfo stranger("[Mission]2");
    db.removeTime(&stranger);
    EXPECT_EQ(heard.ids.size(), 1u) << "a timer that was never filed raises nothing";
}

}  // namespace
