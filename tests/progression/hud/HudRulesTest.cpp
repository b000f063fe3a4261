// The HUD's own rules: counted show/hide, the evolution-pack button, the evolution-bonus
// cool-down, the not-enough panels, the timed offer icons, the boost rows, the merge bar,
// the bank without a box and the guide's hand.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "economy/BigAmount.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ChooseZoneLayer.hpp"
#include "progression/hud/HudFixture.hpp"
#include "shops/BoxShopCreature.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "ui/UIElement.hpp"

namespace {

using Mub::HUDManager;

class HudRulesTest : public mubtest::HudFixture {
  protected:
    engine::SceneObject& offers() { return *hud().attachMentPackageMultiplyBonus; }
    std::vector<std::string> offerNames() {
        std::vector<std::string> names;
        for (engine::SceneObject* icon : offers().children()) {
            // A destroyed icon can stay among the children for a while, so icons on their way out
            // are not counted.
            if (!icon->isBeingDestroyed()) names.push_back(icon->name());
        }
        return names;
    }
    bool open(const HUDManager::Panel& panel) {
        // The panel reference may be empty, which counts as closed. The check on the hierarchy
        // also makes a panel under a hidden parent count as closed.
        return panel && panel->gameObject().activeInHierarchy();
    }
};

TEST_F(HudRulesTest, AnObjectHiddenForTwoReasonsShowsOnlyOnceBothAreWithdrawn) {
    engine::SceneObject* button = ui().createChild("Button");
    struct Step {
        const char* reason;
        bool active;
        bool shownAfter;
    };
    // The steps share one button, so each builds on the holds left before it. After three steps
    // Tutorial and LimitFactor hold it. Withdrawing Tutorial leaves LimitFactor, withdrawing the
    // unheld Unknown changes nothing, and withdrawing LimitFactor shows the button. A plain count
    // of calls would go wrong here, because Tutorial is held twice but needs one withdrawal.
    const Step steps[] = {
        {"Tutorial", false, false},  {"LimitFactor", false, false},
        {"Tutorial", false, false},  // the same reason twice is held once
        {"Tutorial", true, false},   {"Unknown", true, false},
        {"LimitFactor", true, true}, {"Tutorial", true, true},
    };
    for (const Step& step : steps) {
        hud().ActiveObject(button, step.reason, step.active);
        EXPECT_EQ(button->activeSelf(), step.shownAfter)
            << step.reason << (step.active ? " withdrawn" : " held");
    }
}

TEST_F(HudRulesTest, TheIncomeButtonHidesAtTheLimitFactorAndStaysHiddenWithoutItsDialog) {
    engine::SceneObject* button = hud().btnSuperIncome.get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());  // no shop yet
    // The button needs boxShop to be set and does not care which panel it is, so an existing one
    // will do. refreshDialogButtons then applies the change to the button.
    hud().boxShop = hud().boxNotEnoughCoin.get();
    hud().refreshDialogButtons();
    EXPECT_TRUE(button->activeSelf());
    // The flag has the same sense as in ActiveObject: false hides the button for this reason and
    // true withdraws the reason.
    hud().factorGoldToBuyActive(HUDManager::kLimitFactor, false);
    EXPECT_FALSE(button->activeSelf());
    hud().factorGoldToBuyActive(HUDManager::kLimitFactor, true);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(HudRulesTest, EvolutionPackButtonFollowsZoneKindAndFlag) {
    // Its dialog exists, so only the zone rule decides.
    hud().boxEvolution = hud().boxNotEnoughCoin.get();
    hud().refreshDialogButtons();
    struct Case {
        const char* zone;
        const char* curentUnlock;
        bool bought;
        bool shown;
    };
    // The button needs a zone other than Zone1, a current kind numbered 5 or less, and a pack not
    // yet bought. Zone2 with Mub5 is the last that passes and Mub6 the first that fails. An empty
    // id or one without a number hides the button too.
    const Case cases[] = {
        {"Zone1", "Mub3", false, false}, {"Zone1", "Mub5", false, false},
        {"Zone2", "Mub5", false, true},  {"Zone2", "Mub6", false, false},
        {"Zone3", "Mub1", false, true},  {"Zone3", "Mub5", true, false},
        {"Zone2", "", false, false},     {"Zone2", "Mubx", false, false},
    };
    for (const Case& c : cases) {
        game().ZoneChoosed(c.zone);
        Mub::ZoneInfoSaved* info = database().getZoneInfo(c.zone);
        ASSERT_NE(info, nullptr) << c.zone;
        info->CurentUnlock(c.curentUnlock);
        // The flag is saved per zone, under a key such as "EvolutionZone3". It is written for each
        // row, false included, so an earlier row for the same zone has no influence.
        Mub::GameManager::saveSetting(std::string("Evolution") + c.zone, c.bought);
        hud().checkEvolutionPack();
        EXPECT_EQ(hud().btnEvlotion->activeSelf(), c.shown)
            << c.zone << " " << c.curentUnlock << (c.bought ? " bought" : "");
    }
}

TEST_F(HudRulesTest, ASecondEvolutionOfferDuringTheCoolDownIsIgnored) {
    int offers = 0;
    // Counts the offers instead of opening a dialog. The counter is captured by reference, so it
    // adds up over the calls below.
    hud().showEvoOffer = [&](const Mub::CreatureItem*, const Mub::CreatureItem*,
                             Mub::CreatureInstanceSaved*) { ++offers; };
    const auto* from = catalogue().getCreature("Mub3");
    const auto* to = catalogue().getCreature("Mub5");
    hud().showBoxEvo(from, to, nullptr);
    // No time passes between the two calls, so the cool-down begun by the first must already be in
    // force.
    hud().showBoxEvo(from, to, nullptr);
    EXPECT_EQ(offers, 1);

    // The cool-down is an ordinary timer in the player's database, and its presence is what blocks
    // further offers.
    const Mub::TimeCounterInfo* block = database().getTime(HUDManager::kEvolutionBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->autoRemoveIfToDestiny);
    EXPECT_TRUE(block->resetOnStart);
    // The length is checked as a range, not as one value: 300 s is allowed and 1500 s is not.
    EXPECT_GE(block->destinyIfHave, 300);
    EXPECT_LT(block->destinyIfHave, 1500);

    // Once the cool-down is over the next merge is offered again.
    database().removeTime(block);
    // Taking the timer out has the same effect as letting it run down, without playing several
    // minutes of frames.
    hud().showBoxEvo(from, to, nullptr);
    EXPECT_EQ(offers, 2);
}

TEST_F(HudRulesTest, NotEnoughOpensThePanelOfCoinsOrCrystalsOnly) {
    struct Case {
        const char* item;
        bool coinPanel;
        bool crystalPanel;
    };
    const Case cases[] = {{"Coin", true, false},
                          {"Crystal", false, true},
                          {"TicketSpin", false, false},
                          {nullptr, false, false}};
    for (const Case& c : cases) {
        // Both panels are closed before each row, so a panel left open by the row before cannot
        // satisfy the check.
        hud().boxNotEnoughCoin->closeActive(true);
        hud().boxNotEnoughCrystal->closeActive(true);
        // The last row passes a null item, which must open neither panel.
        hud().showBoxNotEnough(c.item ? catalogue().getItemInventory(c.item) : nullptr);
        EXPECT_EQ(open(hud().boxNotEnoughCoin), c.coinPanel) << (c.item ? c.item : "none");
        EXPECT_EQ(open(hud().boxNotEnoughCrystal), c.crystalPanel) << (c.item ? c.item : "none");
    }
    // Once a shop sells coins, missing coins open its coin page instead.
    std::vector<int> pages;
    hud().boxNotEnoughCoin->closeActive(true);
    // Setting this handler is what tells the HUD that a shop can sell coins. From then on page 0
    // is requested and the coin panel stays closed.
    hud().showShopPage = [&](int page) { pages.push_back(page); };
    hud().showBoxNotEnough(catalogue().getItemInventory("Coin"));
    EXPECT_EQ(pages, std::vector<int>{0});
    EXPECT_FALSE(open(hud().boxNotEnoughCoin));
}

TEST_F(HudRulesTest, FullSlotPanelTellsWhetherItIsOpen) {
    EXPECT_FALSE(hud().isBoxFullSlotOpen());
    hud().showBoxFullSlot();
    EXPECT_TRUE(hud().isBoxFullSlotOpen());
    // Closed with closeActive(true), the panel counts as closed at once, so no frames are needed
    // before the next check.
    hud().boxFullSlot->closeActive(true);
    EXPECT_FALSE(hud().isBoxFullSlotOpen());
}

TEST_F(HudRulesTest, TheFullPagePanelSaysWhichPageHasNoRoom) {
    auto& strings = engine().extension<engine::Localization>();
    strings.setStringsDir(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "strings");
    strings.setLanguage("en");
    Mub::BoxShopCreature* shop = Mub::buildBoxShopCreature(ui());
    frame();
    const std::string nextPage = strings.translate("hud.fullSlot.text");
    const std::string thisPage = strings.translate("hud.pageFull.text");
    // A missing string comes back as its own key. Without this check the comparisons below could
    // pass on a key instead of a real text.
    ASSERT_NE(thisPage, "hud.pageFull.text");
    // Reads the label afresh on each call, because the same panel is reused with a different
    // message.
    const auto shownText = [&] {
        return hud()
            .boxFullSlot->gameObject()
            .find("Frame/Message")
            ->getComponent<engine::Label>()
            ->text();
    };
    // Sixteen on the first page: the shop has no room for a Puffling there.
    while (database().getAllCreatureInstanceInAdress("Zone1", "Map1_1").size() < 16)
        place("Mub1");
    // Enough coins that the purchase can fail for lack of room alone. The amount is checked again
    // at the end, since a refused purchase must not cost anything.
    record("Coin").setQuantity(std::string("1000000"), true);
    // The any holds a copy of the shop entry, not a pointer to it.
    const std::any puffling(*catalogue().getZone("Zone1")->shopCreature->getInfoItem("Mub1"));

    struct Case {
        const char* opener;
        std::function<void()> open;
        // A reference to one of the two strings above, which live until the test ends and so
        // outlast the table.
        const std::string& text;
    };
    // The refused merge comes first and again last, after the panel has shown the other text. This
    // proves that each opener sets its own message and does not inherit the previous one.
    const Case cases[] = {
        {"a refused merge", [&] { hud().showBoxFullSlot(); }, nextPage},
        {"the shop", [&] { shop->buyWay1(puffling); }, thisPage},
        {"the full-page icon", [&] { hud().showBoxPageFull(); }, thisPage},
        {"a refused merge again", [&] { hud().showBoxFullSlot(); }, nextPage},
    };
    for (const Case& c : cases) {
        // Closing first makes sure that the open panel checked below was opened by this row.
        hud().boxFullSlot->closeActive(true);
        c.open();
        EXPECT_TRUE(hud().isBoxFullSlotOpen()) << c.opener;
        EXPECT_EQ(shownText(), c.text) << c.opener;
    }
    EXPECT_EQ(owned("Coin"), "1000000");
}

TEST_F(HudRulesTest, OneIconPerRunningMultiplyBonusOfTheChosenZone) {
    file("[MultiplyBonus]MultiplyBonus1/Mub3/Zone1", 600);
    file("[MultiplyBonus]MultiplyBonus2/Mub4/Zone2", 600);  // another zone
    file("[MultiplyBonus]NoSuchItem/Mub4/Zone1", 600);      // not in the catalogue
    file("[MultiplyBonus]MultiplyBonus2/Zone1", 600);       // not three parts
    // Called twice at once, then again after some frames: a repeated check must not add a second
    // icon for a timer that already has one.
    hud().checkExistMultiplyBonus();
    hud().checkExistMultiplyBonus();
    for (int i = 0; i < 5; ++i)
        frame();
    hud().checkExistMultiplyBonus();
    EXPECT_EQ(offerNames(), std::vector<std::string>{"[MultiplyBonus]MultiplyBonus1/Mub3/Zone1"});

    // Entering the other zone swaps the icons: Zone1's offer is not for this zone's pages.
    game().ZoneChoosed("Zone2");
    // The Zone2 timer was filed at the start and passed over until now, so switching zones is
    // enough to bring up its icon.
    hud().checkExistMultiplyBonus();
    // The frames give the old icon time to go and the new one time to settle before the names are
    // read.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(offerNames(), std::vector<std::string>{"[MultiplyBonus]MultiplyBonus2/Mub4/Zone2"});
}

TEST_F(HudRulesTest, AnOfferIconCountsDownAndGoesWhenItsTimerIsRemoved) {
    Mub::TimeCounterInfo& timer = file("[Package]StarterKit/Zone1", 300);
    hud().checkExistPackage();
    for (int i = 0; i < 3; ++i)
        frame();
    // Must hold before going on, because the first child is used as this timer's icon below.
    ASSERT_EQ(offerNames(), std::vector<std::string>{"[Package]StarterKit/Zone1"});
    // 60 of 300 s are counted, leaving 240 s, which is 0 hours, 4 minutes and 0 seconds.
    count(timer, 60);
    engine::SceneObject* icon = offers().child(0);
    auto* time = icon->find("Time")->getComponent<engine::Label>();
    EXPECT_EQ(time->text(), "0H 4M 0S");

    int opened = 0;
    hud().showPackageOffer = [&](const Mub::ShopItemInfo&) { ++opened; };
    // A tap on the icon opens its offer.
    icon->getComponent<engine::Button>()->onClick();
    EXPECT_EQ(opened, 1);

    database().removeTime(&timer);
    // Nothing else is called after the timer is removed: one frame has to be enough for the icon
    // to follow.
    frame();
    EXPECT_TRUE(offerNames().empty());
}

TEST_F(HudRulesTest, BoostRowsShowWhileTheirBoostRuns) {
    // Pairs each boost's timer id with the HUD field that shows it, using pointers to members so
    // that one loop covers the three rows.
    const std::pair<const char*, engine::Ref<engine::Label> HUDManager::*> cases[] = {
        {"[SuperInCome]2", &HUDManager::timeXInCome},
        {"[DiscountCreature]0.25", &HUDManager::timeDisCountCreature},
        {"[ReduceTimeEgg]0.5", &HUDManager::timeEggReduce},
    };
    for (const auto& [id, field] : cases) {
        engine::Label* label = (hud().*field).get();
        ASSERT_NE(label, nullptr) << id;
        // The whole row is shown or hidden, not the label, so the check looks at the label's
        // parent.
        engine::SceneObject* row = label->gameObject().parent();
        EXPECT_FALSE(row->activeSelf()) << id;
        // The timer runs 3735 s and 10 s are counted at once, leaving 3725 s: 3600 + 2 * 60 + 5,
        // shown as "1H 2M 5S".
        Mub::TimeCounterInfo& timer = file(id, 3725 + 10);
        count(timer, 10);
        EXPECT_TRUE(row->activeSelf()) << id;
        EXPECT_EQ(label->text(), "1H 2M 5S") << id;
        // The counted time now equals the full length, so the boost is over and its row must hide.
        count(timer, 3735);
        EXPECT_FALSE(row->activeSelf()) << id;
    }
}

TEST_F(HudRulesTest, MergeBarFillsWithMergesPerCrystal) {
    ASSERT_NE(hud().timeMixLimit, nullptr);
    const int limit = hud().timeMixLimit->getCurrentUnit();
    ASSERT_GT(limit, 0);
    game().MixingTime(limit / 2);
    hud().updateTimeMixing();
    // Whole-number division is used here as in the line that sets the merges, so an odd limit
    // works too: with a limit of 5, 2 merges fill 0.4 of the bar.
    EXPECT_FLOAT_EQ(hud().processTimeMixing->fillAmount(),
                    static_cast<float>(limit / 2) / static_cast<float>(limit));
    // Without a limit there is nothing to divide by: the bar stays empty.
    hud().timeMixLimit = nullptr;
    hud().updateTimeMixing();
    EXPECT_FLOAT_EQ(hud().processTimeMixing->fillAmount(), 0.0f);
}

TEST_F(HudRulesTest, BankCoinsArePaidAtOnceWhileThereIsNoBankBox) {
    const std::string before = owned("Coin");
    // The amount is passed as text and has to be added within the call, since no frame is played
    // before the check.
    hud().showBoxBank("500");
    EXPECT_EQ(Mub::BigAmount(owned("Coin")), Mub::BigAmount(before) + Mub::BigAmount(500));
}

TEST_F(HudRulesTest, GuideStepThreeSweepsTheHandUntilTheFirstPress) {
    engine::SceneObject& hand = *hud().hand;
    EXPECT_FALSE(hand.activeSelf());
    // The step has to be set before the routine starts, because checkGuide acts on the current
    // index. It then moves the index on to 4 by itself.
    game().GuideIndex(3);
    game().startRoutine(game().checkGuide());
    frame();
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_EQ(game().GuideIndex(), 4);
    for (int i = 0; i < 45; ++i)  // 0.75 s: half way through a sweep
        frame();
    // Half way through a sweep of 1.5 s the hand crosses the middle, and 20 units either way allow
    // for the frame on which it started.
    EXPECT_NEAR(hand.localPosition().x, 0.0f, 20.0f);
    EXPECT_NEAR(hand.localPosition().y, 0.0f, 20.0f);
    for (int i = 0; i < 60; ++i)  // and back at the start of the next sweep
        frame();
    // 105 frames are 1.75 s, about a quarter of a second into the second sweep, so the hand is
    // back on the left and has not yet reached the middle.
    EXPECT_LT(hand.localPosition().x, -100.0f);
    hud().hideHand();
    EXPECT_FALSE(hand.activeSelf());
}

TEST_F(HudRulesTest, TheHudStepsAsideWhileTheZoneChooserIsOpen) {
    // Built after the HUD, as the gameplay screen does; the HUD finds it a frame later.
    Mub::ChooseZoneLayer* chooser = Mub::buildChooseZoneLayer(ui());
    frame();
    engine::SceneObject& shown = *hud().inGameHud;
    EXPECT_TRUE(shown.activeSelf());
    chooser->container->showActive(true);
    // Checked without playing a frame: the HUD hides within the call that opens the chooser.
    EXPECT_FALSE(shown.activeSelf());
    chooser->container->close();
    for (int i = 0; i < 30; ++i)  // the close fades out first
        frame();
    EXPECT_TRUE(shown.activeSelf());
}

TEST_F(HudRulesTest, OnlyButtonsWithADialogAreShown) {
    auto shownChildren = [](engine::SceneObject& parent) {
        std::vector<std::string> names;
        for (engine::SceneObject* child : parent.children()) {
            if (child->activeSelf()) names.push_back(child->name());
        }
        return names;
    };
    engine::SceneObject& shown = *hud().inGameHud;
    // The list is compared in child order, so moving a button within the bar breaks this test as
    // surely as showing another one.
    EXPECT_EQ(shownChildren(*shown.find("BottomBar")),
              (std::vector<std::string>{"Shop", "Album", "Zones", "Save"}));
    EXPECT_TRUE(shownChildren(*shown.find("RightColumn")).empty());
    EXPECT_FALSE(hud().btnShopGold->activeSelf());

    // A wheel built later shows its button, and the button opens it.
    hud().boxWheel = hud().boxNotEnoughCrystal.get();
    hud().refreshDialogButtons();
    EXPECT_EQ(shownChildren(*shown.find("RightColumn")), std::vector<std::string>{"Wheel"});
    hud().btnWheel->getComponent<engine::Button>()->onClick();
    EXPECT_TRUE(open(hud().boxNotEnoughCrystal));
}

TEST_F(HudRulesTest, TheSaveButtonWritesTheChangedFilesAtOnceAndSaysSo) {
    record("Coin").addQuantity(std::string("25"), true);
    // Makes sure there is something to save. Otherwise the check after the click would pass even
    // if the button did nothing.
    ASSERT_TRUE(Mub::GameManager::isDirty());
    hud().inGameHud->find("BottomBar/Save")->getComponent<engine::Button>()->onClick();
    EXPECT_FALSE(Mub::GameManager::isDirty());
    // The cleared flag alone does not prove a write, so the inventory file must also exist in the
    // save directory.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / Mub::GameManager::kInventoryFile));
    // The note is hidden and not destroyed, so this reference is still valid after the two
    // seconds.
    engine::SceneObject& note = hud().savedNote->gameObject();
    EXPECT_TRUE(note.activeSelf());
    for (int i = 0; i < 120; ++i)  // 2 s: read, then faded away
        frame();
    EXPECT_FALSE(note.activeSelf());
}

}  // namespace
