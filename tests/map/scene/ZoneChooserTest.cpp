// The zone chooser's rows and purchases: a price only while a zone is locked, a mark on the
// zones the player can pay for (following the coins while the chooser is open), and a zone
// bought only once the player has confirmed it in the unlock box.

#include <gtest/gtest.h>

#include <string>

#include "data/catalogue/ZoneObject.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/ui/Label.hpp"
#include "map/BoxUnlockZone.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "map/scene/MainSceneFixture.hpp"
#include "ui/UIElement.hpp"

namespace {

class ZoneChooserTest : public mubtest::MainSceneFixture {
  protected:
    Mub::ChooseZoneLayer& open() {
        build();
        Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
        EXPECT_NE(chooser, nullptr);
        chooser->show();
        settle(30);
        return *chooser;
    }
    Mub::ZoneItem* row(const std::string& zone) {
        for (Mub::ZoneItem* each : Mub::ChooseZoneLayer::Instance()->getActiveItems()) {
            if (each->_info->itemID == zone) return each;
        }
        ADD_FAILURE() << zone << " has no row";
        return nullptr;
    }
    // Taps the middle of the row of `zone`, as a finger does.
    void tap(const std::string& zone) {
        const engine::Vec3 at = row(zone)->gameObject().find("Row")->worldPosition();
        input().press(at.x, at.y);
        frame();
        input().release(at.x, at.y);
        settle(30);
    }
    Mub::BoxUnlockZone& unlockBox() { return *Mub::ChooseZoneLayer::Instance()->confirmUnlock; }
    bool chooserOpen() { return Mub::ChooseZoneLayer::Instance()->gameObject().activeSelf(); }
    void coins(const char* amount) { record("Coin").setQuantity(std::string(amount), true); }
};

TEST_F(ZoneChooserTest, APriceOnlyWhileLockedAndAMarkOnWhatThePlayerCanPay) {
    coins("300000000");  // 300M: Zone2 (1.5M) and Zone3 (230M) within reach, Zone4 (34B) not
    database().getZoneInfo("Zone5")->IsUnLock(true);  // bought earlier
    open();
    struct Case {
        const char* zone;
        const char* price;  // "" when hidden
        bool open;
        bool marked;
    };
    const Case cases[] = {
        {"Zone1", "", true, false},     {"Zone2", "1.5M", false, true},
        {"Zone3", "230M", false, true}, {"Zone4", "34B", false, false},
        {"Zone5", "", true, false},     {"Zone6", "770T", false, false},
    };
    for (const Case& c : cases) {
        Mub::ZoneItem* r = row(c.zone);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->price->gameObject().activeSelf(), *c.price != '\0') << c.zone;
        EXPECT_EQ(r->price->text(), c.price) << c.zone;
        EXPECT_EQ(r->unlockedNote->gameObject().activeSelf(), c.open) << c.zone;
        EXPECT_EQ(r->unlockedNote->text(), "Unlocked") << c.zone;
        EXPECT_EQ(r->affordableMark->activeSelf(), c.marked) << c.zone;
        EXPECT_EQ(r->price->color() == Mub::ZoneItem::kAffordableColor, c.marked) << c.zone;
    }

    // The marks follow the coins while the chooser is open.
    coins("1500000");
    EXPECT_TRUE(row("Zone2")->affordableMark->activeSelf());
    EXPECT_FALSE(row("Zone3")->affordableMark->activeSelf());
    coins("1499999");
    EXPECT_FALSE(row("Zone2")->affordableMark->activeSelf());
}

TEST_F(ZoneChooserTest, AZoneThePlayerCanPayForIsBoughtOnlyOnceConfirmed) {
    coins("2000000");
    open();
    const Mub::ZoneObject& second = *catalogue().getZone("Zone2");

    // The tap asks first: nothing is paid, nothing entered, the chooser stays.
    tap("Zone2");
    ASSERT_TRUE(unlockBox().isOpen());
    EXPECT_EQ(unlockBox().message->text(),
              "Unlock Mossy Hollow for 1.5M coins?\nThe new zone starts from its first egg.");
    EXPECT_EQ(unlockBox().price->text(), "1.5M");
    EXPECT_EQ(owned("Coin"), "2000000");
    EXPECT_EQ(game().ZoneChoosed(), "Zone1");
    EXPECT_TRUE(chooserOpen());

    // Closed with its cross: still nothing.
    unlockBox().container->close();
    settle(30);
    EXPECT_FALSE(unlockBox().isOpen());
    EXPECT_EQ(owned("Coin"), "2000000");
    EXPECT_FALSE(database().getZoneInfo("Zone2")->IsUnLock());

    // Confirmed with its button: paid once, entered, both panels closed.
    tap("Zone2");
    ASSERT_TRUE(unlockBox().isOpen());
    const engine::Vec3 button = unlockBox().gameObject().find("Frame/Unlock")->worldPosition();
    input().press(button.x, button.y);
    frame();
    input().release(button.x, button.y);
    settle(30);
    EXPECT_EQ(owned("Coin"), "500000");
    EXPECT_TRUE(database().getZoneInfo("Zone2")->IsUnLock());
    EXPECT_EQ(game().ZoneChoosed(), second.itemID);
    EXPECT_FALSE(unlockBox().isOpen());
    EXPECT_FALSE(chooserOpen());
    unlockBox().confirm();  // a second press of a closing box buys nothing more
    EXPECT_EQ(owned("Coin"), "500000");
}

TEST_F(ZoneChooserTest, OpenZonesAndZonesTooDearAreNotAsked) {
    coins("1000000");
    database().getZoneInfo("Zone2")->IsUnLock(true);
    open();
    tap("Zone3");  // 230M: the main scene refuses it, nothing to confirm
    EXPECT_FALSE(unlockBox().isOpen());
    EXPECT_FALSE(database().getZoneInfo("Zone3")->IsUnLock());
    EXPECT_EQ(owned("Coin"), "1000000");

    Mub::ChooseZoneLayer::Instance()->show();
    settle(30);
    tap("Zone2");  // open already: entered at once
    EXPECT_FALSE(unlockBox().isOpen());
    EXPECT_EQ(game().ZoneChoosed(), "Zone2");
    EXPECT_EQ(owned("Coin"), "1000000");
}

}  // namespace
