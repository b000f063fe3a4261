// The engine's outside services as a game meets them: the house-advertisement player, the
// test store and the remote configuration with its scripted fetcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/TestStore.hpp"
#include "support/TempDir.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class OutsideServicesTest : public ::testing::Test {
  protected:
    // The wall clock is replaced before a test asks the engine for a service, so no result hangs
    // on the machine's real time.
    OutsideServicesTest() { engine.setWallClock(std::make_unique<engine::ManualWallClock>()); }
    // Turns seconds into the nearest whole number of frames: 2.9 s gives 174 ticks and kFrame
    // exactly one. Adding 0.5 before the cast keeps a quotient just under a whole number from
    // losing a frame.
    void runFor(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            engine.tick(kFrame);
    }
    engine::Engine engine;
};

// What the end listener was told, kept so that it can be checked after the tick that delivered it.
// The network name is checked inside the listener instead.
struct Ended {
    engine::AdKind kind;
    std::string placement;
    bool completed;
};

TEST_F(OutsideServicesTest, ClosingTheAdvertisementBeforeItsEndIsASkipAfterItAWatch) {
    struct Case {
        engine::AdKind kind;
        double closedAfter;
        bool completed;
    };
    // Rewarded ones are set to 10 s below, so closing at 3 s is a skip and closing at 10.2 s is
    // past the end.
    const Case cases[] = {
        {engine::AdKind::Rewarded, 3.0, false},
        {engine::AdKind::Rewarded, 10.2, true},
        {engine::AdKind::Interstitial, 1.0, true},  // nothing to miss: every end counts
    };
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine);
    ads.setSeconds(engine::AdKind::Rewarded, 10);
    std::vector<Ended> heard;
    ads.setEndListener([&](engine::AdKind kind, const std::string& network,
                           const std::string& placement, bool completed) {
        EXPECT_EQ(network, engine::HouseAdPlayer::kNetwork);
        heard.push_back({kind, placement, completed});
    });
    std::vector<std::string> view;
    // The three callbacks leave one ordered trail: opening, the seconds left, closing. Zero
    // seconds left is written as "done".
    ads.setView(
        {[&](const engine::HouseAdPlayer::Showing& s) { view.push_back("open " + s.placement); },
         [&](double left) { view.push_back(left > 0 ? "counting" : "done"); },
         [&] { view.push_back("close"); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedAfter);
        heard.clear();
        view.clear();
        // Puts an advertisement in place directly, so the case need not request one and wait out
        // its load time.
        ads.setLoaded(c.kind, true);
        ASSERT_TRUE(ads.show(c.kind, "Bank"));
        EXPECT_FALSE(ads.show(c.kind, "Bank"));  // one at a time
        runFor(c.closedAfter);
        ASSERT_TRUE(ads.closePressed());
        EXPECT_FALSE(ads.isShowing());
        EXPECT_TRUE(heard.empty());  // never inside the call
        // Closing ends the showing at once, but the listener hears of it only in the next tick.
        runFor(kFrame);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].completed, c.completed);
        EXPECT_EQ(heard[0].placement, "Bank");
        EXPECT_EQ(view.front(), "open Bank");
        EXPECT_EQ(view.back(), "close");
        // The countdown reaches zero only in the 10.2 s case. The interstitial counts as completed
        // although its view never said "done".
        EXPECT_EQ(std::count(view.begin(), view.end(), "done") > 0,
                  c.completed && c.kind == engine::AdKind::Rewarded);
    }
}

TEST_F(OutsideServicesTest, LoadsTakeTheirTimeAndMayFindNothing) {
    engine::HouseAdPlayer& ads = engine::HouseAdPlayer::of(engine);
    ads.setLoadSeconds(3);
    ads.request(engine::AdKind::Rewarded);
    // The two spans straddle the 3 s load time, 174 frames and then 186 against 180, so rounding
    // to frames cannot tip the result.
    runFor(2.9);
    EXPECT_FALSE(ads.isLoaded(engine::AdKind::Rewarded));
    runFor(0.2);
    EXPECT_TRUE(ads.isLoaded(engine::AdKind::Rewarded));
    EXPECT_FALSE(ads.isLoaded(engine::AdKind::Interstitial));

    ads.setFill(false);
    ads.request(engine::AdKind::Interstitial);
    // More than three load times pass, so the empty result is a lack of fill and not a load still
    // on its way.
    runFor(10);
    EXPECT_FALSE(ads.isLoaded(engine::AdKind::Interstitial));
    EXPECT_FALSE(ads.show(engine::AdKind::Interstitial, "Interstitial"));

    // A watched rewarded one makes room for the next, which loads by itself.
    ads.setFill(true);
    // Scripts the outcome of the next showing: it ends as watched one frame later without
    // closePressed. The plan serves a single showing, so it is already empty once show returns.
    ads.planNext(true);
    ASSERT_TRUE(ads.show(engine::AdKind::Rewarded, "EvoMub"));
    EXPECT_FALSE(ads.plannedNext().has_value());  // used up
    runFor(kFrame);
    EXPECT_FALSE(ads.isShowing());
    // Nothing is requested here; the wait only covers the 3 s load that the player started itself.
    runFor(3.1);
    EXPECT_TRUE(ads.isLoaded(engine::AdKind::Rewarded));
}

// Adds a store to the engine fixture, with the buyer's view and the game's outcomes kept in
// separate lists. A test can so tell when the buyer was asked from when the game was told.
class TestStoreTest : public OutsideServicesTest {
  protected:
    TestStoreTest() {
        store.initialize();
        store.setOutcomeListener([this](const std::string& id, bool completed, const std::string&) {
            heard.push_back(id + (completed ? " bought" : " failed"));
        });
        store.setView({[this](const engine::StoreProduct& p) { view.push_back("open " + p.id); },
                       [this] { view.push_back("close"); }});
    }
    // The base class, and with it the engine, is built first, and member initialisers run before
    // the constructor's body, so the body can already use the store.
    engine::TestStore& store = engine::TestStore::of(engine);
    std::vector<std::string> heard;
    std::vector<std::string> view;
};

TEST_F(TestStoreTest, TheShippedProductListReadsWhole) {
    ASSERT_TRUE(
        store.loadProducts(std::filesystem::path(MUB_SOURCE_DIR) / "content/store/products.json"));
    ASSERT_FALSE(store.products().empty());
    for (const engine::StoreProduct& product : store.products()) {
        SCOPED_TRACE(product.id);
        // A search backwards from position 0 can match only there, so this means that the price
        // begins with the dollar sign.
        EXPECT_EQ(product.price.rfind('$', 0), 0u);
        EXPECT_FALSE(product.title.empty());
        // The game asks for catalogue IDs in small letters.
        for (char c : product.id)
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c)));
    }
}

TEST_F(TestStoreTest, AProductListWithFaultsKeepsItsSoundEntries) {
    mubtest::TempDir dir;
    const auto path = dir.path() / "products.json";
    std::ofstream(path) << R"({"products":[
        {"id":"gems","kind":"consumable","title":"Gems","price":"$1.99"},
        {"id":"nokind","title":"No kind","price":"$1"},
        {"id":"weird","kind":"forever","title":"Weird","price":"$1"},
        {"kind":"one-time","title":"No id","price":"$1"},
        {"id":"pass","kind":"subscription","title":"Pass","price":"$2.99"}]})";
    // Faulty entries are dropped one by one and the load still succeeds. Of the five, one has no
    // kind, one an unknown kind and one no id, so gems and pass remain in file order and pass sits
    // at index 1.
    ASSERT_TRUE(store.loadProducts(path));
    ASSERT_EQ(store.products().size(), 2u);
    EXPECT_EQ(store.products()[1].kind, engine::ProductKind::Subscription);

    // This is valid JSON, but an array at the top instead of an object with a product list. The
    // whole file is refused and the two products loaded before stay.
    std::ofstream(path) << R"(["not", "a", "list"])";
    EXPECT_FALSE(store.loadProducts(path));
    EXPECT_EQ(store.products().size(), 2u);  // kept
    EXPECT_FALSE(store.loadProducts(dir.path() / "missing.json"));
}

TEST_F(TestStoreTest, EveryPurchaseWaitsForTheBuyersAnswer) {
    store.setProducts({{"gems", engine::ProductKind::Consumable, "Gems", "$1.99"}});
    store.buy("gems");
    EXPECT_EQ(view, (std::vector<std::string>{"open gems"}));
    store.buy("gems");  // another while one waits
    // This id is not in the product list, so it is refused too. Both refusals are heard in the
    // order asked, while the first purchase goes on waiting.
    store.buy("nothing");
    runFor(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"gems failed", "nothing failed"}));
    ASSERT_TRUE(store.waiting().has_value());

    heard.clear();
    EXPECT_TRUE(store.confirm(true));
    // The first answer settled the purchase, so there is nothing left to confirm.
    EXPECT_FALSE(store.confirm(true));
    runFor(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"gems bought"}));
    EXPECT_EQ(view.back(), "close");

    heard.clear();
    // A planned answer takes the buyer's place: the purchase fails without a call to confirm, and
    // the count of bought products stays at the one confirmed earlier.
    store.planNext(false);
    store.buy("gems");
    runFor(kFrame * 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"gems failed"}));
    EXPECT_EQ(store.boughtCount(), 1);
    EXPECT_FALSE(store.waiting().has_value());
}

TEST_F(OutsideServicesTest, AFetchAskedWhileOneIsOutIsPendingAndAThrottleHoldsFetchesBack) {
    engine::RemoteConfig& remote = engine::RemoteConfig::of(engine);
    engine::ScriptedRemoteFetcher& served = engine::ScriptedRemoteFetcher::of(engine);
    remote.setDefaults({{"time_delay_ads", "200,230,240"}});
    served.setValue("time_delay_ads", "5,6");
    std::vector<engine::FetchStatus> heard;
    auto record = [&heard](const engine::FetchInfo& info) { heard.push_back(info.status); };
    // A cache lifetime of 0 makes the fetch ask anew. The second call comes before any tick, while
    // the first is still out, and both callbacks have run after one frame.
    remote.fetch(0, record);
    remote.fetch(0, record);
    runFor(kFrame);
    EXPECT_EQ(heard, (std::vector<engine::FetchStatus>{engine::FetchStatus::Success,
                                                       engine::FetchStatus::Pending}));
    EXPECT_EQ(remote.value("time_delay_ads"), "200,230,240");  // fetched, not yet active
    EXPECT_TRUE(remote.activate());
    // Activating reports whether fetched values were waiting to be put to use; the call before has
    // just used them up.
    EXPECT_FALSE(remote.activate());
    EXPECT_EQ(remote.value("time_delay_ads"), "5,6");
    EXPECT_EQ(remote.value("unknown"), std::nullopt);

    // A cache lifetime answers from what came last, without asking.
    const int asked = served.fetchCount();
    // The last success is a frame old, far younger than 3600 s, so the answer is Success although
    // the fetcher's count does not move.
    remote.fetch(3600, record);
    runFor(kFrame);
    EXPECT_EQ(served.fetchCount(), asked);
    EXPECT_EQ(heard.back(), engine::FetchStatus::Success);

    served.throttleNext(60);
    remote.fetch(0, record);
    runFor(kFrame);
    EXPECT_EQ(remote.lastFetch().failure, engine::FetchFailure::Throttled);
    remote.fetch(0, record);  // still throttled: not even asked
    runFor(kFrame);
    // Only the fetch that met the throttle reached the fetcher. The one after it was answered from
    // the remembered hold, with the same failure.
    EXPECT_EQ(served.fetchCount(), asked + 1);
    EXPECT_EQ(remote.lastFetch().failure, engine::FetchFailure::Throttled);
    // Passes the 60 s hold with a second to spare, all in simulated frames, so the next fetch goes
    // through.
    runFor(61);
    remote.fetch(0, record);
    runFor(kFrame);
    EXPECT_EQ(heard.back(), engine::FetchStatus::Success);
    EXPECT_EQ(remote.value("time_delay_ads"), "5,6");  // the active values stay until activated
}

}  // namespace
