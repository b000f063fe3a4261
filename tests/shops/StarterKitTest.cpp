// The starter kit: a day-long offer per zone, counted down in its dialog and on the HUD's
// icon, bought through the store (which opens the kit and ends the offer) or left to run out
// (which closes the dialog).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "rewards/ItemRewardUI.hpp"
#include "rewards/RewardFixture.hpp"
#include "shops/BoxPackageInApp.hpp"
#include "shops/PackageDialogs.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::BoxPackageInApp;

// Plays the starter kit offer from its first showing to its end, by purchase or by running out.
// Tests show the dialog with openOffer, shift its clock with leaveOnly, then read the dialog, the
// HUD icon, the zone's timer and the reward dialog. The timer kept in the database is the state
// they share: it is looked up by zone, and a null result is how a test sees that the offer has
// ended. The wording of the countdown is checked apart, in a parametrised suite that needs no
// engine.
constexpr double kDay = 86400.0;

class StarterKitTest : public mubtest::RewardFixture {
  protected:
    StarterKitTest() {
        // The timer service counts the offer; the refused net time frees "Main" a frame on.
        engine().activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
        store().setProducts(
            {{"starterkit", engine::ProductKind::NonConsumable, "Starter kit", "$2.99"}});
        // The progression dialogs are needed too, because the last test reaches the kit through
        // the unlock dialog.
        Mub::buildProgressionDialogs(ui());
        Mub::buildPackageDialogs(ui());
        frames(3);
    }

    // Relies on the constructor having built the dialog, since the result is dereferenced
    // directly.
    BoxPackageInApp& kit() { return *engine().findObjectOfType<BoxPackageInApp>(true); }
    const Mub::ShopItemInfo& offer() { return catalogue().startedKit; }
    // One key serves both the database's timer and the name of the HUD icon, so timer and hudIcon
    // must build it the same way.
    static std::string timerIn(const std::string& zone) {
        return BoxPackageInApp::timerID("StarterKit", zone);
    }
    Mub::TimeCounterInfo* timer(const std::string& zone = "Zone1") {
        return database().getTime(timerIn(zone));
    }
    std::string countdown() {
        return kit().boxTime->getComponentInChildren<engine::Label>(true)->text();
    }
    // Lets the offer's clock run on to `left` seconds before its end, then plays a frame.
    void leaveOnly(double left, const std::string& zone = "Zone1") {
        Mub::TimeCounterInfo* running = timer(zone);
        ASSERT_NE(running, nullptr);
        // counterTime is the time already run, so the start is moved back by whatever is lacking.
        // With 36000 seconds to leave, 50400 must have run; if 0.1 has, the start moves back by
        // 50399.9.
        running->firstTimeAdd -= (kDay - left) - running->counterTime;
        frame();
    }
    engine::SceneObject* hudIcon(const std::string& zone = "Zone1") {
        for (engine::SceneObject* child : hud().attachMentPackageMultiplyBonus->children()) {
            // An icon already being destroyed may still be among the children, so it counts as
            // gone.
            if (child->name() == timerIn(zone) && !child->isBeingDestroyed()) return child;
        }
        return nullptr;
    }
    void openOffer() {
        kit().showData(offer());
        frames(5);
    }
};

struct CountdownCase {
    const char* name;
    double left;
    const char* reads;
};

// No game fixture is needed, as countdownText is static and works from the number alone.
class StarterKitCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(StarterKitCountdownTest, ReadsHoursMinutesAndSeconds) {
    EXPECT_EQ(BoxPackageInApp::countdownText(GetParam().left), GetParam().reads);
}

// 3725 is 3600 + 2 * 60 + 5. Hours are not carried into days, so 86400 reads 24H; 86399.5 drops
// its half second, and a negative time reads as zero.
INSTANTIATE_TEST_SUITE_P(
    StarterKit, StarterKitCountdownTest,
    ::testing::Values(CountdownCase{"anHourTwoMinutesFive", 3725.0, "1H 2M 5S"},
                      CountdownCase{"aFractionTruncates", 3725.9, "1H 2M 5S"},
                      CountdownCase{"aWholeDay", kDay, "24H 0M 0S"},
                      CountdownCase{"justUnderADay", kDay - 0.5, "23H 59M 59S"},
                      CountdownCase{"over", 0.0, "0H 0M 0S"},
                      CountdownCase{"pastItsEnd", -12.0, "0H 0M 0S"}),
    mubtest::CaseName());

TEST_F(StarterKitTest, TheFirstShowingInAZoneStartsItsDayAndTheHudIcon) {
    // The zone must be chosen before the dialog opens, because the timer is started under the zone
    // of that moment.
    game().ZoneChoosed("Zone2");
    openOffer();
    const Mub::TimeCounterInfo* running = timer("Zone2");
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->destinyIfHave, kDay);
    EXPECT_TRUE(running->autoRemoveIfToDestiny);
    EXPECT_EQ(kit().listentTime, "[Package]StarterKit/Zone2");
    EXPECT_EQ(timer("Zone1"), nullptr);
    EXPECT_TRUE(open(kit().container));
    // It counts down at once.
    EXPECT_EQ(countdown(), "23H 59M 59S");
    // The extra half second is a margin: the frame played by leaveOnly uses some of it and the
    // text still truncates to 5S.
    leaveOnly(3725.5, "Zone2");
    EXPECT_EQ(countdown(), "1H 2M 5S");
    ASSERT_NE(hudIcon("Zone2"), nullptr);
    EXPECT_EQ(kit().price->text(), "$2.99");
    EXPECT_EQ(kit().namePackage->text(), "Starter Kit");

    // Shown again, it follows the same day rather than starting another.
    kit().container->close();
    frames(30);
    openOffer();
    // Comparing pointers shows that the second showing kept the same timer object.
    EXPECT_EQ(database().getTime(timerIn("Zone2")), running);
    // Only hours and minutes are compared, since the frames played in between may have changed the
    // seconds.
    EXPECT_EQ(countdown().substr(0, 5), "1H 2M");
}

TEST_F(StarterKitTest, TheDialogListsWhatIsInsideTheKit) {
    openOffer();
    std::vector<std::string> lines;
    for (auto* cell : kit().contents->getComponentsInChildren<Mub::ItemRewardUI>()) {
        lines.push_back(cell->_info.itemReward.item->itemID + " " + cell->quantity->text());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Crystal 300", "TicketSpin 10"}));
}

TEST_F(StarterKitTest, BuyingWithTenHoursLeftOpensTheKitAndEndsTheOffer) {
    openOffer();
    leaveOnly(10 * 3600.0);
    // Seen here first, so that the null at the end proves the icon was removed and not merely
    // absent all along.
    ASSERT_NE(hudIcon(), nullptr);
    const std::string crystals = owned("Crystal");
    const std::string tickets = owned("TicketSpin");
    // The store's answer is set before buying. It arrives some frames later, which is why the
    // loading sign can be seen directly after buy.
    store().setAutoOutcome(true);
    kit().buy();
    EXPECT_TRUE(kit().loading->activeSelf());
    frames(3);

    EXPECT_EQ(owned("Crystal"), std::to_string(std::stoll(crystals) + 300));
    EXPECT_EQ(owned("TicketSpin"), std::to_string(std::stoll(tickets) + 10));
    // The kit itself is not left in the inventory: its contents were paid out, 300 crystals and 10
    // tickets on top of what was held.
    EXPECT_EQ(owned("StarterKit"), "0");
    EXPECT_TRUE(open(reward().container));
    EXPECT_EQ(reward().titlelbl->text(), "Starter Kit");
    ASSERT_EQ(reward().datas.size(), 2u);
    EXPECT_EQ(reward().datas[0].itemReward.item->itemID, "Crystal");
    EXPECT_EQ(reward().datas[1].itemReward.item->itemID, "TicketSpin");
    EXPECT_EQ(timer(), nullptr);
    // The timer is gone by now, while the dialog and the icon are given more frames to go away.
    frames(30);
    EXPECT_FALSE(open(kit().container));
    EXPECT_EQ(hudIcon(), nullptr);
}

TEST_F(StarterKitTest, ACancelledPurchaseChangesNothing) {
    openOffer();
    const std::string crystals = owned("Crystal");
    store().setAutoOutcome(false);
    kit().buy();
    frames(3);
    EXPECT_EQ(owned("Crystal"), crystals);
    EXPECT_FALSE(kit().loading->activeSelf());
    // Both the loading sign and the buying state must be cleared, or the dialog would still look
    // busy after the cancel.
    EXPECT_FALSE(kit().buying());
    EXPECT_TRUE(open(kit().container));
    EXPECT_FALSE(open(reward().container));
    EXPECT_NE(timer(), nullptr);
    EXPECT_NE(hudIcon(), nullptr);
}

TEST_F(StarterKitTest, RunningOutWhileOpenClosesTheDialogAndAShowingAfterStartsAnotherDay) {
    openOffer();
    leaveOnly(0.5);
    frames(60);
    EXPECT_EQ(timer(), nullptr);
    EXPECT_FALSE(open(kit().container));
    EXPECT_EQ(hudIcon(), nullptr);

    openOffer();
    ASSERT_NE(timer(), nullptr);
    // A count under one second means a fresh timer, as the old one had run for nearly 86400.
    EXPECT_LT(timer()->counterTime, 1.0);
    EXPECT_NE(hudIcon(), nullptr);
}

TEST_F(StarterKitTest, TheHudIconAndTheFirstSixthKindOpenIt) {
    openOffer();
    kit().container->close();
    frames(30);
    engine::SceneObject* icon = hudIcon();
    ASSERT_NE(icon, nullptr);
    icon->getComponent<engine::Button>()->onClick();
    frames(2);
    EXPECT_TRUE(open(kit().container));
    // Closed again so that the last check cannot pass on the dialog the icon opened.
    kit().container->close();
    frames(30);

    auto* unlock = engine().findObjectOfType<Mub::BoxUnlockNewCreature>(true);
    ASSERT_NE(unlock, nullptr);
    unlock->show("Mub6");
    frames(30);
    // The kit is expected once the unlock dialog closes, not while it is still up.
    unlock->container->close();
    frames(2);
    EXPECT_TRUE(open(kit().container));
}

}  // namespace
