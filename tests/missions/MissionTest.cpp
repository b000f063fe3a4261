// Missions as the player plays them: the dialog's layers, starting one from the list, the
// countdown, the advertisement that shortens it, claiming and what the rewards become.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "missions/MissionFixture.hpp"

namespace {

using Mub::MissionRules;

// The readers go through `running()`, the countdown's own item, and not through a row of the list.
// They are valid only once the fixture has built the dialogs.
class MissionTest : public mubtest::MissionFixture {
  protected:
    std::string timeShown() { return running().time->text(); }
    bool claimable() { return running().btnClaim->interactable(); }
    bool watchable() { return running().btnWatchADS->interactable(); }
};

// Needs no running game, as the text depends on the number alone. Fractions are cut off, not
// rounded: 3725.9 is 1 * 3600 + 2 * 60 + 5 and a remainder that is dropped. Negative and NaN input
// both read as zero.
TEST(MissionTimeText, ReadsHoursMinutesAndSecondsInFull) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {3725.0, "1H 2M 5S"},
        {3725.9, "1H 2M 5S"},
        {0.0, "0H 0M 0S"},
        {59.99, "0H 0M 59S"},
        {600.0, "0H 10M 0S"},
        {43200.0, "12H 0M 0S"},
        // A day or more keeps its hours: a day and a half is not half a day.
        {129600.0, "36H 0M 0S"},
        {-5.0, "0H 0M 0S"},
        {std::numeric_limits<double>::quiet_NaN(), "0H 0M 0S"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissionRules::timeText(c.seconds), c.text) << c.seconds;
}

TEST_F(MissionTest, AListRowShowsTheMissionsLengthAndItsRewards) {
    open();
    box().showList();
    frames(2);
    const auto rows = list().getActiveItems();
    ASSERT_EQ(rows.size(), catalogue().missionContainer.size());
    for (Mub::ItemMission* row : rows) {
        const Mub::ItemMissionObject& listed = *row->_info;
        EXPECT_EQ(row->time->text(), MissionRules::timeText(listed.timeMission)) << listed.itemID;
        ASSERT_EQ(row->cacheReward.size(), listed.itemReward.size()) << listed.itemID;
        // Runs over the row's reward slots, not over the rewards, so that unused slots are checked
        // to be hidden. With two rewards, slots 0 and 1 show and any later one does not.
        for (std::size_t j = 0; j < row->reward.size(); ++j)
            EXPECT_EQ(shown(row->reward[j].container), j < listed.itemReward.size());
    }
}

// Opening the dialog chooses the layer from the state of the timers, and just one of the three
// layers may show. The dialog is closed in between so that the second opening makes that choice
// again.
TEST_F(MissionTest, NoMissionOpensOnTheStartLayerAndARunningOneOnItsCountdown) {
    open();
    EXPECT_TRUE(shown(box().layerStart));
    EXPECT_FALSE(shown(box().layerProcessing));
    EXPECT_FALSE(shown(box().layerContainer));
    box().container->closeActive(true);
    frames(1);

    // A mission started earlier (the timer came back from the save): straight to its countdown.
    const Mub::ItemMissionObject& cave = mission("MissionCave");
    Mub::TimeCounterInfo timer(MissionRules::timerID(cave), cave.timeMission);
    // Half a second to spare: the frames of opening the dialog count too.
    timer.counterTime = 3474.5;
    // Elapsed time is the counter's present value minus `firstTimeAdd`, so the stamp is set back
    // by the same 3474.5 as `counterTime`. Of the mission's 7200 s that leaves 3725.5, shown as 1H
    // 2M 5S.
    database().addTime(timer).firstTimeAdd = Mub::TimeCounter::CounterValue() - 3474.5;
    open();
    EXPECT_FALSE(shown(box().layerStart));
    EXPECT_TRUE(shown(box().layerProcessing));
    EXPECT_FALSE(shown(box().layerContainer));
    EXPECT_EQ(running().nameMission->text(), "Glowworm Cave");
    EXPECT_EQ(timeShown(), "1H 2M 5S");
    EXPECT_FALSE(claimable());
    EXPECT_TRUE(watchable());
    EXPECT_TRUE(shown(running().containerTime));
    EXPECT_FALSE(shown(running().notifiDone));
}

TEST_F(MissionTest, StartingFromTheListRunsItsTimerInTheSavedTimers) {
    // Set to true beforehand, so that finding it false later proves that starting a mission clears
    // it.
    Mub::GameManager::saveSetting(MissionRules::kWatchedKey, true);
    open();
    startFromList("MissionRiver");
    const Mub::TimeCounterInfo* timer = timerOf("MissionRiver");
    ASSERT_NE(timer, nullptr);
    EXPECT_DOUBLE_EQ(timer->destinyIfHave, 600.0);
    EXPECT_FALSE(timer->resetOnStart);
    // The timer has to outlive its own end: a finished mission waits for its claim, and the claim
    // is what removes the timer.
    EXPECT_FALSE(timer->autoRemoveIfToDestiny);
    EXPECT_TRUE(holds(savedTimers(), "[Mission]MissionRiver"));
    // A new mission has its own advertisement to watch.
    EXPECT_FALSE(Mub::GameManager::loadSetting<bool>(MissionRules::kWatchedKey, true));
    EXPECT_TRUE(shown(box().layerProcessing));
    EXPECT_FALSE(shown(box().layerContainer));
    EXPECT_EQ(running().nameMission->text(), "Down the River");
    // The frames run since the start have already used a fraction of a second, and the text rounds
    // down, so 600 s never reads as 0H 10M 0S here.
    EXPECT_EQ(timeShown(), "0H 9M 59S");

    // Only one mission at a time.
    EXPECT_FALSE(list().startMission(&mission("MissionCave")));
    // A refused start must also leave no timer behind, not merely return false.
    EXPECT_EQ(timerOf("MissionCave"), nullptr);
}

TEST_F(MissionTest, TheMissionCountsToItsEndAndOffersTheClaim) {
    open();
    startFromList("MissionRiver");
    // `leave` runs one frame itself, so slightly less than 1.5 s remains, which is cut to 1S. The
    // 100 frames below have to cover that rest.
    leave("MissionRiver", 1.5);
    EXPECT_EQ(timeShown(), "0H 0M 1S");
    EXPECT_FALSE(claimable());
    frames(100);
    EXPECT_EQ(timeShown(), "0H 0M 0S");
    EXPECT_TRUE(claimable());
    EXPECT_FALSE(watchable());
    EXPECT_FALSE(shown(running().containerTime));
    EXPECT_TRUE(shown(running().notifiDone));
}

// An advertisement takes off 1800 s. From 5000.5 that leaves 3200.5, or 53M 20S; from 1000 it
// would go below zero, so the mission is simply over. The extra half second absorbs the frames
// that pass before the text is read.
TEST_F(MissionTest, OneAdvertisementTakesHalfAnHourOff) {
    const struct {
        double left;
        bool watched;
        const char* shownAfter;
        bool claimableAfter;
    } cases[] = {
        // 1000 s left: the advertisement ends the mission at once.
        {1000.0, true, "0H 0M 0S", true},
        {5000.5, true, "0H 53M 20S", false},
        // Skipped: nothing taken off, and the advertisement can be watched again.
        {5000.5, false, "1H 23M 20S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        open();
        startFromList("MissionCave");
        leave("MissionCave", c.left);
        // The outcome has to be set before `wathADS()`, since the advertisement ends by itself
        // within the frames that follow.
        ads().setAutoOutcome(c.watched);
        ASSERT_TRUE(watchable());
        running().wathADS();
        frames(4);
        EXPECT_EQ(timeShown(), c.shownAfter);
        EXPECT_EQ(claimable(), c.claimableAfter);
        EXPECT_EQ(Mub::GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false), c.watched);
        // One advertisement per mission: watched, its button stays off until the next one.
        EXPECT_EQ(watchable(), !c.watched);
        // `counterTime` is the time elapsed, so a second reduction would show as a jump of about
        // 1800. Four frames alone add less than one second.
        const double before = timerOf("MissionCave")->counterTime;
        running().wathADS();
        frames(4);
        if (c.watched) {
            EXPECT_LT(timerOf("MissionCave")->counterTime - before, 1.0);
        }

        // Each case needs a fresh start: with the old timer still there, the list would refuse to
        // start the mission again.
        database().removeTime(timerOf("MissionCave"));
        box().container->closeActive(true);
        frames(1);
    }
}

TEST_F(MissionTest, ClaimingPaysWhatWasShownOnceAndDropsTheSavedTimer) {
    open();
    startFromList("MissionCave");
    // Still running: the claim pays nothing.
    running().claimMission();
    ASSERT_NE(timerOf("MissionCave"), nullptr);

    leave("MissionCave", 0.0);
    ASSERT_TRUE(claimable());
    // Copied before the claim, because these are the amounts the player was shown and the payment
    // is compared with them. The checks below rely on their order: coins, crystals, then spin
    // tickets.
    const std::vector<Mub::ItemRewardInfo> shownRewards = running().cacheReward;
    ASSERT_EQ(shownRewards.size(), 3u);
    const Mub::BigAmount coins = record("Coin").QuantityBig();
    const Mub::BigAmount crystals = record("Crystal").QuantityBig();
    const Mub::BigAmount tickets = record("TicketSpin").QuantityBig();

    // The second call stands for a repeated press. Each balance is then compared with exactly one
    // payment, so paying twice would fail.
    running().claimMission();
    running().claimMission();
    frames(2);
    // The timer must be gone both from memory and from the file written by a new save, or the
    // mission could be claimed again after a restart.
    EXPECT_EQ(timerOf("MissionCave"), nullptr);
    EXPECT_FALSE(holds(savedTimers(), "[Mission]MissionCave"));
    EXPECT_EQ(record("Coin").QuantityBig(),
              coins + Mub::BigAmount(shownRewards[0].itemReward.quantity));
    EXPECT_EQ(record("Crystal").QuantityBig(),
              crystals + Mub::BigAmount(shownRewards[1].itemReward.quantity));
    EXPECT_EQ(record("TicketSpin").QuantityBig(),
              tickets + Mub::BigAmount(shownRewards[2].itemReward.quantity));

    Mub::BoxReward* reward = engine().findObjectOfType<Mub::BoxReward>(true);
    ASSERT_TRUE(shown(reward->container));
    EXPECT_EQ(reward->titlelbl->text(), "Mission Reward");
    EXPECT_EQ(reward->getActiveItems().size(), 3u);
    // Back to the list, for the next mission.
    EXPECT_TRUE(shown(box().layerContainer));
    EXPECT_FALSE(shown(box().layerProcessing));
}

TEST_F(MissionTest, ACreatureComesInAnEggAndAFinalKindRaisesALevel) {
    const std::string zone = game().ZoneChoosed();
    const Mub::CreatureItem* evolving = catalogue().getCreature("Mub2");
    const Mub::CreatureItem* final = nullptr;
    for (const Mub::CreatureItem* kind : catalogue().CreatureCollection) {
        // A final kind has nothing to evolve into. Its page must also exist in the chosen zone,
        // because the map looked up for it further down is dereferenced without a check.
        if (kind->creatureChilds.empty() && kind->parentMap != nullptr &&
            database().worldData.getZone(zone)->getMap(kind->parentMap->itemID) != nullptr) {
            final = kind;
            break;
        }
    }
    ASSERT_NE(evolving, nullptr);
    ASSERT_NE(final, nullptr);
    // Builds a reward of a single creature, so each `payReward` call below stands for one creature
    // handed out.
    auto line = [](const Mub::CreatureItem* kind) {
        Mub::ItemRewardInfo info;
        info.itemReward.item = kind;
        info.itemReward.quantity = "1";
        return info;
    };
    Mub::MapInstanceSaved& firstPage =
        *database().worldData.getZone(zone)->getMap(evolving->parentMap->itemID);
    // The fixture places creatures before the test begins, so the egg is checked as one more than
    // the count found here and not as a fixed number.
    const std::size_t before = firstPage.creatures.size();
    MissionRules::payReward(game(), line(evolving));
    ASSERT_EQ(firstPage.creatures.size(), before + 1);
    // The cast gives null for a plain creature, which tells an egg from the creature itself. The
    // egg's `id` names the zone's default package, while `creature` names the kind inside.
    const auto* egg =
        dynamic_cast<const Mub::PackageCreatureInstanceSaved*>(firstPage.creatures.back().get());
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->creature, "Mub2");
    EXPECT_EQ(egg->id, catalogue().getZone(zone)->getPackage("Default")->package->itemID);

    // The last page's kind: on an empty page it comes itself, then every one more is a level.
    Mub::MapInstanceSaved& lastPage =
        *database().worldData.getZone(zone)->getMap(final->parentMap->itemID);
    // Emptied so that the first payment finds no creature of this kind and has to add one.
    lastPage.creatures.clear();
    MissionRules::payReward(game(), line(final));
    ASSERT_EQ(lastPage.creatures.size(), 1u);
    EXPECT_EQ(lastPage.creatures.front()->id, final->itemID);
    MissionRules::payReward(game(), line(final));
    MissionRules::payReward(game(), line(final));
    ASSERT_EQ(lastPage.creatures.size(), 1u);
    // The creature arrives at level 1 and the two further payments raise it to 2 and then 3, while
    // the page still holds one creature.
    EXPECT_EQ(lastPage.creatures.front()->level, 3);
}

}  // namespace
