// The game manager's purchases (answers matched to requests ignoring case) and its remote
// values (applied at each fetch, a value of the wrong form keeping the one before).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AdsFixture.hpp"
#include "core/SceneManager.hpp"
#include "engine/services/OutsideServices.hpp"
#include "scenes/SplashSceneBuilder.hpp"

namespace {

using Mub::GameManager;

class PurchasesTest : public mubtest::AdsFixture {
  protected:
    PurchasesTest() {
        // The ids mix upper and lower case on purpose, so the tests can ask in other letters.
        store().setProducts(
            {{"BlockADS", engine::ProductKind::NonConsumable, "No ads", "$4.99"},
             {"crystal100", engine::ProductKind::Consumable, "100 crystals", "$0.99"}});
    }
};

TEST_F(PurchasesTest, AnAnswerForTheProductInOtherLettersReachesTheRequest) {
    std::vector<std::string> heard;
    game().RequestInappForItem("blockads",
                               [&](bool ok) { heard.push_back("a " + std::to_string(ok)); });
    // Asked again while waiting: only the first callback is kept, and no second purchase is
    // started over the one the buyer is confirming.
    game().RequestInappForItem("blockads",
                               [&](bool ok) { heard.push_back("b " + std::to_string(ok)); });
    ASSERT_TRUE(store().waiting().has_value());
    EXPECT_EQ(store().waiting()->id, "BlockADS");  // the store's own spelling
    // An open confirmation must not be answered by time passing, so a frame runs before checking
    // that nothing was heard.
    frame();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(store().askedCount(), 1);
    store().confirm(true);
    frame();
    // One entry only: callback b was dropped, not queued behind a. The 1 is how std::to_string
    // prints true.
    EXPECT_EQ(heard, (std::vector<std::string>{"a 1"}));
    EXPECT_TRUE(game().inappPending.empty());

    // The store's answers in capitals, straight from a platform backend.
    heard.clear();
    // Queued by hand, with no purchase started in the store, so that the two answer methods can be
    // called directly with ids in other letters.
    game().inappPending.push_back(
        {"crystal100", [&](bool ok) { heard.push_back("c " + std::to_string(ok)); }});
    game().inappPending.push_back(
        {"other", [&](bool ok) { heard.push_back("d " + std::to_string(ok)); }});
    game().PurchaseFailed("CRYSTAL100");
    // Heard without a frame in between, since PurchaseFailed calls back at once. Only the matching
    // request is answered; "other" keeps waiting for its own.
    EXPECT_EQ(heard, (std::vector<std::string>{"c 0"}));
    game().PurchaseComplete("Other");
    EXPECT_EQ(heard, (std::vector<std::string>{"c 0", "d 1"}));
}

TEST_F(PurchasesTest, ACancelledOrUnknownPurchaseAnswersNo) {
    struct Case {
        const char* product;
        std::optional<bool> buyerSays;
    };
    // The first product is known and the buyer refuses; the second is not in the list, so nobody
    // is asked and the no has to come without a confirmation.
    for (const Case& c : {Case{"crystal100", false}, Case{"nosuchthing", std::nullopt}}) {
        SCOPED_TRACE(c.product);
        std::optional<bool> heard;
        game().RequestInappForItem(c.product, [&](bool ok) { heard = ok; });
        // Tests whether the buyer says anything at all, not what is said: an optional holding
        // false still enters and cancels the purchase.
        if (c.buyerSays) store().confirm(*c.buyerSays);
        frame();
        EXPECT_EQ(heard, false);
        EXPECT_TRUE(game().inappPending.empty());
    }
    EXPECT_EQ(store().boughtCount(), 0);
    // Price lookup ignores case as well, and an unknown product gives an empty string instead of
    // failing.
    EXPECT_EQ(game().localizedPrice("CRYSTAL100"), "$0.99");
    EXPECT_EQ(game().localizedPrice("nosuchthing"), "");
}

class RemoteValuesTest : public mubtest::AdsFixture {};

TEST_F(RemoteValuesTest, AValueOfTheWrongFormKeepsTheOneBefore) {
    struct Case {
        const char* key;
        const char* value;
        bool applied;
    };
    // The rows run in order against one game, so each refused value meets the accepted one before
    // it: "10,,30" arrives while 10, 20, 30 is in force and must leave it whole. Spaces around
    // numbers are allowed, and "900,5" counts as valid with 900 taken from it. A row marked true
    // must differ from the value in force, or it would look refused.
    const Case cases[] = {
        {"time_bonus_evo", "60,90", true},      {"time_bonus_evo", "60", false},
        {"time_bonus_evo", "60,90,120", false}, {"time_bonus_evo", "a,b", false},
        {"time_reward_ads", " 40 , 50 ", true}, {"time_switch_app", "7,x", false},
        {"time_delay_ads", "10,20,30", true},   {"time_delay_ads", "10,,30", false},
        {"time_delay_ads", "", false},          {"time_magic_case", "900,5", true},
        {"time_magic_case", "soon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.value + "\"");
        // make_tuple copies the values, so this snapshot stays as it was while the fetch changes
        // the game's own fields.
        const auto before = std::make_tuple(
            game().randomTimeBosnusEvolution, game().randomTimeRewardAds,
            game().randomTimeSwitchApp, game().arrayTimeShowADS, game().TimeAFKShowBoxTreasure());
        remote().setValue(c.key, c.value);
        completeFetches();  // the second fetch's completion applies what the first brought
        const auto after = std::make_tuple(
            game().randomTimeBosnusEvolution, game().randomTimeRewardAds,
            game().randomTimeSwitchApp, game().arrayTimeShowADS, game().TimeAFKShowBoxTreasure());
        // Comparing all five values also catches a refused value that disturbs a setting other
        // than its own.
        EXPECT_EQ(before != after, c.applied);
    }
    EXPECT_EQ(game().randomTimeBosnusEvolution, (std::pair<int, int>{60, 90}));
    EXPECT_EQ(game().randomTimeRewardAds, (std::pair<int, int>{40, 50}));
    EXPECT_EQ(game().arrayTimeShowADS, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(game().TimeAFKShowBoxTreasure(), 900);
    // The delay is drawn from the pair with the upper end left out, so 60 can come up but 90
    // cannot.
    const int drawn = game().TimeDelayBonusEvolution();
    EXPECT_GE(drawn, 60);
    EXPECT_LT(drawn, 90);
}

// With the scene manager up, the game fetches twice once "Main" is ready: the first answer
// applies the defaults, the second the values the first fetch brought.
TEST_F(RemoteValuesTest, TheGameFetchesTwiceAndTheSecondAnswerBringsTheServersValues) {
    remote().setValue("time_delay_ads", "30,40");
    remote().setValue("time_bonus_evo", "5,6");
    Mub::SceneManager* scenes = Mub::SplashSceneBuilder::buildSceneManager(engine().activeScene());
    // The frames below are counted one by one, so the outside services' check is waited for before
    // the first of them.
    engine::OutsideServices::of(engine()).waitForCheck();
    ASSERT_NE(scenes->app.load(), nullptr);
    frame();  // the fetch starts
    frame();  // and its answer arrives
    EXPECT_EQ(game().indexFecth, 1);
    // The server's "30,40" is already set, yet the first answer still shows the defaults; the new
    // list appears only with the second answer, one frame later.
    EXPECT_EQ(game().arrayTimeShowADS, (std::vector<std::string>{"200", "230", "240"}));
    EXPECT_EQ(game().randomTimeSwitchApp, (std::pair<int, int>{300, 1500}));  // the default
    frame();
    EXPECT_EQ(game().indexFecth, 2);
    EXPECT_EQ(game().arrayTimeShowADS, (std::vector<std::string>{"30", "40"}));
    EXPECT_EQ(game().randomTimeBosnusEvolution, (std::pair<int, int>{5, 6}));
    // Two more seconds of frames show that the second answer does not start a third fetch.
    runFor(2);
    EXPECT_EQ(remote().fetchCount(), 2);
}

TEST_F(RemoteValuesTest, UnreachableOrThrottledTheDefaultsStay) {
    for (bool throttled : {false, true}) {
        SCOPED_TRACE(throttled);
        remote().setValue("time_delay_ads", "1,2");
        // Failing is switched off in the throttled round, so each round has a single cause and the
        // reported failure can be told apart: Other first, Throttled second.
        remote().setFailing(!throttled);
        if (throttled) remote().throttleNext(3600);
        completeFetches();
        // "1,2" was set before the fetches, so seeing the default list proves that a failed fetch
        // brings nothing in, even though its completion still reaches the game.
        EXPECT_EQ(game().arrayTimeShowADS, (std::vector<std::string>{"200", "230", "240"}));
        const engine::FetchInfo last = engine::RemoteConfig::of(engine()).lastFetch();
        EXPECT_EQ(last.status, engine::FetchStatus::Failure);
        EXPECT_EQ(last.failure,
                  throttled ? engine::FetchFailure::Throttled : engine::FetchFailure::Other);
    }
}

}  // namespace
