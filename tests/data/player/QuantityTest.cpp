// Changing an owned amount: the clamps, what the item's behaviour module is told and in which
// order, which inventory event follows and when, and where a level is kept.

#include <gtest/gtest.h>

#include "DatabaseFixture.hpp"

namespace {

using namespace Mub;
using mubtest::Heard;

// Covers what happens when an owned amount or level changes: the stored value, the calls to the
// item's behaviour module, the inventory event, and the dirty mark on the save file. Module calls
// and events go into the one log of the fixture, so a single comparison checks both content and
// order. The event is raised at once when the ping argument is true and at the end of the frame
// when it is false. The last tests cover levels, which some entries keep per zone and others on
// the record.
class Quantity : public mubtest::DatabaseFixture {
  protected:
    // Notes every inventory event into `calls` as "event NEWITEM Crystal", so its place among
    // the module's calls shows.
    class EventNotes : public Heard<GameDatabaseInventoryEvent> {
      public:
        explicit EventNotes(std::vector<std::string>& log) : log_(log) {}
        // Overrides the collecting version, so events are written to the log as text and the
        // inherited list stays empty.
        void OnKpEvent(GameDatabaseInventoryEvent event) override {
            log_.push_back(std::string("event ") +
                           (event.behavior == BehaviorDatabase::NEWITEM ? "NEWITEM "
                                                                        : "CHANGE_QUANTITY_ITEM ") +
                           event.item->itemID);
        }

      private:
        std::vector<std::string>& log_;
    };
};

TEST_F(Quantity, SettingAnAmountClampsAndTellsTheModuleThenTheInventory) {
    // The change column is the difference really applied, not the one asked for: setting -5 on 3
    // gives -3, and adding 25 to an empty slot with a limit of 10 gives 10. The calls column shows
    // that a first unit is reported as added and new, a later change as dirty, and a fall to zero
    // as removed and then dirty. Coin expects an event only, with no module calls.
    const struct {
        const char* name;
        const char* item;
        const char* from;
        bool setNotAdd;
        const char* value;
        const char* quantity;
        const char* change;
        bool empty;
        std::vector<std::string> calls;
    } cases[] = {
        {"negative becomes 0",
         "Crystal",
         "3",
         true,
         "-5",
         "0",
         "-3",
         true,
         {"onRemoved Crystal", "onDirtyChange Crystal", "event CHANGE_QUANTITY_ITEM Crystal"}},
        {"capped at the limit",
         "Gem",
         "0",
         false,
         "25",
         "10",
         "10",
         false,
         {"onAdded Gem", "event NEWITEM Gem"}},
        {"first unit is new",
         "Crystal",
         "0",
         true,
         "1",
         "1",
         "1",
         false,
         {"onAdded Crystal", "event NEWITEM Crystal"}},
        {"a rise is a change",
         "Crystal",
         "1",
         true,
         "5",
         "5",
         "4",
         false,
         {"onDirtyChange Crystal", "event CHANGE_QUANTITY_ITEM Crystal"}},
        {"the same amount says nothing", "Crystal", "5", true, "5", "5", "0", false, {}},
        {"an empty slot set to 0 again is not removed twice",
         "Crystal",
         "0",
         true,
         "0",
         "0",
         "0",
         true,
         {}},
        {"spending part",
         "Crystal",
         "10",
         false,
         "-4",
         "6",
         "-4",
         false,
         {"onDirtyChange Crystal", "event CHANGE_QUANTITY_ITEM Crystal"}},
        {"amounts beyond 64 bits",
         "Coin",
         "99999999999999999999",
         false,
         "1",
         "100000000000000000000",
         "1",
         false,
         {"event CHANGE_QUANTITY_ITEM Coin"}},
    };
    for (const auto& c : cases) {
        // The log belongs to the fixture and would otherwise still hold the calls of the previous
        // case.
        calls.clear();
        // The helper writes the starting amount straight into the record, so preparing a case
        // raises no calls or events.
        BaseItemGameInstanced& record = owned(c.item, c.from);
        // Declared inside the loop so that it stops listening at the end of each case. Two live
        // listeners would note each event twice.
        EventNotes notes(calls);
        if (c.setNotAdd) {
            record.setQuantity(c.value, true);
        } else {
            record.addQuantity(c.value, true);
        }
        EXPECT_EQ(record.quantity, c.quantity) << c.name;
        EXPECT_EQ(record.changeQuantity, c.change) << c.name;
        EXPECT_EQ(record.EmptySlot, c.empty) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST_F(Quantity, AnEmptiedRecordIsNewAgainOnItsNextRise) {
    BaseItemGameInstanced& record = owned("Crystal", "2");
    record.EmptySlot = false;
    EventNotes notes(calls);
    // Reaching zero marks the slot empty again, and that is why the next rise counts as a new item
    // and not as a change.
    record.setQuantity("0", true);
    record.setQuantity("1", true);
    EXPECT_EQ(calls, (std::vector<std::string>{"onRemoved Crystal", "onDirtyChange Crystal",
                                               "event CHANGE_QUANTITY_ITEM Crystal",
                                               "onAdded Crystal", "event NEWITEM Crystal"}));
}

TEST_F(Quantity, WithoutPingTheEventWaitsForTheEndOfTheFrame) {
    BaseItemGameInstanced& record = owned("Coin", "0");
    Heard<GameDatabaseInventoryEvent> heard;
    record.setQuantity("7", false);
    EXPECT_TRUE(heard.events.empty()) << "the code that changed it finishes first";
    // One tick runs a whole frame, and the waiting event goes out at its end.
    engine().tick(1.0 / 60.0);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].item, &record);
    EXPECT_EQ(heard.events[0].behavior, BehaviorDatabase::NEWITEM);
    // A second frame shows that the event was sent once and did not stay in the queue.
    engine().tick(1.0 / 60.0);
    EXPECT_EQ(heard.events.size(), 1u);
}

TEST_F(Quantity, AnEventForARecordThatIsGoneByTheEndOfTheFrameIsDropped) {
    Heard<GameDatabaseInventoryEvent> heard;
    {
        // This record lives only inside the block, so it is destroyed while its event is still
        // waiting. Delivering that event would hand listeners a pointer to a dead object.
        BaseItemGameInstanced transient("Coin", "0");
        transient.onInit();
        transient.setQuantity("3", false);
    }
    engine().tick(1.0 / 60.0);
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(Quantity, OnlyAddingMarksTheInventoryFileDirty) {
    BaseItemGameInstanced& record = owned("Coin", "0");
    // The amount and the event change here, but the file is not marked. Code that sets an amount
    // directly cannot count on this call to get it saved.
    record.setQuantity("5", true);
    EXPECT_FALSE(routing().isDirty(GameDatabaseInstanced::kInventoryFile));
    record.addQuantity("5", true);
    EXPECT_TRUE(routing().isDirty(GameDatabaseInstanced::kInventoryFile));
    EXPECT_EQ(record.quantity, "10");
}

TEST_F(Quantity, TextThatIsNotAWholeNumberChangesNothing) {
    BaseItemGameInstanced& record = owned("Crystal", "4");
    EventNotes notes(calls);
    // Empty text, letters, a fraction and a trailing space are each refused as a whole. They are
    // not trimmed, rounded or read as 0, which would have emptied the slot.
    for (const char* text : {"", "abc", "1.5", "12 "}) {
        record.setQuantity(text, true);
        record.addQuantity(text, true);
    }
    EXPECT_EQ(record.quantity, "4");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Quantity, ALevelKeptPerZoneReadsAndChangesOnlyTheChosenZone) {
    BaseItemGameInstanced& upgrade = owned("UpgradeEgg", "1");
    chooseZone("Zone1");
    EXPECT_EQ(upgrade.CurrentLevel(), 1) << "the entry's default level before any is stored";
    upgrade.CurrentLevel(3);
    EXPECT_EQ(upgrade.CurrentLevel(), 3);
    // The level is stored as a loose setting whose key joins the item and the zone, so each zone
    // has its own value.
    EXPECT_EQ(routing().loadSetting("Level_UpgradeEgg_Zone1", nullptr), 3);
    chooseZone("Zone2");
    // Zone2 has nothing stored yet, so it answers the default and not the 3 set in Zone1.
    EXPECT_EQ(upgrade.CurrentLevel(), 1);
    upgrade.CurrentLevel(2);
    chooseZone("Zone1");
    EXPECT_EQ(upgrade.CurrentLevel(), 3);
    EXPECT_EQ(upgrade.level, 0) << "the record's own level is not used";

    // The third setting in this test that could notify repeats the stored 3, so the log holds only
    // two entries: 3 in Zone1 and 2 in Zone2.
    upgrade.CurrentLevel(3);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"onDirtyChange UpgradeEgg", "onDirtyChange UpgradeEgg"}))
        << "setting the level it already has tells nobody";

    calls.clear();
    // Crystal keeps its level on the record itself, without a zone. The same rule holds there: the
    // repeated 4 is not reported.
    BaseItemGameInstanced& crystal = owned("Crystal", "1");
    crystal.CurrentLevel(4);
    crystal.CurrentLevel(4);
    EXPECT_EQ(crystal.level, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"onDirtyChange Crystal"}));
}

TEST_F(Quantity, EnablingTellsTheModuleOnlyWhenSomethingIsHeld) {
    // Holding nothing means the module is not told, even though the record itself exists.
    owned("Crystal", "0").onEnable();
    EXPECT_TRUE(calls.empty());
    owned("Crystal", "2").onEnable();
    EXPECT_EQ(calls, (std::vector<std::string>{"onEnable Crystal"}));
}

}  // namespace
