// The item modules on a running game with its HUD: the VIP membership, the merge counter that
// pays crystals, and the upgrades of egg level, bank cap and egg time.

#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/UnitDefineLevel.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/hud/HudFixture.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/RewardDialogs.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounterInfo.hpp"

namespace {

using Mub::GameManager;

constexpr double kDay = 86400.0;
constexpr double kHour = 3600.0;

class ItemModulesTest : public mubtest::HudFixture {
  protected:
    // A setting that was never saved reads as 0, the same as one that was taken back to 0.
    float setting(const char* key) { return GameManager::loadSetting<float>(key, 0.0f); }
    int crystals() { return static_cast<int>(record("Crystal").QuantityLong()); }
};

// --- VIP ---

TEST_F(ItemModulesTest, TheVipPeriodPaysOnceAfterADayAndAnHourAndCountsOnFromTheHour) {
    // Gaining the VIP starts two timers: its own day-long period, and a doubled income whose -1
    // stands where a bought one has its length in seconds.
    record("Vip").addQuantity("1", true);
    Mub::TimeCounterInfo* period = database().getTime("vip");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->destinyIfHave, kDay);
    const Mub::TimeCounterInfo* income = database().getTime("[SuperInCome]2");
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->destinyIfHave, -1.0);

    // The dialogs have to exist before the period runs out, because the payment is shown in one of
    // them.
    Mub::buildRewardDialogs(ui());
    frame();
    // Taken after the VIP was added, so the difference below is the period's payment alone.
    const int before = crystals();
    const double started = period->firstTimeAdd;
    // 86400 + 3600 = 90000 seconds hold one whole day, so ten crystals are paid once and an hour
    // is left over.
    count(*period, kDay + kHour);
    EXPECT_EQ(crystals(), before + 10);
    // The player is told: one line of ten crystals.
    Mub::BoxReward* shown = engine().findObjectOfType<Mub::BoxReward>(true);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->titlelbl.get(), nullptr);
    EXPECT_EQ(shown->titlelbl->text(), "Reward");
    ASSERT_EQ(shown->datas.size(), 1u);
    EXPECT_EQ(shown->datas[0].itemReward.item->itemID, "Crystal");
    EXPECT_EQ(shown->datas[0].itemReward.quantity, "10");
    // The start moves on by exactly one day and not to the present moment, otherwise the hour
    // already passed would be lost to the next period.
    EXPECT_DOUBLE_EQ(period->firstTimeAdd, started + kDay);
    // The timer service counts it from there: an hour in, nothing more is due.
    count(*period, kHour);
    // The figures are time since the period's start and do not add up: 86399 is one second short
    // of a day, so nothing is paid.
    count(*period, kDay - 1);
    EXPECT_EQ(crystals(), before + 10);
}

TEST_F(ItemModulesTest, AVipAddedTwiceRaisesTheCrystalBonusOnceAndRemovingItTakesThatBack) {
    // A bonus from elsewhere is there first, so removing the VIP has to subtract its own 0.2 and
    // cannot simply reset the total to 0.
    GameManager::saveSetting("BonusCrystal", 0.1f);
    record("Vip").addQuantity("1", true);
    record("Vip").addQuantity("1", true);
    EXPECT_FLOAT_EQ(setting("BonusCrystal"), 0.3f);
    // The VIP's share is stored apart from the total. That is how a second VIP can be told from
    // the first, 0.1 + 0.2 staying 0.3, and how much to take back is known.
    EXPECT_FLOAT_EQ(setting("BonusCrystalVip"), 0.2f);
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 1);

    // Quantity 0 undoes all that gaining the VIP did: the bonus, the one count of blocked
    // advertisements and both timers.
    record("Vip").setQuantity("0", true);
    EXPECT_FLOAT_EQ(setting("BonusCrystal"), 0.1f);
    EXPECT_FLOAT_EQ(setting("BonusCrystalVip"), 0.0f);
    EXPECT_EQ(GameManager::loadSetting<int>("BlockADS", 0), 0);
    EXPECT_EQ(database().getTime("vip"), nullptr);
    EXPECT_EQ(database().getTime("[SuperInCome]2"), nullptr);

    // A VIP bought again later counts its bonus once more, not on top of the old one.
    record("Vip").addQuantity("1", true);
    EXPECT_FLOAT_EQ(setting("BonusCrystal"), 0.3f);
}

TEST_F(ItemModulesTest, RemovingTheVipKeepsADoubledIncomeThatWasBoughtWithAnEnd) {
    record("Vip").addQuantity("1", true);
    // The VIP's own timer goes first, so the 600 seconds are filed as a new timer under the same
    // id. Removal then cannot go by the id alone: a timer with a length must survive it.
    database().removeTime(database().getTime("[SuperInCome]2"));
    game().addFactorSuperIncome(2.0f, 600);
    record("Vip").setQuantity("0", true);
    ASSERT_NE(database().getTime("[SuperInCome]2"), nullptr);
    EXPECT_EQ(database().getTime("[SuperInCome]2")->destinyIfHave, 600);
}

// --- the merge counter ---

struct MergeCase {
    const char* name;
    const char* frontier;  // the zone's highest kind
    bool byHand;
    // 1 for a creature that is added, -1 for one that is taken away.
    int change;
    bool counts;
};

class MergeCounterTest : public ItemModulesTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeCounterTest, CountsOnlyCreaturesMadeByHandPastTheSeventhKind) {
    const MergeCase& c = GetParam();
    database().getZoneInfo("Zone1")->CurentUnlock(c.frontier);
    // Starting from 3 keeps the outcomes apart: a counted merge gives 4, an ignored one 3, and a
    // reset would show as 0.
    game().MixingTime(3);
    // The creature is a Mub9 in each case, so what decides is the zone's highest kind and not the
    // kind just made.
    Mub::CreatureInstanceSaved made("900", "Mub9");
    Mub::AddCreatureEvent event;
    event.creature = &made;
    event.zoneid = "Zone1";
    event.manualByHand = c.byHand;
    event.change = c.change;
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
    EXPECT_EQ(game().MixingTime(), c.counts ? 4 : 3);
}

// Mub7 is the last frontier that does not count and Mub8 the first that does. Mub43 guards against
// comparing names as text, where it would sort before Mub7. An empty frontier counts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCounterTest,
    ::testing::Values(MergeCase{"MergePastTheSeventhKind", "Mub8", true, 1, true},
                      MergeCase{"MergeFarPast", "Mub43", true, 1, true},
                      MergeCase{"MergeAtTheSeventhKind", "Mub7", true, 1, false},
                      MergeCase{"ShopOrRewardCreature", "Mub8", false, 1, false},
                      MergeCase{"CreatureTakenAway", "Mub8", true, -1, false},
                      MergeCase{"NothingUnlocked", "", true, 1, false}),
    mubtest::CaseName());

TEST_F(ItemModulesTest, TheLastMergeOfACountPaysACrystalThatFliesFromTheBarToTheCounter) {
    database().getZoneInfo("Zone1")->CurentUnlock("Mub9");
    const int needed = hud().timeMixLimit->getCurrentUnit();
    // With a count of 1 the bar could not show a partial step, and the check at the end would
    // prove nothing.
    ASSERT_GT(needed, 1);
    // One merge short of the limit, so the single event below completes the count.
    game().MixingTime(needed - 1);
    const int before = crystals();
    Mub::CreatureInstanceSaved made("901", "Mub9");
    Mub::AddCreatureEvent event{&made, "Zone1", true, 1, nullptr};
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);

    // The completing merge pays, sets the counter back to 0 and empties the bar within the same
    // event, before any frame has run.
    EXPECT_EQ(crystals(), before + 1);
    EXPECT_EQ(game().MixingTime(), 0);
    EXPECT_FLOAT_EQ(hud().processTimeMixing->fillAmount(), 0.0f);
    engine::SceneObject* flying = ui().find("HUD/InGameHud/TopBar/Crystal/FlyingCrystal");
    ASSERT_NE(flying, nullptr);
    // It starts on the merge bar's crystal, far below the counter.
    engine::SceneObject* barCrystal = ui().find("HUD/InGameHud/MergeProgress/Crystal");
    ASSERT_NE(barCrystal, nullptr);
    EXPECT_NEAR(flying->worldPosition().y, barCrystal->worldPosition().y, 0.5f);
    // The flight takes time, so frames have to pass before the flying crystal is gone from the
    // tree.
    for (int i = 0; i < 60 * 2; ++i)
        frame();
    EXPECT_EQ(ui().find("HUD/InGameHud/TopBar/Crystal/FlyingCrystal"), nullptr);

    // The next merge starts a new count and fills the bar a step.
    KepaEngine::Tools::KpEventManager::TriggerEvent(event);
    // The merge that paid is not carried over: the counter stands at 1, so with a limit of 30 the
    // bar is a thirtieth full.
    EXPECT_FLOAT_EQ(hud().processTimeMixing->fillAmount(), 1.0f / needed);
}

// --- upgrades ---

TEST_F(ItemModulesTest, TheMergeUpgradeTellsHowManyMergesACrystalTakesNowAndNext) {
    const Mub::BaseItemGame* upgrade = catalogue().getItemInventory("UpgradeMixing");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->GetUpgradeString(), "30 => 25");
    // The text reads the current level and the one after it: level 0 gives 30 and 25, level 1
    // gives 25 and 20. The limit the HUD uses follows at once.
    record("UpgradeMixing").CurrentLevel(1);
    EXPECT_EQ(upgrade->GetUpgradeString(), "25 => 20");
    EXPECT_EQ(hud().timeMixLimit->getCurrentUnit(), 25);
}

TEST_F(ItemModulesTest, TheEggUpgradeMakesEggsLaidBelowItsLevelHatchTheKindOfItsLevel) {
    const auto* package =
        dynamic_cast<const Mub::PackageCreatureObject*>(catalogue().getItemInventory("EggZone1"));
    ASSERT_NE(package, nullptr);
    // Kinds 0, 2 and 3 of the package are used below, so it needs at least four.
    ASSERT_GT(package->creatureExtra.size(), 3u);
    const std::string laid = package->creatureExtra[0]->itemID;
    // An egg bought in the creature shop holds the kind paid for, here one above the upgrade.
    const std::string bought = package->creatureExtra[3]->itemID;
    auto egg = std::make_unique<Mub::PackageCreatureInstanceSaved>("950", "EggZone1", laid);
    // The world takes ownership of the egg, so a plain pointer is kept to watch it afterwards.
    Mub::PackageCreatureInstanceSaved* standing = egg.get();
    ASSERT_NE(database().worldData.addCreature(std::move(egg), "Zone1"), nullptr);
    auto paid = std::make_unique<Mub::PackageCreatureInstanceSaved>("951", "EggZone1", bought);
    Mub::PackageCreatureInstanceSaved* shopEgg = paid.get();
    ASSERT_NE(database().worldData.addCreature(std::move(paid), "Zone1"), nullptr);

    // Owned from the start at level 0: nothing changes, and the text counts levels from 1.
    Mub::BaseItemGameInstanced& upgrade = record("UpgradeEgg");
    EXPECT_GT(upgrade.QuantityBig(), 0);
    EXPECT_EQ(upgrade.CurrentLevel(), 0);
    // Enabling the upgrade again at level 0 must leave both eggs alone.
    upgrade.onEnable();
    frame();
    EXPECT_EQ(standing->creature, laid);
    EXPECT_EQ(shopEgg->creature, bought);
    EXPECT_EQ(catalogue().getItemInventory("UpgradeEgg")->GetUpgradeString(), "1 => 2");

    // Level 2 lifts the egg of kind 0 to kind 2 and leaves the one of kind 3: the upgrade raises
    // eggs below its level and never lowers one above it. The standing eggs are checked after a
    // frame.
    upgrade.CurrentLevel(2);
    frame();
    EXPECT_EQ(standing->creature, package->creatureExtra[2]->itemID);
    EXPECT_EQ(shopEgg->creature, bought);
    const Mub::CreatureInfoSaved* info = database().getCreatureInfo("EggZone1");
    ASSERT_NE(info, nullptr);
    // The level is also kept in the egg's own record.
    EXPECT_EQ(info->Level(), 2);
    // An egg laid from now on holds the kind of the new level.
    ASSERT_TRUE(database().addItem("EggZone1", "Zone1"));
    const auto eggs = database().getCreatureExist("EggZone1", "Zone1");
    // The two eggs placed by hand and the one just laid, which comes last in the list.
    ASSERT_EQ(eggs.size(), 3u);
    const auto* laidNow = dynamic_cast<const Mub::PackageCreatureInstanceSaved*>(eggs.back());
    ASSERT_NE(laidNow, nullptr);
    EXPECT_EQ(laidNow->creature, package->creatureExtra[2]->itemID);
    EXPECT_EQ(catalogue().getItemInventory("UpgradeEgg")->GetUpgradeString(), "3 => 4");
}

TEST_F(ItemModulesTest, AFullBankFillsOnToTheCapOfItsUpgradedLevel) {
    const Mub::BaseItemGame* bank = catalogue().getItemInventory("CoinBankZone1");
    ASSERT_NE(bank, nullptr);
    const int oldCap = bank->limitInInventory.getUnit(0);
    const int newCap = bank->limitInInventory.getUnit(1);
    // If both levels had the same cap, the bank would still be full after the upgrade and the test
    // would show nothing.
    ASSERT_GT(newCap, oldCap);
    Mub::BaseItemGameInstanced& filled = record("CoinBankZone1");
    filled.setQuantity(std::to_string(oldCap), true);
    // A bank at its cap has nothing to restore, so the check must not start a timer.
    database().checkTimeItem("CoinBankZone1");
    EXPECT_EQ(database().getTime("[Restore]CoinBankZone1"), nullptr) << "a full bank waits";

    // Raising the level lifts the cap above the quantity. The bank must get its restore timer back
    // from the upgrade itself, as nothing else here asks for a check.
    record("UpgradeBank").CurrentLevel(1);
    frame();
    EXPECT_EQ(filled.CurrentLevel(), 1);
    EXPECT_NE(database().getTime("[Restore]CoinBankZone1"), nullptr) << "it fills again";
    // The bank already holds the old cap, so adding the whole new one overshoots. The quantity is
    // cut to the new cap and does not become the sum of both.
    filled.addQuantity(std::to_string(newCap), true);
    EXPECT_EQ(filled.QuantityLong(), newCap);
}

TEST_F(ItemModulesTest, TheBankAndEggTimeUpgradesMoveTheirTargetsToTheirLevel) {
    const Mub::BaseItemGame* bank = catalogue().getItemInventory("CoinBankZone1");
    const Mub::BaseItemGame* egg = catalogue().getItemInventory("EggZone1");
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(egg, nullptr);
    record("UpgradeBank").addQuantity("1", true);
    record("UpgradeBank").CurrentLevel(1);
    record("UpgradeEggTime").addQuantity("1", true);
    record("UpgradeEggTime").CurrentLevel(1);

    // The upgrades hold no values of their own here: each moves its target, the bank's limit or
    // the egg's restore time, to the unit of its level.
    EXPECT_EQ(bank->limitInInventory.getCurrentUnit(), bank->limitInInventory.getUnit(1));
    EXPECT_EQ(egg->timeToRestore.getCurrentUnit(), egg->timeToRestore.getUnit(1));
    const std::string bankText = catalogue().getItemInventory("UpgradeBank")->GetUpgradeString();
    // The two texts use different units: the bank's has an H before the arrow, the egg's has no H
    // at all.
    EXPECT_NE(bankText.find("H => "), std::string::npos) << bankText;
    const std::string eggText = catalogue().getItemInventory("UpgradeEggTime")->GetUpgradeString();
    EXPECT_NE(eggText.find(" => "), std::string::npos) << eggText;
    EXPECT_EQ(eggText.find('H'), std::string::npos) << eggText;
}

}  // namespace
