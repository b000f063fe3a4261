// The creature shop played through its dialog: which creatures it offers, what its rows show,
// and what each way of buying takes and gives, on a running game with real saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/audio/Vibrator.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiSystem.hpp"
#include "shops/BoxShopCreature.hpp"
#include "shops/ItemShopUI.hpp"
#include "support/RunningGame.hpp"

namespace {

using Mub::BoxShopCreature;
using Mub::ItemShopUI;

// Counts the creatures and eggs the game announces.
class AddedCreatures : public KepaEngine::Tools::KpEventListener<Mub::AddCreatureEvent> {
  public:
    // Listens exactly as long as the object lives. The manager is handed this object's address, so
    // a test declares it as a local before the purchase it wants to observe.
    AddedCreatures() { KepaEngine::Tools::KpEventManager::AddListener(this); }
    ~AddedCreatures() override { KepaEngine::Tools::KpEventManager::RemoveListener(this); }
    void OnKpEvent(Mub::AddCreatureEvent event) override { events.push_back(event); }
    // In order of arrival. The events carry pointers to the saved creatures, so read them while
    // those creatures are still on their page.
    std::vector<Mub::AddCreatureEvent> events;
};

// A running game with the shop built, both currencies filled and the advertisements under the
// test's control. Tests call unlock() first and then show(), since the list depends on what is
// unlocked. Most of them buy by calling buyWay1 (coins), buyWay2 (crystals) or buyWay3
// (advertisement) directly, and then read the effect from the saved data through counts(),
// eggsOf() and owned().
class CreatureShopTest : public mubtest::RunningGame {
  protected:
    CreatureShopTest() {
        auto& strings = engine().extension<engine::Localization>();
        strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
        strings.setLanguage("en");
        engine::UiSystem::of(engine());
        engine::SceneObject* ui = engine().activeScene().createObject("UI");
        ui->addComponent<engine::Panel>()->setDepth(0);
        box = Mub::buildBoxShopCreature(*ui);
        // Every advertisement stays on screen until the test says how it ended, and the next
        // one is loaded a frame after.
        ads().setAutoOutcome(std::nullopt);
        ads().setLoadSeconds(0);
        ads().setLoaded(true);
        // Round balances that the tests subtract prices from, such as 1000000 - 560.
        record("Coin").setQuantity("1000000", true);
        record("Crystal").setQuantity("100", true);
        frame();
    }

    engine::HouseAdPlayer& ads() { return engine::HouseAdPlayer::of(engine()); }

    // Opens the chosen zone's first five eras (Mub1 to Mub30) and unlocks the first `count`
    // creatures, each placed in the zone at least once.
    void unlock(int count) {
        // Works on whichever zone is chosen at the time of the call.
        Mub::ZoneInfoSaved& zone = *database().getZoneInfo(game().ZoneChoosed());
        zone.leaderSelected = {{"Map1_1", "Mub1"},
                               {"Map1_2", "Mub7"},
                               {"Map1_3", "Mub13"},
                               {"Map1_4", "Mub19"},
                               {"Map1_5", "Mub25"}};
        for (int n = 1; n <= 30; ++n) {
            const std::string id = "Mub" + std::to_string(n);
            // Runs over all thirty, so creatures above `count` are locked again. A test can
            // therefore go from 11 unlocked down to 8 in the same game. The added marks of an
            // earlier, larger call are not taken back.
            database().getCreatureInfo(id)->IsUnLock(n <= count);
            if (n <= count) zone.markAdded(id);
        }
    }

    // Ids in the order of the rows, so comparing with a list checks the order as well.
    std::vector<std::string> offered() {
        std::vector<std::string> ids;
        for (ItemShopUI* row : box->getActiveItems())
            ids.push_back(row->_info.itemSell->itemID);
        return ids;
    }
    // A missing creature is recorded as a failure without ending the test, and null comes back.
    ItemShopUI* row(const std::string& creature) {
        for (ItemShopUI* r : box->getActiveItems()) {
            if (r->_info.itemSell->itemID == creature) return r;
        }
        ADD_FAILURE() << creature << " is not offered";
        return nullptr;
    }
    // Refers to the catalogue's own entry in the chosen zone, which has to sell the creature.
    // Wrapping it in std::any for a purchase makes a copy.
    const Mub::ShopItemInfo& offerOf(const std::string& creature) {
        const Mub::ZoneObject* zone = catalogue().getZone(game().ZoneChoosed());
        return *zone->shopCreature->getInfoItem(creature);
    }
    static std::string text(const engine::Ref<engine::Label>& label) { return label->text(); }

    // Eggs are in this list too, as they take up room on a page like hatched creatures.
    std::vector<Mub::CreatureInstanceSaved*> onPage(const std::string& map) {
        return database().getAllCreatureInstanceInAdress(game().ZoneChoosed(), map);
    }
    // Stands creatures of `kind` on its page until the page holds `count`.
    void fillPage(const std::string& kind, int count) {
        // The page follows from the kind, not from the caller. What already stands there counts
        // towards `count`, and a page that holds more is left as it is.
        const std::string map = catalogue().getCreature(kind)->parentMap->itemID;
        while (static_cast<int>(onPage(map).size()) < count)
            place(kind);
    }
    // The pair is purchases with coins, then purchases with crystals. Looked up with find, so
    // asking about a zone without purchases gives {0, 0} and adds no entry to the save.
    Mub::CreatureInfoSaved::Counts counts(const std::string& creature) {
        const auto& variants = database().getCreatureInfo(creature)->boughtNumberVariants;
        auto it = variants.find(game().ZoneChoosed());
        return it != variants.end() ? it->second : Mub::CreatureInfoSaved::Counts{0, 0};
    }
    // Returns the eggs holding `creature` on `map`.
    int eggsOf(const std::string& creature, const std::string& map) {
        int n = 0;
        for (Mub::CreatureInstanceSaved* c : onPage(map)) {
            // The cast is what tells an egg from a hatched creature; a hatched one of the same
            // kind is not counted.
            auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(c);
            if (egg != nullptr && egg->creature == creature) ++n;
        }
        return n;
    }

    BoxShopCreature* box = nullptr;
};

// With ten unlocked the fourth highest is Mub7, so the offer ends at Mub6. With three or five
// unlocked the rule would leave one creature or none, yet Mub1 is still offered.
TEST_F(CreatureShopTest, OffersEveryCreatureBelowTheFourthHighestUnlockedOne) {
    struct Case {
        int unlocked;  // of Mub1 to Mub30
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {1, {"Mub1"}},
        {3, {"Mub1"}},
        {5, {"Mub1"}},
        {6, {"Mub1", "Mub2"}},
        {10, {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5", "Mub6"}},
    };
    for (const Case& c : cases) {
        unlock(c.unlocked);
        // The same dialog is shown again for each case without being closed, so show() has to
        // rebuild the list each time.
        box->show();
        EXPECT_EQ(offered(), c.offered) << c.unlocked << " unlocked";
    }
}

TEST_F(CreatureShopTest, ARowShowsTheCreatureItsIncomeItsPurchasesAndItsNextPrices) {
    unlock(6);
    // Five bought with coins, ten with crystals. The label adds them up to 15, but each price goes
    // by its own count. Mub2 costs 560 x 2 = 1120 coins at first, and 2240 at the sixth coin
    // purchase, shown as 2.2K. Its crystal price is 1, plus one for the ten bought.
    database().getCreatureInfo("Mub2")->BoughtNumberVariant()["Zone1"] = {5, 10};
    // Purchases in another zone, which must change neither the label nor the prices here.
    database().getCreatureInfo("Mub2")->BoughtNumberVariant()["Zone2"] = {40, 40};
    box->show();
    ItemShopUI* r = row("Mub2");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(text(r->namelbl), "Blobbin");
    EXPECT_EQ(text(r->infoGold), "gold 10/sec");
    EXPECT_EQ(text(r->numberBought), "Bought: 15");  // this zone's two counts
    ASSERT_EQ(r->price.size(), 2u);
    EXPECT_EQ(text(r->price[0]), "2.2K");  // 560 x 2, doubled at the sixth purchase
    EXPECT_EQ(text(r->price[1]), "2");
    EXPECT_EQ(r->iconExchange[0]->spriteName(), "Icons/Coin");
    EXPECT_EQ(r->iconExchange[1]->spriteName(), "Icons/Crystal");
    const auto* picture = catalogue().getCreature("Mub2")->getSpriteInfoForState("Default");
    // A creature without a default picture is expected to leave the icon's sprite name empty.
    EXPECT_EQ(r->icon->spriteName(), picture != nullptr ? picture->Icon.address() : "");
}

TEST_F(CreatureShopTest, OnlyTheLastRowOffersAnAdvertisementAndOnlyWhenOneIsReady) {
    unlock(6);
    for (bool ready : {true, false}) {
        // Set before show(), as the button is decided when the rows are filled.
        ads().setLoaded(ready);
        box->show();
        const auto rows = box->getActiveItems();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_FALSE(rows[0]->btnAds->activeSelf()) << ready;
        EXPECT_EQ(rows[1]->btnAds->activeSelf(), ready);
    }
}

TEST_F(CreatureShopTest, TheAdvertisementButtonIsDrawnAboveTheList) {
    unlock(6);
    box->show();
    for (int i = 0; i < 3; ++i)
        frame();
    ItemShopUI* last = box->getActiveItems().back();
    // A starting value below the depths in use, so the first widget compared replaces it.
    int highestElsewhere = -1000;
    for (ItemShopUI* r : box->getActiveItems()) {
        for (engine::Widget* w : r->gameObject().getComponentsInChildren<engine::Widget>(true)) {
            // Compares the nearest enclosing button. Widgets outside any button, and those in the
            // other rows' buttons, count as elsewhere; only the last row's advertisement button is
            // left out.
            const bool inButton = w->gameObject().getComponentInParent<engine::Button>() ==
                                  last->btnAds->getComponent<engine::Button>();
            if (!inButton) highestElsewhere = std::max(highestElsewhere, w->depth());
        }
    }
    for (engine::Widget* w : last->btnAds->getComponentsInChildren<engine::Widget>(true))
        EXPECT_GT(w->depth(), highestElsewhere) << w->gameObject().name();
}

TEST_F(CreatureShopTest, ALongListOpensAtItsEndAShortOneAtItsStart) {
    struct Case {
        int unlocked;
        bool atEnd;
    };
    // Ten and eleven unlocked give six and seven rows; eight and six give four and two. The long
    // lists come first, so a short one also has to undo the scroll position left by the long one
    // before it.
    for (const Case c : {Case{10, true}, Case{11, true}, Case{8, false}, Case{6, false}}) {
        unlock(c.unlocked);
        box->show();
        frame();
        engine::ScrollView* scroll = box->_scrollView.get();
        const engine::Rect window = scroll->viewRect();
        const auto content = scroll->contentBounds();
        ASSERT_TRUE(content.has_value());
        // Differences between matching edges. A list at its end has its bottom on the window's
        // bottom, a list at its start has its top on the window's top; one unit of tolerance
        // absorbs rounding.
        const float bottomGap = content->bottom() - window.bottom();
        const float topGap = content->top() - window.top();
        if (c.atEnd) {
            EXPECT_NEAR(bottomGap, 0.0f, 1.0f) << c.unlocked;
        } else {
            EXPECT_NEAR(topGap, 0.0f, 1.0f) << c.unlocked;
        }
    }
}

TEST_F(CreatureShopTest, CoinsPayTheNextPriceAndTheEggLandsOnTheCreaturesPage) {
    unlock(6);
    AddedCreatures added;
    // Added before the purchase, whose vibration is counted below.
    engine().activeScene().createObject("Sound")->addComponent<KepaEngine::Audio::SoundManager>();
    box->show();
    // Cleared after opening, so the dirty flag checked later can only come from the purchase.
    game().clearDirty();
    // Reads the next id without using it up: the egg is expected to carry exactly this number, and
    // the counter to stand one higher afterwards.
    const int id = game().GenerateID();
    const std::size_t vibrations = engine::Vibrator::of(engine()).count();

    box->buyWay1(std::any(offerOf("Mub1")));

    EXPECT_EQ(owned("Coin"), std::to_string(1000000 - 560));
    EXPECT_EQ(owned("Crystal"), "100");
    EXPECT_EQ(counts("Mub1"), (Mub::CreatureInfoSaved::Counts{1, 0}));
    EXPECT_EQ(eggsOf("Mub1", "Map1_1"), 1);
    EXPECT_EQ(game().GenerateID(), id + 1);
    ASSERT_EQ(added.events.size(), 1u);
    // The cast shows that an egg was announced and not the creature itself. Its `id` names the
    // kind of egg, while `creature` names what is inside.
    auto* egg = dynamic_cast<Mub::PackageCreatureInstanceSaved*>(added.events[0].creature);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->id, "EggZone1");
    EXPECT_EQ(egg->creature, "Mub1");
    EXPECT_EQ(egg->instanceID, std::to_string(id));
    EXPECT_EQ(added.events[0].zoneid, "Zone1");
    EXPECT_FALSE(added.events[0].manualByHand);
    EXPECT_EQ(added.events[0].change, 1);
    EXPECT_TRUE(Mub::GameManager::isDirty());
    // Read without another show(): the purchase itself has to refresh the row.
    EXPECT_EQ(text(row("Mub1")->numberBought), "Bought: 1");
    EXPECT_EQ(engine::Vibrator::of(engine()).count(), vibrations + 1);

    // The sixth purchase costs double.
    database().getCreatureInfo("Mub1")->BoughtNumberVariant()["Zone1"] = {5, 0};
    box->buyWay1(std::any(offerOf("Mub1")));
    EXPECT_EQ(owned("Coin"), std::to_string(1000000 - 560 - 1120));
    EXPECT_EQ(counts("Mub1"), (Mub::CreatureInfoSaved::Counts{6, 0}));
}

TEST_F(CreatureShopTest, CrystalsRaiseOnlyTheCrystalCount) {
    unlock(6);
    box->show();
    // Kept from before the purchase, to show that buying with crystals does not push the coin
    // price up.
    const std::string coinPrice = text(row("Mub2")->price[0]);
    box->buyWay2(std::any(offerOf("Mub2")));
    EXPECT_EQ(owned("Crystal"), "99");
    EXPECT_EQ(owned("Coin"), "1000000");
    EXPECT_EQ(counts("Mub2"), (Mub::CreatureInfoSaved::Counts{0, 1}));
    EXPECT_EQ(eggsOf("Mub2", "Map1_1"), 1);
    EXPECT_EQ(text(row("Mub2")->price[0]), coinPrice);
    EXPECT_EQ(text(row("Mub2")->numberBought), "Bought: 1");
}

TEST_F(CreatureShopTest, TooLittleCurrencyTakesAndGivesNothing) {
    unlock(6);
    box->show();
    struct Case {
        const char* name;
        int way;
        const char* coins;
        const char* crystals;
    };
    // In each case the other currency is plentiful, so a purchase that wrongly fell back on it
    // would show up in the balances.
    const Case cases[] = {{"coins one short", 0, "559", "100"}, {"no crystals", 1, "1000000", "0"}};
    for (const Case& c : cases) {
        record("Coin").setQuantity(c.coins, true);
        record("Crystal").setQuantity(c.crystals, true);
        const auto before = onPage("Map1_1").size();
        if (c.way == 0) {
            box->buyWay1(std::any(offerOf("Mub1")));
        } else {
            box->buyWay2(std::any(offerOf("Mub1")));
        }
        EXPECT_EQ(owned("Coin"), c.coins) << c.name;
        EXPECT_EQ(owned("Crystal"), c.crystals) << c.name;
        EXPECT_EQ(onPage("Map1_1").size(), before) << c.name;
        EXPECT_EQ(counts("Mub1"), (Mub::CreatureInfoSaved::Counts{0, 0})) << c.name;
    }
}

TEST_F(CreatureShopTest, AFullPageRefusesEveryWayAndFifteenStillTakeOneMore) {
    unlock(6);
    box->show();
    // An advertisement shown by mistake would count as watched and hand out its egg, so the third
    // way cannot pass here merely because nobody finished watching.
    ads().setAutoOutcome(true);
    // Sixteen is the most a page holds.
    fillPage("Mub3", 16);
    for (int way = 0; way < 3; ++way) {
        const std::any offer(offerOf("Mub1"));
        if (way == 0) box->buyWay1(offer);
        if (way == 1) box->buyWay2(offer);
        if (way == 2) box->buyWay3(offer);
        // Gives an advertisement's outcome time to arrive before the page is counted.
        frame();
        EXPECT_EQ(onPage("Map1_1").size(), 16u) << way;
        EXPECT_EQ(owned("Coin"), "1000000") << way;
        EXPECT_EQ(owned("Crystal"), "100") << way;
    }
    EXPECT_EQ(ads().shownCount(), 0);

    // One off the page: the purchase goes through and the page is full again.
    Mub::CreatureInstanceSaved* last = onPage("Map1_1").back();
    // Taken off through the page that holds it, which leaves fifteen and so room for one egg.
    last->mapParent->removeCreature(last);
    ASSERT_EQ(onPage("Map1_1").size(), 15u);
    box->buyWay1(std::any(offerOf("Mub1")));
    EXPECT_EQ(onPage("Map1_1").size(), 16u);
    EXPECT_EQ(owned("Coin"), std::to_string(1000000 - 560));
}

TEST_F(CreatureShopTest, AnAdvertisementGivesAnEggOnlyWhenWatchedToTheEnd) {
    unlock(6);
    box->show();
    game().clearDirty();

    // None ready: nothing is shown.
    ads().setLoaded(false);
    box->buyWay3(std::any(offerOf("Mub2")));
    EXPECT_FALSE(ads().isShowing());
    EXPECT_EQ(ads().shownCount(), 0);

    ads().setLoaded(true);
    // Skipped: nothing given.
    box->buyWay3(std::any(offerOf("Mub2")));
    EXPECT_EQ(ads().showingPlacement(), "BuyCreature");
    ads().finish(false);
    // This frame delivers the outcome and also loads the next advertisement; without it the
    // following buyWay3 could find none ready.
    frame();
    EXPECT_EQ(eggsOf("Mub2", "Map1_1"), 0);

    // Watched: an egg, paid for by nobody and counted nowhere.
    box->buyWay3(std::any(offerOf("Mub2")));
    EXPECT_EQ(eggsOf("Mub2", "Map1_1"), 0);  // not before the advertisement ends
    ads().finish(true);
    frame();
    EXPECT_EQ(eggsOf("Mub2", "Map1_1"), 1);
    EXPECT_EQ(owned("Coin"), "1000000");
    EXPECT_EQ(owned("Crystal"), "100");
    EXPECT_EQ(counts("Mub2"), (Mub::CreatureInfoSaved::Counts{0, 0}));
    // The skipped one and the watched one; the attempt with none ready does not count.
    EXPECT_EQ(ads().shownCount(), 2);
}

TEST_F(CreatureShopTest, APageThatFilledWhileTheAdvertisementPlayedGetsNothing) {
    unlock(6);
    box->show();
    box->buyWay3(std::any(offerOf("Mub1")));
    // Filled after the advertisement started, when the page still had room. Room therefore has to
    // be checked again when the reward is due, or the page would end up with seventeen.
    fillPage("Mub3", 16);
    ads().finish(true);
    frame();
    EXPECT_EQ(eggsOf("Mub1", "Map1_1"), 0);
    EXPECT_EQ(onPage("Map1_1").size(), 16u);
}

TEST_F(CreatureShopTest, TheEggLandsOnTheCreaturesOwnPageWhateverPageIsShown) {
    unlock(14);  // offers Mub1 to Mub10: Mub7 on lives on the second page
    box->show();
    ASSERT_EQ(catalogue().getCreature("Mub7")->parentMap->itemID, "Map1_2");
    fillPage("Mub3", 16);  // the first page is full; the second is not
    // Succeeds although the first page is full: the room that matters is on the page of the
    // creature being bought.
    box->buyWay1(std::any(offerOf("Mub7")));
    EXPECT_EQ(eggsOf("Mub7", "Map1_2"), 1);
    EXPECT_EQ(eggsOf("Mub7", "Map1_1"), 0);
    EXPECT_EQ(counts("Mub7"), (Mub::CreatureInfoSaved::Counts{1, 0}));
}

TEST_F(CreatureShopTest, TheRowsButtonsBuyByTheirWay) {
    unlock(6);
    box->show();
    // Lets the advertisement opened by the last tap end as watched, without a call to finish().
    ads().setAutoOutcome(true);
    for (int i = 0; i < 30; ++i)
        frame();  // the dialog's fade ends
    ItemShopUI* r = row("Mub2");
    ASSERT_NE(r, nullptr);
    auto& input = engine::InputSystem::of(engine());
    // Presses and releases on the same point, which makes a tap and not a drag. The button's
    // position is read anew for each tap, and the frames after it let the click and what follows
    // from it take effect.
    const auto tapOn = [&](const char* button) {
        const engine::Vec3 at = r->gameObject().find(button)->worldPosition();
        input.press(at.x, at.y);
        input.release(at.x, at.y);
        frame();
        frame();
    };
    tapOn("BuyCoin");
    EXPECT_EQ(counts("Mub2"), (Mub::CreatureInfoSaved::Counts{1, 0}));
    tapOn("BuyCrystal");
    EXPECT_EQ(counts("Mub2"), (Mub::CreatureInfoSaved::Counts{1, 1}));
    tapOn("BuyAds");
    // One egg from each of the three ways, while the counts stay at one and one because the
    // advertisement's egg is not a purchase.
    EXPECT_EQ(eggsOf("Mub2", "Map1_1"), 3);
    EXPECT_EQ(counts("Mub2"), (Mub::CreatureInfoSaved::Counts{1, 1}));
    // Refreshed after each purchase, a row still holds one action per button.
    EXPECT_EQ(r->_onData.size(), 3u);
}

TEST_F(CreatureShopTest, ADragStartingAnywhereOnARowScrollsTheListAndBuysNothing) {
    unlock(14);  // ten rows: the list opens at its end with the cheapest rows above the window
    // Needed for the last case: without a ready advertisement the last row does not offer its
    // button.
    ads().setLoaded(true);
    box->show();
    for (int i = 0; i < 30; ++i)
        frame();  // the dialog's fade ends
    engine::ScrollView* scroll = box->_scrollView.get();
    const engine::Rect window = scroll->viewRect();
    auto& input = engine::InputSystem::of(engine());
    ItemShopUI* last = box->getActiveItems().back();
    struct Case {
        const char* on;      // the part of the last row the finger goes down on
        engine::Vec2 shift;  // from that part's centre
    };
    // An empty name stands for the row's card itself, with the shift choosing a spot on it that is
    // free of labels and buttons.
    const Case cases[] = {
        {"", {-360, 0}},      // the picture: the row's card itself
        {"Name", {0, 0}},     // a label
        {"", {0, -110}},      // the card's lower edge, under the labels
        {"BuyCoin", {0, 0}},  // the payment buttons
        {"BuyCrystal", {0, 0}}, {"BuyAds", {0, 0}},
    };
    for (const Case& c : cases) {
        box->show();  // back at the end of the list
        frame();
        const auto before = scroll->contentBounds();
        ASSERT_TRUE(before.has_value());
        // A list already near its start would pass the final check without having moved, so at
        // least 500 units have to be hidden above the window.
        ASSERT_GT(before->top(), window.top() + 500.0f) << "the list is not parked at its end";
        engine::SceneObject* part = *c.on ? last->gameObject().find(c.on) : &last->gameObject();
        ASSERT_NE(part, nullptr) << c.on;
        const engine::Vec3 centre = part->worldPosition();
        const engine::Vec2 from{centre.x + c.shift.x, centre.y + c.shift.y};
        // Down by more than the hidden part of the list, in one slow stroke.
        const float distance = before->top() - window.top() + 200.0f;
        input.press(from);
        frame();
        for (int k = 1; k <= 30; ++k) {
            // Thirty equal steps, one per frame: a 900 unit stroke moves 30 units at a time, as a
            // finger would, instead of jumping.
            input.move(from + engine::Vec2{0.0f, -distance * static_cast<float>(k) / 30.0f});
            frame();
        }
        // Released where the last step ended, so letting go adds no movement of its own.
        input.release(from + engine::Vec2{0.0f, -distance});
        // Time for the list to come to rest after the release.
        for (int i = 0; i < 120; ++i)
            frame();
        const auto after = scroll->contentBounds();
        ASSERT_TRUE(after.has_value());
        // The first row is back in the window, its top edge on the window's.
        EXPECT_NEAR(after->top(), window.top(), 1.0f) << "from " << (*c.on ? c.on : "the card");
        EXPECT_EQ(counts("Mub1"), (Mub::CreatureInfoSaved::Counts{0, 0})) << c.on;
        // Mub10 is the last row, where the finger goes down; Mub1 is the first row, which the
        // stroke brings into view. Neither may be bought.
        EXPECT_EQ(counts("Mub10"), (Mub::CreatureInfoSaved::Counts{0, 0})) << c.on;
        EXPECT_EQ(ads().shownCount(), 0) << c.on;
        EXPECT_EQ(owned("Coin"), "1000000") << c.on;
    }
}

}  // namespace
