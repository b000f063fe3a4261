// The game manager's advertisements: loading with its 5-second answer, watching with every
// caller hearing the one outcome, the interstitial schedule and the reward-box offer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/ui/Panel.hpp"
#include "progression/HUDManager.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "ui/UIElement.hpp"

namespace {

using Mub::GameManager;

class AdvertisementsTest : public mubtest::AdsFixture {};

TEST_F(AdvertisementsTest, LoadingAnswersWhenTheAdvertisementLoadsOrAfterFiveSeconds) {
    struct Case {
        const char* name;
        bool fill;
        double loadSeconds;
        bool answer;
        double answeredAfter;  // seconds
    };
    const Case cases[] = {
        {"loads after 2 s", true, 2.0, true, 2.0},
        {"never loads", false, 2.0, false, 5.0},
        {"loads too late", true, 7.0, false, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads().setLoaded(false);
        ads().setFill(c.fill);
        ads().setLoadSeconds(c.loadSeconds);
        std::optional<bool> heard;
        double heardAt = 0;
        const double asked = Mub::TimeCounter::CounterValue();
        game().LoadRewardADS("BoxRewardADS", [&](bool loaded) {
            heard = loaded;
            heardAt = Mub::TimeCounter::CounterValue() - asked;
        });
        runFor(c.answeredAfter - 0.1);
        EXPECT_FALSE(heard.has_value());
        runFor(0.2);
        ASSERT_TRUE(heard.has_value());
        EXPECT_EQ(*heard, c.answer);
        EXPECT_NEAR(heardAt, c.answeredAfter, 0.05);
        runFor(c.loadSeconds);  // a late load must not answer again
    }

    // Already loaded: true on the next frame, never inside the call.
    ads().setLoaded(true);
    std::optional<bool> heard;
    game().LoadRewardADS("BoxRewardADS", [&](bool loaded) { heard = loaded; });
    EXPECT_FALSE(heard.has_value());
    frame();
    EXPECT_EQ(heard, true);
}

TEST_F(AdvertisementsTest, EveryCallerWaitingForTheAdvertisementHearsItsOneOutcomeInOrder) {
    ads().setLoaded(true);
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        std::vector<std::string> heard;
        game().WatchRewardADS("MagicCase",
                              [&](bool w) { heard.push_back("first " + std::to_string(w)); });
        game().WatchRewardADS("Bank",
                              [&](bool w) { heard.push_back("second " + std::to_string(w)); });
        EXPECT_TRUE(game().IsShowingADS());
        EXPECT_EQ(ads().showingPlacement(), "MagicCase");  // one advertisement for both
        EXPECT_EQ(ads().shownCount(), watched ? 2 : 1);
        frame();
        EXPECT_TRUE(heard.empty());
        ads().finish(watched);
        frame();
        const std::string w = std::to_string(watched);
        EXPECT_EQ(heard, (std::vector<std::string>{"first " + w, "second " + w}));
        EXPECT_FALSE(game().IsShowingADS());
        EXPECT_TRUE(game().resultWatch.empty());
        ads().setLoaded(true);
    }
    // Watching keeps interstitials away for two minutes.
    EXPECT_NEAR(counter().breakTime, GameManager::kAdvertisementBreak, 0.1);
}

TEST_F(AdvertisementsTest, NothingToShowAnswersNotWatched) {
    ads().setLoaded(false);
    std::optional<bool> heard;
    game().WatchRewardADS("BuyCreature", [&](bool watched) { heard = watched; });
    EXPECT_FALSE(heard.has_value());
    frame();
    EXPECT_EQ(heard, false);
    EXPECT_FALSE(game().IsShowingADS());
}

// Plays `changes` screen changes; returns whether an interstitial came on screen.
bool screenChanges(GameManager& game, engine::HouseAdPlayer& ads, int changes) {
    for (int i = 0; i < changes; ++i) {
        game.UpdateAdsTrigger();
        if (ads.isShowing()) return true;
    }
    return false;
}

TEST_F(AdvertisementsTest, InterstitialsWaitTheRemoteTimesAndTenScreenChanges) {
    ads().setLoaded(true);
    completeFetches();
    // The first wait: nothing before 200 s, however many screens change.
    runFor(199);
    EXPECT_FALSE(game().isInterstitialScheduled());
    EXPECT_FALSE(screenChanges(game(), ads(), 20));
    runFor(2);
    ASSERT_TRUE(game().isInterstitialScheduled());
    // 20 changes counted already: the next one shows it.
    ASSERT_TRUE(screenChanges(game(), ads(), 1));
    EXPECT_EQ(ads().showing()->kind, engine::AdKind::Interstitial);
    ads().finish(true);
    frame();
    EXPECT_FALSE(game().IsShowingADS());

    for (double wait : {230.0, 240.0, 240.0}) {
        SCOPED_TRACE(wait);
        ads().setLoaded(engine::AdKind::Interstitial, true);
        runFor(wait - 1);
        EXPECT_FALSE(game().isInterstitialScheduled());
        runFor(2);
        ASSERT_TRUE(game().isInterstitialScheduled());
        // The count starts again at one after an interstitial: eight changes show nothing,
        // the ninth (the tenth counted) shows the next one.
        EXPECT_FALSE(screenChanges(game(), ads(), 8));
        ASSERT_TRUE(screenChanges(game(), ads(), 1));
        ads().finish(true);
        frame();
    }
}

TEST_F(AdvertisementsTest, TheScheduleWaitsForTheInterstitialToLoadAndForTheBreak) {
    completeFetches();
    ads().setLoaded(false);
    ads().setFill(false);
    runFor(201);
    EXPECT_FALSE(game().isInterstitialScheduled());  // nothing to show: it keeps asking
    ads().setFill(true);
    runFor(5 + 2 + 0.5);
    EXPECT_TRUE(game().isInterstitialScheduled());
    EXPECT_TRUE(screenChanges(game(), ads(), 10));
    ads().finish(true);
    frame();

    // A rewarded advertisement watched late in the next wait keeps the interstitial two
    // minutes away from it.
    runFor(200);
    ads().setLoaded(true);
    game().WatchRewardADS("Bank", nullptr);
    ads().finish(true);
    frame();
    runFor(31);  // the 230 s are over, the break is not
    EXPECT_FALSE(game().isInterstitialScheduled());
    runFor(120 - 31 + 6);  // the break is over, and the schedule has looked again
    EXPECT_TRUE(game().isInterstitialScheduled());
}

TEST_F(AdvertisementsTest, BlockedAdvertisementsStopTheScheduleAtItsNextStep) {
    ads().setLoaded(true);
    completeFetches();
    runFor(100);
    GameManager::saveSetting(GameManager::kBlockAdsKey, 1);
    runFor(300);
    EXPECT_FALSE(game().isInterstitialScheduled());
    EXPECT_FALSE(screenChanges(game(), ads(), 20));

    // Made ready before the block: still none shows.
    GameManager::saveSetting(GameManager::kBlockAdsKey, 0);
    completeFetches();
    runFor(201);
    ASSERT_TRUE(game().isInterstitialScheduled());
    GameManager::saveSetting(GameManager::kBlockAdsKey, 2);
    EXPECT_FALSE(screenChanges(game(), ads(), 20));
}

TEST_F(AdvertisementsTest, ComingBackToTheAppEndsTheAdvertisementsHoldAndStartsTheCoolDown) {
    game().randomTimeSwitchApp = {300, 300};
    game().IsShowingADS(true);
    runFor(1);
    engine().applicationFocus(false);
    engine().applicationFocus(true);
    EXPECT_FALSE(game().IsShowingADS());  // only the hold ends: it was just changed
    EXPECT_EQ(database().timeCollection.find("[Block]SwitchAppADS"), nullptr);

    runFor(125);
    engine().applicationFocus(false);
    engine().applicationFocus(true);
    EXPECT_TRUE(game().IsShowingADS());
    runFor(1.1);
    EXPECT_FALSE(game().IsShowingADS());
    const Mub::TimeCounterInfo* block = database().timeCollection.find("[Block]SwitchAppADS");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->destinyIfHave, 300);
    EXPECT_TRUE(block->resetOnStart);

    // While the cool-down runs, coming back changes nothing.
    runFor(125);
    engine().applicationFocus(false);
    engine().applicationFocus(true);
    EXPECT_FALSE(game().IsShowingADS());
}

class RewardBoxOfferTest : public mubtest::AdsFixture {
  protected:
    RewardBoxOfferTest() {
        engine::SceneObject* hudObject = engine().activeScene().createObject("HUD");
        hud = hudObject->addComponent<Mub::HUDManager>();
        engine::SceneObject* box = engine().activeScene().createObject("BoxRewardADS");
        box->addComponent<engine::Panel>();
        element = box->addComponent<KepaEngine::Tools::UIElement>();
        box->setActive(false);
        hud->boxRewardADS = engine::Ref<KepaEngine::Tools::UIElement>(element);
        game().randomTimeRewardAds = {600, 600};
        ads().setLoaded(true);
    }
    void reach(const std::string& kind) {
        database().getZoneInfo(game().ZoneChoosed())->CurentUnlock(kind);
    }
    bool offered() { return database().timeCollection.find("[Block]RewardADS") != nullptr; }

    Mub::HUDManager* hud = nullptr;
    KepaEngine::Tools::UIElement* element = nullptr;
};

TEST_F(RewardBoxOfferTest, TheRewardBoxIsOfferedPastTheSeventhKindAfterThirtySeconds) {
    struct Case {
        const char* reached;
        double playedSeconds;
        bool offered;
    };
    const Case cases[] = {
        {"Mub8", 29.0, false},  // too early in the run
        {"Mub7", 31.0, false},  // the seventh kind is not enough
        {"Mub", 31.0, false},   // no number at all
        {"Mub8", 31.0, true},
    };
    double played = Mub::TimeCounter::CounterValue();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reached) + " after " + std::to_string(c.playedSeconds));
        reach(c.reached);
        runFor(c.playedSeconds - played);
        played = c.playedSeconds;
        game().tryShowBoxRewardAds();
        EXPECT_EQ(offered(), c.offered);
    }
    const Mub::TimeCounterInfo* block = database().timeCollection.find("[Block]RewardADS");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->destinyIfHave, 600);
    EXPECT_TRUE(block->autoRemoveIfToDestiny);

    // The HUD offers the box; the player's tap on the offer plays its advertisement, and the
    // box opens once it was watched.
    EXPECT_TRUE(hud->isRewardBoxOffered());
    EXPECT_FALSE(ads().isShowing());
    hud->openBoxRewardADS();
    EXPECT_EQ(ads().showingPlacement(), "BoxRewardADS");
    ads().finish(true);
    frame();
    EXPECT_TRUE(element->gameObject().activeSelf());

    // Not again while the cool-down runs.
    const int shown = ads().shownCount();
    ads().setLoaded(true);
    game().tryShowBoxRewardAds();
    EXPECT_EQ(ads().shownCount(), shown);
}

TEST_F(RewardBoxOfferTest, WithNoAdvertisementReadyTheHudAsksForOne) {
    reach("Mub9");
    runFor(31);
    ads().setLoaded(false);
    game().tryShowBoxRewardAds();
    EXPECT_TRUE(offered());
    EXPECT_FALSE(ads().isShowing());
    EXPECT_EQ(game().resultLoad.size(), 1u);
}

}  // namespace
