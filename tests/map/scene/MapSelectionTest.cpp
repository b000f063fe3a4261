/*
 * Drives a built map screen through page choice, drags, zone entry and game events, then checks
 * which page, tab, zone, bank timer and treasure result. Tests usually write player data first
 * (opened pages, saved tab, creatures), then call build(), so that start-up reads it; later
 * changes go through the scene's calls or a triggered event. Time passes only when frames are
 * played, 60 to a second, so the frame counts given to settle() decide whether a check falls
 * during or after an animation. The fixtures share that one scene, and parameterised cases pin the
 * values on both sides of a limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "economy/objExtend.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ChooseMapLayer.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "map/Creature.hpp"
#include "map/MainScene.hpp"
#include "map/MapItemInstanced.hpp"
#include "map/MapLayer.hpp"
#include "map/MapTemplates.hpp"
#include "map/scene/MainSceneFixture.hpp"
#include "progression/HUDManager.hpp"
#include "scenes/GameStartup.hpp"
#include "support/CaseName.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"
#include "ui/UIElement.hpp"

namespace {

// Shared helpers for the suites below, which derive from it or use it directly. They work on the
// live screen and database of the running game, so results reflect the state at the moment of the
// call.
class MapSelectionTest : public mubtest::MainSceneFixture {
  protected:
    // Searches again on each call and dereferences the result, so build() must have put the strip
    // under the UI root first.
    Mub::ChooseMapLayer& strip() { return *ui().getComponentInChildren<Mub::ChooseMapLayer>(true); }
    // The tab showing the map `mapID`, or nullptr.
    Mub::MapItemInstanced* tabOf(const std::string& mapID) {
        // Entries without a map are skipped, so an unfilled tab can't be dereferenced or matched.
        for (Mub::MapItemInstanced* entry : strip().getActiveItems()) {
            if (entry->_info != nullptr && entry->_info->id == mapID) return entry;
        }
        return nullptr;
    }
    // Stands `count` creatures of `kind` on their page and tells the game, as a purchase does.
    Mub::CreatureInstanceSaved* add(const std::string& kind, int count, bool byHand = false) {
        // Stays null when `count` is zero; otherwise the caller gets the last creature placed.
        Mub::CreatureInstanceSaved* last = nullptr;
        for (int i = 0; i < count; ++i) {
            // The creature is placed before its event goes out, so listeners that count the page
            // already find it there. One event per creature with a change of 1 means that adding
            // 16 is seen as 16 arrivals, not as one jump.
            last = place(kind);
            Mub::AddCreatureEvent e;
            e.creature = last;
            e.zoneid = game().ZoneChoosed();
            e.manualByHand = byHand;
            e.change = 1;
            KepaEngine::Tools::KpEventManager::TriggerEvent(e);
        }
        return last;
    }
};

TEST_F(MapSelectionTest, ChoosingThePageOnScreenKeepsItsLayerAndAnotherPageSwapsLayers) {
    openPages(3);
    build();
    ASSERT_EQ(scene().MapObjects.size(), 3u);
    // The pool index tells which of the reused layers is in front. Choosing page 0 while it is
    // shown must leave the index alone, since a swap would replace the layer on screen for
    // nothing.
    const int pool = scene().CurrentIndexPool();

    scene().ChooseMap(0);
    EXPECT_EQ(scene().CurrentIndexPool(), pool);
    EXPECT_EQ(scene().CurrentLayer()->info(), scene().MapObjects[0]);

    scene().ChooseMap(2);
    EXPECT_EQ(scene().CurrentPageMapLayer(), 2);
    EXPECT_EQ(scene().CurrentLayer()->info(), scene().MapObjects[2]);
    // The fallback of -1 is no valid page, so the check passes only if ChooseMap really saved 2.
    EXPECT_EQ(Mub::GameManager::loadSetting<int>("ChooseMapZone1", -1), 2);
}

// Leaders are added in the order 3, 1, 2 before build(), so a list kept in order of opening would
// put Map1_3 first and fail.
TEST_F(MapSelectionTest, PagesComeInCatalogueOrderWhateverOrderTheyOpened) {
    Mub::ZoneInfoSaved* zone = database().getZoneInfo("Zone1");
    zone->addLeader("Map1_3", "Mub13");
    zone->addLeader("Map1_1", "Mub1");
    zone->addLeader("Map1_2", "Mub7");
    build();
    ASSERT_EQ(scene().MapObjects.size(), 3u);
    EXPECT_EQ(scene().MapObjects[0]->id, "Map1_1");
    EXPECT_EQ(scene().MapObjects[1]->id, "Map1_2");
    EXPECT_EQ(scene().MapObjects[2]->id, "Map1_3");
}

// `stored` is the tab index saved before start-up, `shown` the page expected on screen, and
// `storedAfter` the setting expected once start-up has dealt with it.
struct StoredTabCase {
    const char* name;
    int stored;
    int shown;
    int storedAfter;
};

class StoredTabTest : public MapSelectionTest,
                      public ::testing::WithParamInterface<StoredTabCase> {};

TEST_P(StoredTabTest, TheZonesLastTabComesBackAndOneBeyondTheTabsResetsToTheFirst) {
    const StoredTabCase& c = GetParam();
    openPages(3);
    // Must be saved before build(), because the start-up run there is what reads the zone's last
    // tab.
    Mub::GameManager::saveSetting("ChooseMapZone1", c.stored);
    build();

    EXPECT_EQ(strip().getActiveItems().size(), 3u);
    EXPECT_EQ(scene().CurrentPageMapLayer(), c.shown);
    EXPECT_EQ(scene().CurrentLayer()->info(),
              scene().MapObjects[static_cast<std::size_t>(c.shown)]);
    // A rejected index is also overwritten in the settings. With three tabs the valid range is 0
    // to 2, so a stored 3 shows page 0 and leaves 0 saved.
    EXPECT_EQ(Mub::GameManager::loadSetting<int>("ChooseMapZone1", -1), c.storedAfter);
    EXPECT_EQ(strip().tabs->currentTab, c.shown);
}

// 2 is the last valid index and 3 the first invalid one; 40 and -1 show that distance and sign
// make no difference.
INSTANTIATE_TEST_SUITE_P(Tabs, StoredTabTest,
                         ::testing::Values(StoredTabCase{"WithinTheTabs", 2, 2, 2},
                                           StoredTabCase{"OnePastTheLast", 3, 0, 0},
                                           StoredTabCase{"FarBeyond", 40, 0, 0},
                                           StoredTabCase{"Negative", -1, 0, 0}),
                         mubtest::CaseName());

TEST_F(MapSelectionTest, ATabPressedWhileAPageSlidesDoesNothing) {
    openPages(3);
    build();
    // dragBy() would play the slide to its end, so the press and the lift are done separately.
    // lift() plays a single frame, which leaves the page still moving when the buttons are
    // checked.
    pressAndMove(-700.0f);
    lift(-700.0f);
    ASSERT_TRUE(scene().MovingMap());
    for (const auto& tab : strip().tabs->groupTab) {
        ASSERT_NE(tab->button(), nullptr);
        EXPECT_FALSE(tab->button()->interactable());
    }
    // A second of frames ends the slide, after which the buttons must work again; otherwise the
    // strip would stay locked after a drag.
    settle();
    for (const auto& tab : strip().tabs->groupTab)
        EXPECT_TRUE(tab->button()->interactable());
}

struct FullCase {
    int creatures;
    bool full;
};

class FullMarkerTest : public MapSelectionTest, public ::testing::WithParamInterface<FullCase> {};

// Fills only the first page. The second tab is checked too, so a marker driven by a total over all
// pages would fail.
TEST_P(FullMarkerTest, AMapTabShowsFullFromTheSixteenthCreature) {
    openPages(2);
    build();
    add("Mub1", GetParam().creatures);
    frame();
    Mub::MapItemInstanced* tab = tabOf("Map1_1");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->notifiFull->activeSelf(), GetParam().full);
    EXPECT_FALSE(tabOf("Map1_2")->notifiFull->activeSelf());
}

// 15 is the last count with room and 16 the first that is full.
INSTANTIATE_TEST_SUITE_P(Tabs, FullMarkerTest,
                         ::testing::Values(FullCase{15, false}, FullCase{16, true}),
                         [](const ::testing::TestParamInfo<FullCase>& p) {
                             // Builds names such as "15Creatures"; the counts must differ between
                             // cases, since test names within a suite have to be unique.
                             return std::to_string(p.param.creatures) + "Creatures";
                         });

struct FlyCase {
    const char* name;
    const char* kind;
    bool byHand;
    bool flies;
};

class FlyInTest : public MapSelectionTest, public ::testing::WithParamInterface<FlyCase> {};

// The flyer is a temporary child of the HUD, so it is detected by comparing child counts. Both
// conditions are needed: the creature came by hand, and its page is not the one on screen.
TEST_P(FlyInTest, OnlyAMergeOntoAnotherPageFliesToItsTab) {
    const FlyCase& c = GetParam();
    openPages(2);
    build();
    Mub::HUDManager* hud = Mub::HUDManager::Instance();
    ASSERT_NE(hud, nullptr);
    // Counted after build(), so that objects made during start-up are not taken for a flyer.
    const std::size_t before = hud->gameObject().childCount();

    add(c.kind, 1, c.byHand);
    // Ten frames are a sixth of a second, early enough to catch the flyer on its way.
    settle(10);
    EXPECT_EQ(hud->gameObject().childCount() > before, c.flies);
    // The flyer ends in the tab and is gone.
    settle(90);
    EXPECT_EQ(hud->gameObject().childCount(), before);
}

// Each of the two negative cases breaks one condition: Mub2 lives on the page shown, and the Mub7
// purchase is not by hand.
INSTANTIATE_TEST_SUITE_P(Tabs, FlyInTest,
                         ::testing::Values(FlyCase{"MergeOntoAnotherPage", "Mub7", true, true},
                                           FlyCase{"MergeOntoThePageOnScreen", "Mub2", true, false},
                                           FlyCase{"PurchaseOntoAnotherPage", "Mub7", false,
                                                   false}),
                         mubtest::CaseName());

// `returned` is the result of chooseZone(), which is not the same as having entered: `chosenAfter`
// tells which zone the game is in. Amounts are text, as the coin record takes them.
struct ZoneCase {
    const char* name;
    const char* zone;
    const char* coins;
    bool returned;
    bool unlockedAfter;
    const char* chosenAfter;
    const char* coinsAfter;
};

class ChooseZoneTest : public MapSelectionTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ChooseZoneTest, ALockedZoneIsEnteredOnlyWhenPaidFor) {
    const ZoneCase& c = GetParam();
    openPages(2);
    build();
    record("Coin").setQuantity(std::string(c.coins), true);
    const Mub::ZoneObject* zone = catalogue().getZone(c.zone);
    ASSERT_NE(zone, nullptr);

    // True comes back only for the zone that was already open. A purchase returns false even
    // though the zone is unlocked and entered within the same call, so callers can't read false as
    // a refusal.
    EXPECT_EQ(scene().chooseZone(*zone), c.returned);
    EXPECT_EQ(database().getZoneInfo(c.zone)->IsUnLock(), c.unlockedAfter);
    EXPECT_EQ(game().ZoneChoosed(), c.chosenAfter);
    EXPECT_EQ(owned("Coin"), c.coinsAfter);
}

// The price of Zone2 is 1500000: 1499999 changes nothing, the exact sum leaves 0, and 1510000
// leaves 10000.
INSTANTIATE_TEST_SUITE_P(Zones, ChooseZoneTest,
                         ::testing::Values(ZoneCase{"OpenZoneIsEnteredFree", "Zone1", "500", true,
                                                    true, "Zone1", "500"},
                                           ZoneCase{"OneCoinShortStaysLocked", "Zone2", "1499999",
                                                    false, false, "Zone1", "1499999"},
                                           ZoneCase{"ExactPriceBuysAndEnters", "Zone2", "1500000",
                                                    false, true, "Zone2", "0"},
                                           ZoneCase{"MoreThanThePriceKeepsTheRest", "Zone2",
                                                    "1510000", false, true, "Zone2", "10000"}),
                         mubtest::CaseName());

TEST_F(MapSelectionTest, EnteringAZoneShowsItsFirstPageAndEndsADragHalfWay) {
    openPages(3);
    build();
    scene().ChooseMap(2);
    // The finger stays down, so the zone changes in the middle of a drag.
    pressAndMove(300.0f);
    ASSERT_TRUE(scene().AllowDrag());
    // Exactly the price of Zone2, so the entry goes through the purchase.
    record("Coin").setQuantity(std::string("1500000"), true);

    scene().chooseZone(*catalogue().getZone("Zone2"));
    // No frame is played after chooseZone(), so the reset of page, layer and drag has to happen
    // inside the call.
    EXPECT_EQ(scene().CurrentPageMapLayer(), 0);
    EXPECT_EQ(scene().CurrentIndexPool(), 0);
    EXPECT_FALSE(scene().AllowDrag());
    EXPECT_FALSE(scene().MovingMap());
    ASSERT_FALSE(scene().MapObjects.empty());
    EXPECT_EQ(scene().CurrentLayer()->info(), scene().MapObjects[0]);
    EXPECT_EQ(strip().getActiveItems().size(), scene().MapObjects.size());
    // The late lift belongs to a drag that the zone change cancelled, and must not turn the new
    // zone's page.
    lift(300.0f);
    settle();
    EXPECT_EQ(scene().CurrentPageMapLayer(), 0);
}

TEST_F(MapSelectionTest, OnlyTheChosenZonesBankCounts) {
    build();
    // Both references are read after later calls, so the database must keep these entries in
    // place.
    Mub::TimeCounterInfo& bank1 = database().addTime(Mub::TimeCounterInfo("CoinBankZone1", 100));
    Mub::TimeCounterInfo& bank2 = database().addTime(Mub::TimeCounterInfo("CoinBankZone2", 100));
    // Unlocked directly, so that entering costs nothing and no coins need setting up.
    database().getZoneInfo("Zone2")->IsUnLock(true);

    scene().chooseZone(*catalogue().getZone("Zone2"));
    EXPECT_TRUE(bank1.pause);
    EXPECT_FALSE(bank2.pause);
    // Going back checks that the pause is lifted again, not merely set on leaving.
    scene().chooseZone(*catalogue().getZone("Zone1"));
    EXPECT_FALSE(bank1.pause);
    EXPECT_TRUE(bank2.pause);
}

TEST_F(MapSelectionTest, TheZoneChooserListsEveryZoneAndEntersTheOneChosen) {
    build();
    database().getZoneInfo("Zone2")->IsUnLock(true);
    Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
    ASSERT_NE(chooser, nullptr);
    chooser->show();
    settle(30);
    const auto rows = chooser->getActiveItems();
    ASSERT_EQ(rows.size(), catalogue().ZoneCollection.size());
    // Rows follow the catalogue order, so row 0 is the zone the game starts in and row 1 is Zone2.
    EXPECT_TRUE(rows[0]->uRhere->activeSelf());
    EXPECT_FALSE(rows[1]->uRhere->activeSelf());
    EXPECT_EQ(rows[0]->factorTap->text(), "1 tap give x1");

    rows[1]->onExecuteFirst();
    // Gives the chooser half a second to close before its object is checked for being inactive.
    settle(30);
    EXPECT_EQ(game().ZoneChoosed(), "Zone2");
    EXPECT_FALSE(chooser->gameObject().activeSelf());
}

struct ZoneRowCase {
    const char* zone;
    bool unlocked;
    const char* price;
};

class ZoneRowTest : public MapSelectionTest, public ::testing::WithParamInterface<ZoneRowCase> {};

TEST_P(ZoneRowTest, ALockedZoneShowsItsLockPriceAndADarkPicture) {
    const ZoneRowCase& c = GetParam();
    build();
    // Set before show(), so the rows are filled from this state.
    database().getZoneInfo(c.zone)->IsUnLock(c.unlocked);
    Mub::ChooseZoneLayer* chooser = Mub::ChooseZoneLayer::Instance();
    chooser->show();
    settle(2);
    Mub::ZoneItem* row = nullptr;
    for (Mub::ZoneItem* each : chooser->getActiveItems()) {
        // Found by zone id rather than by position, so the case doesn't depend on the row order.
        if (each->_info->itemID == c.zone) row = each;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->layerNotUnlocked->activeSelf(), !c.unlocked);
    EXPECT_EQ(row->price->text(), c.price);
    // Only the red channel is read: 1 is the picture's full colour, 0 the darkened one.
    EXPECT_EQ(row->icon->color().r, c.unlocked ? 1.0f : 0.0f);
}

// Prices appear in short form; 1.5M is the same 1500000 that ChooseZoneTest pays for Zone2.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneRowTest,
    ::testing::Values(ZoneRowCase{"Zone1", true, ""}, ZoneRowCase{"Zone2", false, "1.5M"},
                      ZoneRowCase{"Zone3", false, "230M"}, ZoneRowCase{"Zone4", false, "34B"}),
    [](const ::testing::TestParamInfo<ZoneRowCase>& p) { return p.param.zone; });

struct TreasureCase {
    const char* name;
    const char* highest;
    bool shown;
};

class TreasureTest : public MapSelectionTest, public ::testing::WithParamInterface<TreasureCase> {};

TEST_P(TreasureTest, TheTreasureComesOnlyFromTheEighthKind) {
    const TreasureCase& c = GetParam();
    build();
    database().getZoneInfo("Zone1")->CurentUnlock(c.highest);
    scene().showBoxTreasure();
    // 50 frames fall short of the one-second wait, and the 20 below bring the total to 70, just
    // past it. The first check therefore holds even for kinds that do get the treasure.
    settle(50);
    EXPECT_FALSE(scene().TreasureShown());  // it waits a second on a settled page
    settle(20);
    EXPECT_EQ(scene().TreasureShown(), c.shown);
    if (c.shown) {
        // The box sits inside a holder, so the layer is its grandparent.
        EXPECT_EQ(scene().boxTreasure->parent()->parent(), &scene().CurrentLayer()->gameObject());
    }
}

// Mub7 and Mub8 stand on either side of the limit, Mub12 shows that later kinds count too, and
// "Egg" that an id which is no creature is refused.
INSTANTIATE_TEST_SUITE_P(Treasure, TreasureTest,
                         ::testing::Values(TreasureCase{"NothingUnlocked", "", false},
                                           TreasureCase{"SeventhKind", "Mub7", false},
                                           TreasureCase{"EighthKind", "Mub8", true},
                                           TreasureCase{"TwelfthKind", "Mub12", true},
                                           TreasureCase{"NotACreature", "Egg", false}),
                         mubtest::CaseName());

TEST_F(MapSelectionTest, TheTreasureLeavesWithTheFirstPage) {
    openPages(2);
    build();
    database().getZoneInfo("Zone1")->CurentUnlock("Mub9");
    scene().showBoxTreasure();
    // 80 frames cover the one-second wait with some to spare.
    settle(80);
    ASSERT_TRUE(scene().TreasureShown());
    dragBy(-700.0f);
    EXPECT_FALSE(scene().TreasureShown());
}

// Goes through the event instead of calling showBoxTreasure(), which proves that the scene is
// listening for the offer.
TEST_F(MapSelectionTest, TheTimerServicesOfferBringsTheTreasure) {
    build();
    database().getZoneInfo("Zone1")->CurentUnlock("Mub9");
    KepaEngine::Tools::KpEventManager::TriggerEvent(Mub::TreasureBoxOfferEvent{7300.0});
    settle(80);
    EXPECT_TRUE(scene().TreasureShown());
}

}  // namespace

namespace {

class FocusTest : public MapSelectionTest {};

struct AwayCase {
    const char* name;
    double awaySeconds;
    bool shown;
};

class TreasureAfterAwayTest : public FocusTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(TreasureAfterAwayTest, ALongAbsenceBringsTheTreasureBack) {
    const AwayCase& c = GetParam();
    // The scene measures the absence with this timer, so it is created before build() and before
    // focus is lost.
    auto* timer =
        engine().activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
    build();
    ASSERT_TRUE(Mub::GameManager::readyForThisState("Main"));
    database().getZoneInfo("Zone1")->CurentUnlock("Mub9");

    engine().applicationFocus(false);
    EXPECT_TRUE(scene().isMinized);
    // Moves the moment of leaving into the past instead of waiting for hours. It has to be written
    // between the two focus calls, since the return is what compares it with the current time.
    timer->minimizeTime = Mub::TimeCounter::CounterValue() - c.awaySeconds;
    engine().applicationFocus(true);
    settle(80);
    EXPECT_EQ(scene().TreasureShown(), c.shown);
    // The flag is cleared only when the absence was long enough to bring the treasure; after a
    // short one it stays set.
    EXPECT_EQ(scene().isMinized, !c.shown);
}

// The absence must exceed 7200 seconds: exactly 7200 brings nothing, 7201 does.
INSTANTIATE_TEST_SUITE_P(Focus, TreasureAfterAwayTest,
                         ::testing::Values(AwayCase{"AMinute", 60.0, false},
                                           AwayCase{"JustTheLimit", 7200.0, false},
                                           AwayCase{"PastTheLimit", 7201.0, true}),
                         mubtest::CaseName());

TEST_F(FocusTest, RegainedFocusPutsTheTabBackOnThePageShown) {
    openPages(3);
    build();
    scene().ChooseMap(2);
    // Sets the strip at odds with the scene: tab 0 looks pressed while page 2 stays on screen.
    // Without this the test would pass even if regaining focus did nothing.
    strip().tabs->changeTabUI(0);
    engine().applicationFocus(false);
    engine().applicationFocus(true);
    EXPECT_TRUE(strip().tabs->groupTab[2]->Pressed());
    EXPECT_FALSE(strip().tabs->groupTab[0]->Pressed());
}

}  // namespace

namespace {

class IncomeLabelTest : public MapSelectionTest {
  protected:
    // The base constructor has already made the UI root, so the HUD can be built here and exists
    // before any test calls build().
    IncomeLabelTest() { hud_ = Mub::buildHud(ui()); }
    std::string shown() { return hud_->quanityHour->text(); }
    Mub::HUDManager* hud_ = nullptr;
};

TEST_F(IncomeLabelTest, TheHudShowsTheZonesIncomeTimesTheSuperIncome) {
    add("Mub3", 4);
    build();
    const std::string perPayment = game().getTotalGoldGrowthCurrentZone();
    // With no income both labels would read the same with or without the doubling, so a zero would
    // prove nothing.
    ASSERT_NE(perPayment, "0");
    EXPECT_EQ(shown(), KepaEngine::Tools::objExtend::ToKMBTA(perPayment));

    game().addFactorSuperIncome(2.0f, 600.0);
    // The fifth creature's event makes the label refresh with the boost in force. The expected
    // value is read afterwards and doubled by hand, because the zone's growth figure leaves the
    // boost out.
    add("Mub3", 1);
    const Mub::BigAmount doubled =
        Mub::BigAmount(game().getTotalGoldGrowthCurrentZone()) * Mub::BigAmount(2);
    EXPECT_EQ(shown(), KepaEngine::Tools::objExtend::ToKMBTA(doubled));
}

TEST_F(IncomeLabelTest, TheFullPageIconFollowsTheCurrentPagesLimit) {
    openPages(2);
    build();
    // No frame is played before the icon is read, so it must follow the creature event at once. 15
    // leaves a slot free, and one more makes 16.
    add("Mub1", 15);
    EXPECT_FALSE(hud_->fullSlotIcon->activeSelf());
    add("Mub1", 1);
    EXPECT_TRUE(hud_->fullSlotIcon->activeSelf());
}

TEST_F(IncomeLabelTest, TooFewCoinsForAZoneOpensTheHudsCoinBox) {
    build();
    record("Coin").setQuantity(std::string("10"), true);
    EXPECT_FALSE(scene().chooseZone(*catalogue().getZone("Zone2")));
    settle(30);
    // Checked before the box is dereferenced, as it may not have been created.
    ASSERT_TRUE(hud_->boxNotEnoughCoin);
    EXPECT_TRUE(hud_->boxNotEnoughCoin->gameObject().activeInHierarchy());
}

}  // namespace

namespace {

class NewEraTest : public MapSelectionTest {};

TEST_F(NewEraTest, ANewEraAddsItsTabAndJumpsThereOnceThePageHasSettled) {
    openPages(1);
    build();
    ASSERT_EQ(strip().getActiveItems().size(), 1u);

    // The page is opened in the data before the event, since the listener rebuilds the tabs from
    // the opened pages.
    database().getZoneInfo("Zone1")->addLeader("Map1_2", "Mub7");
    KepaEngine::Tools::KpEventManager::TriggerEvent(Mub::UnlockNewEra{"Mub7", "Map1_2"});
    settle(2);
    ASSERT_EQ(strip().getActiveItems().size(), 2u);
    EXPECT_EQ(scene().CurrentPageMapLayer(), 1);
    EXPECT_EQ(scene().CurrentLayer()->info()->id, "Map1_2");
    // The jump is saved like a choice made by hand, so the new page comes back at the next start.
    EXPECT_EQ(Mub::GameManager::loadSetting<int>("ChooseMapZone1", -1), 1);
}

}  // namespace

namespace {

TEST_F(MapSelectionTest, AShownTreasureMovesOntoTheLayerOnScreen) {
    openPages(2);
    build();
    database().getZoneInfo("Zone1")->CurentUnlock("Mub9");
    scene().showBoxTreasure();
    settle(80);
    ASSERT_TRUE(scene().TreasureShown());
    scene().ChooseMap(1);
    // Leaving the first page hides the box, even though it was shown a moment ago.
    EXPECT_FALSE(scene().TreasureShown());
    // Offered again while the second page is on screen, then back to the first page.
    scene().showBoxTreasure();
    settle(80);
    ASSERT_TRUE(scene().TreasureShown());
    scene().ChooseMap(0);
    ASSERT_TRUE(scene().TreasureShown());
    // Changing pages swaps layers, so the box has to be moved to the one now in front.
    EXPECT_EQ(scene().boxTreasure->parent()->parent(), &scene().CurrentLayer()->gameObject());
    // Checks the whole parent chain: a box left on the hidden layer could be active itself and
    // still not be seen.
    EXPECT_TRUE(scene().boxTreasure->activeInHierarchy());
}

}  // namespace

namespace {

// Sets up real content in the constructor, so that the asset kinds and map templates are
// registered before build() needs them.
class FlyInModelTest : public MapSelectionTest {
  protected:
    FlyInModelTest() {
        // Models are found through the shipped manifest, as in the game.
        auto& assets = engine().extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        Mub::GameStartup::registerAssetKinds(engine());
        Mub::registerMapTemplates(engine());
    }
};

TEST_F(FlyInModelTest, TheCreaturesOwnModelFliesAndNeitherWalksNorTakesTouches) {
    openPages(2);
    build();
    Mub::HUDManager* hud = Mub::HUDManager::Instance();
    const std::size_t before = hud->gameObject().childCount();

    add("Mub8", 1, true);
    settle(10);
    ASSERT_EQ(hud->gameObject().childCount(), before + 1);
    // A new child goes to the end, so the old count is the flyer's index.
    engine::SceneObject* flyer = hud->gameObject().child(before);
    Mub::Creature* look = flyer->getComponentInChildren<Mub::Creature>(true);
    ASSERT_NE(look, nullptr);
    // The flyer carries a full creature, which would walk about if its component were enabled; its
    // colliders are off as well, so it can't catch touches meant for the page.
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(look->info()->id, "Mub8");
    for (engine::Collider* c : flyer->getComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->enabled());
    // The arrival also unlocks the kind in the player's data, without waiting for the flight to
    // end.
    EXPECT_TRUE(database().getCreatureInfo("Mub8")->IsUnLock());
    settle(60);
    EXPECT_EQ(hud->gameObject().childCount(), before);
}

}  // namespace
