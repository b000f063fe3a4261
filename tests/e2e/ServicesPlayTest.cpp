// End-to-end: the outside services played as a person meets them, on the built driver: a
// rewarded advertisement watched to the end and one skipped, a test purchase bought and one
// cancelled, and the remote configuration served by mub-timed changing the interstitial waits.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DriverProcess.hpp"
#include "Player.hpp"
#include "engine/net/ServerProcess.hpp"
#include "support/TempDir.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

// A player who went through the guide already (it holds every button off until it ends).
class GuidePlayed : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }
    Player player;
};

// The same player with the creature shop open.
class ShopOpen : public GuidePlayed {
  protected:
    void SetUp() override {
        GuidePlayed::SetUp();
        if (HasFatalFailure()) return;
        player.must("ads load-delay 0");
        player.must("ads ready on");
        const std::optional<std::string> shopButton = player.findActive("Shop", "UI/HUD");
        ASSERT_TRUE(shopButton.has_value()) << player.story();
        player.must("click " + *shopButton);
        player.wait(1.0);
        const std::optional<json> shop = player.dialog("BoxShopCreature");
        ASSERT_TRUE(shop.has_value()) << "the shop did not open\n" << player.story();
        shopPath = shop->value("path", "");
    }
    // Presses the shop's advertisement row; returns the advertisement card's dialog.
    std::optional<json> watchForAnEgg() {
        const std::optional<std::string> button = player.findActive("BuyAds", shopPath);
        if (!button) return std::nullopt;
        player.must("click " + *button);
        player.wait(0.5);
        return player.dialog("BoxHouseAd");
    }
    // The instances of the eggs on the page.
    std::set<std::string> eggs() {
        std::set<std::string> instances;
        for (const json& egg : player.eggs())
            instances.insert(egg.value("instance", ""));
        return instances;
    }
    // Closes the advertisement and returns how many eggs arrived with it (the eggs that come
    // by themselves every few seconds are left out by looking only at the moment it closes).
    std::size_t closeAndCountNewEggs() {
        const std::set<std::string> before = eggs();
        player.must("click UI/BoxHouseAd/Frame/Close");
        player.wait(0.3);
        std::size_t arrived = 0;
        for (const std::string& instance : eggs())
            arrived += before.count(instance) == 0 ? 1 : 0;
        return arrived;
    }

    std::string shopPath;
};

TEST_F(ShopOpen, AnAdvertisementGivesAnEggOnlyWhenWatchedToTheEnd) {
    // Closed at once: a skip, and nothing is given.
    std::optional<json> card = watchForAnEgg();
    ASSERT_TRUE(card.has_value()) << "no advertisement card\n" << player.story();
    EXPECT_EQ(card->value("title", ""), "Watch & earn") << card->dump();
    EXPECT_EQ(closeAndCountNewEggs(), 0u) << "a skipped advertisement gave an egg\n"
                                          << player.story();
    player.wait(0.3);
    EXPECT_FALSE(player.dialog("BoxHouseAd").has_value()) << player.story();
    EXPECT_EQ(player.must("ads")["showing"], nullptr);

    // Watched to the end of its countdown: one egg for one advertisement.
    card = watchForAnEgg();
    ASSERT_TRUE(card.has_value()) << player.story();
    const json playing = player.must("ads")["showing"];
    ASSERT_TRUE(playing.is_object()) << player.story();
    EXPECT_EQ(playing.value("placement", ""), "BuyCreature");
    player.wait(playing.value("secondsLeft", 15.0) + 0.2);
    EXPECT_EQ(closeAndCountNewEggs(), 1u) << "no egg arrived\n" << player.story();
    EXPECT_EQ(player.must("ads")["shown"], 2);
}

TEST_F(ShopOpen, WithNoAdvertisementToShowTheRowOffersNone) {
    player.closeAllDialogs();
    player.must("ads ready off");
    const std::optional<std::string> shopButton = player.findActive("Shop", "UI/HUD");
    ASSERT_TRUE(shopButton.has_value());
    player.must("click " + *shopButton);
    player.wait(1.0);
    EXPECT_FALSE(player.findActive("BuyAds", shopPath).has_value()) << player.story();
}

TEST_F(GuidePlayed, AProductBoughtAndOneCancelledInTheConfirmation) {
    player.must("iap buy noads");
    player.wait(0.5);
    const std::optional<json> dialog = player.dialog("BoxTestPurchase");
    ASSERT_TRUE(dialog.has_value()) << "no confirmation\n" << player.story();
    std::string texts;
    for (const json& t : dialog->value("texts", json::array()))
        texts += t.get<std::string>() + "\n";
    EXPECT_NE(texts.find("No advertisements"), std::string::npos) << texts;
    EXPECT_NE(texts.find("$2.99"), std::string::npos) << texts;
    EXPECT_NE(texts.find("No money is charged"), std::string::npos) << texts;
    player.must("click UI/BoxTestPurchase/Frame/Buy");
    player.wait(0.5);

    player.must("iap buy crystalpacksmall");
    player.wait(0.5);
    ASSERT_TRUE(player.dialog("BoxTestPurchase").has_value()) << player.story();
    player.must("click UI/BoxTestPurchase/Frame/Cancel");
    player.wait(0.5);

    const json store = player.must("iap");
    EXPECT_EQ(store["answered"],
              (json::array({{{"product", "noads"}, {"completed", true}},
                            {{"product", "crystalpacksmall"}, {"completed", false}}})))
        << store.dump();
    EXPECT_EQ(store["bought"], 1);
    EXPECT_TRUE(store["pending"].empty());
    EXPECT_FALSE(player.dialog("BoxTestPurchase").has_value());
}

TEST(RemoteConfigPlay, TheServicesServersConfigurationChangesTheInterstitialWaits) {
    mubtest::TempDir dir;
    const auto config = dir.path() / "config.json";
    std::ofstream(config) << R"({"time_delay_ads": "30,40,50", "time_bonus_evo": "60,90"})";
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"),
                        {"--port", "0", "--config", config.string()});
    mubtest::TempDir saves{mubtest::TempDir::Place::Memory};
    const mubtest::DriverRun run = mubtest::runDriver(
        {"--save-dir", saves.path().string(), "--nettime-url", timed.url(""), "--log", "error"},
        "ready\nwait 1\nremote\nads\nremote time_delay_ads 1,2\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.answers.size(), 6u) << run.out << run.err;
    const json& remote = run.answers[2];
    EXPECT_EQ(remote["fetches"], 2) << remote.dump();
    EXPECT_EQ(remote["lastFetch"]["status"], "success") << remote.dump();
    EXPECT_EQ(remote["values"]["time_delay_ads"], "30,40,50");
    EXPECT_EQ(remote["values"]["time_reward_ads"], "300,1500");  // not served: the default
    EXPECT_EQ(remote["applied"]["time_bonus_evo"], json::array({60, 90}));
    EXPECT_EQ(run.answers[3]["schedule"]["waits"], json::array({"30", "40", "50"}));
    EXPECT_FALSE(run.answers[4]["ok"].get<bool>()) << "the server's answers are its own";
}

}  // namespace
