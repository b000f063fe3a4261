// What an inventory slot writes: the short quantity, the cap of capped items, the restore
// fill and time, "FULL" when nothing restores; and the HUD's counters kept current.

#include <gtest/gtest.h>

#include <string>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HomeForItem.hpp"
#include "progression/InventorySlot.hpp"
#include "progression/hud/HudFixture.hpp"
#include "ui/WidgetKit.hpp"

namespace {

using Mub::InventorySlot;

// Checks the text, fill and time an inventory slot shows, first on a slot built by hand and then
// through the counters of the running HUD. The slot tests take a slot from listSlot, hand it a
// record from recordOf, and read its labels and sprites back. The timer test also files and counts
// restore timers, which reach the slot without a direct call on it. The HUD tests change the
// player's own records instead and look at the counters under TopBar.
class InventorySlotTest : public mubtest::HudFixture {
  protected:
    // A list slot (a list hands it its record) with every widget.
    InventorySlot& listSlot() {
        engine::SceneObject* o = ui().createChild("Slot");
        // The object stays inactive until the widget pointers are set, so what the slot does on
        // activation finds them in place.
        o->setActive(false);
        auto* slot = o->addComponent<InventorySlot>();
        slot->quantityLbl = &Mub::kit::addLabel(*o, "Quantity", "", {}, {200, 60}, 40, 1);
        slot->timerLabel = &Mub::kit::addLabel(*o, "Timer", "", {}, {200, 60}, 40, 1);
        slot->process = &Mub::kit::addSprite(*o, "Process", "UI/ProgressFill", {}, {200, 40}, 1);
        // This sprite shares the child name "Quantity" with the label above, so tests reach both
        // through the slot's pointers and not by name.
        slot->processQuantity =
            &Mub::kit::addSprite(*o, "Quantity", "UI/ProgressFill", {}, {200, 40}, 1);
        o->setActive(true);
        frame();
        return *slot;
    }
    Mub::BaseItemGameInstanced recordOf(const std::string& itemID, const std::string& quantity) {
        Mub::BaseItemGameInstanced record(itemID, quantity);
        record.onInit();
        return record;
    }
    engine::Label& counterLabel(const std::string& item) {
        engine::SceneObject* counter = hud().inGameHud->find("TopBar/" + item);
        EXPECT_NE(counter, nullptr) << item;
        return *counter->find("Quantity")->getComponent<engine::Label>();
    }
};

TEST_F(InventorySlotTest, QuantityTextIsShortAndCappedItemsShowTheirCap) {
    struct Case {
        const char* item;
        const char* quantity;
        const char* text;
    };
    // An uncapped amount is scaled by thousands, so 1500 gives 1.5K. A capped item keeps both
    // numbers even when full, as in 16/16.
    const Case cases[] = {
        {"Coin", "0", "0"},          {"Coin", "999", "999"},
        {"Coin", "1500", "1.5K"},    {"Crystal", "2500000", "2.5M"},
        {"EggZone1", "12", "12/16"}, {"EggZone1", "16", "16/16"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InventorySlot::quantityText(recordOf(c.item, c.quantity)), c.text)
            << c.item << " " << c.quantity;
    }
}

TEST_F(InventorySlotTest, ACappedItemFillsToItsShareOfTheCap) {
    InventorySlot& slot = listSlot();
    slot.setInfo(recordOf("EggZone1", "4"));
    EXPECT_EQ(slot.quantityLbl->text(), "4/16");
    EXPECT_FLOAT_EQ(slot.processQuantity->fillAmount(), 0.25f);
}

TEST_F(InventorySlotTest, TimesAreWrittenInTheSlotsFormat) {
    struct Case {
        double seconds;
        const char* format;
        const char* text;
    };
    // Fractions are cut, not rounded: 65.9 s is 01:05. Each field holds only its own part, so 3725
    // s without an hour field reads 2m 5s, and 90000 s (25 hours) reads 01:00. Negative time
    // counts as zero.
    const Case cases[] = {
        {0, "mm\\:ss", "00:00"},
        {65.9, "mm\\:ss", "01:05"},
        {3725, "hh\\:mm\\:ss", "01:02:05"},
        {3725, "m\\m s\\s", "2m 5s"},
        {90000, "hh\\:mm", "01:00"},
        {-5, "mm\\:ss", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InventorySlot::formatTime(c.seconds, c.format), c.text)
            << c.seconds << " in " << c.format;
    }
}

TEST_F(InventorySlotTest, TheRestoreTimerDrivesFillAndTimeUntilItIsRemoved) {
    InventorySlot& slot = listSlot();
    // With no record and no timer yet, the slot already reads as full.
    EXPECT_EQ(slot.timerLabel->text(), "FULL");
    slot.setInfo(recordOf("EggZone1", "3"));
    // Eggs restore per zone.
    EXPECT_EQ(slot.restoreID(), "[Restore]Zone1/EggZone1");

    Mub::TimeCounterInfo& timer = file("[Restore]Zone1/EggZone1", 8);
    // The count sets the elapsed time and does not add to it: 2 of 8 s fills 0.25, and repeating
    // it below still leaves 6 s.
    count(timer, 2);
    EXPECT_FLOAT_EQ(slot.process->fillAmount(), 0.25f);
    EXPECT_EQ(slot.timerLabel->text(), "00:02");
    slot.reserveTime = true;
    count(timer, 2);
    EXPECT_EQ(slot.timerLabel->text(), "00:07");  // 6 left, plus one

    // Another item's timer and a timer without a target change nothing.
    count(file("[Restore]Zone2/EggZone2", 8), 7);
    // This ID starts with the slot's whole restore ID, so matching by prefix would wrongly accept
    // it.
    Mub::TimeCounterInfo& endless = file("[Restore]Zone1/EggZone1x", -1);
    count(endless, 1);
    EXPECT_EQ(slot.timerLabel->text(), "00:07");

    // The timer goes at 2 of 8 s, so removal alone, not reaching the target, must bring back the
    // full state.
    database().removeTime(&timer);
    EXPECT_FLOAT_EQ(slot.process->fillAmount(), 1.0f);
    EXPECT_EQ(slot.timerLabel->text(), "FULL");
}

TEST_F(InventorySlotTest, HudCountersShowTheOwnedAmountsAndFollowEveryChange) {
    record("Coin").setQuantity(std::string("1500"), true);
    frame();
    EXPECT_EQ(counterLabel("Coin").text(), "1.5K");
    // No frame runs between this change and the check, so the counter has to follow within the
    // call.
    record("Crystal").addQuantity(std::string("7"), true);
    EXPECT_EQ(counterLabel("Crystal").text(), owned("Crystal"));
    record("Coin").addQuantity(std::string("1000000"), true);
    // 1500 + 1000000 is 1001500; the short form drops the small rest and the empty decimals.
    EXPECT_EQ(counterLabel("Coin").text(), "1M");
    // A counter reacts to its own item only.
    EXPECT_EQ(counterLabel("TicketSpin").text(), owned("TicketSpin"));
}

TEST_F(InventorySlotTest, ClaimedItemsFindTheirHomeOnTheHud) {
    engine::SceneObject* crystal = Mub::HomeForItem::findHome(engine(), "Crystal");
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->name(), "Crystal");
    // A home need not carry the item's name: this boost goes to the object named Income.
    engine::SceneObject* boost = Mub::HomeForItem::findHome(engine(), "BoostIncome1h");
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->name(), "Income");
    EXPECT_EQ(Mub::HomeForItem::findHome(engine(), "NoSuchItem"), nullptr);
}

}  // namespace
