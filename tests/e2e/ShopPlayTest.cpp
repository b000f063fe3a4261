// End-to-end: the common shop played as a person does, on the built driver: crystals bought
// by a test purchase and shown in the reward dialog, a purchase cancelled in the store's
// confirmation changing nothing, and a booster bought with crystals doubling the income the
// HUD shows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

// A player past the first-play guide (it holds every button off until it ends).
class ShopPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }

    // Opens the common shop with the HUD's button `button` (a path below "UI/HUD").
    void openWith(const std::string& part, const std::string& under) {
        const std::optional<std::string> button = player.findActive(part, under);
        ASSERT_TRUE(button.has_value()) << "no " << part << "\n" << player.story();
        player.must("click " + *button);
        // The fade in and the slide to the layer.
        player.wait(1.5);
        ASSERT_TRUE(player.must("shop")["open"].get<bool>()) << player.story();
    }
    // The row of the layer `shop` that sells `item`, as `shop` lists it.
    json row(const std::string& shop, const std::string& item) {
        const json shown = player.must("shop");
        for (const json& layer : shown["layers"]) {
            if (layer["shop"] != shop) continue;
            for (const json& r : layer["rows"]) {
                if (r["item"] == item) return r;
            }
        }
        ADD_FAILURE() << "no row for " << item << " in " << shop << "\n" << player.story();
        return json::object();
    }
    // Presses the first price of the row (it must be on screen, as for a finger).
    void buy(const json& r) {
        ASSERT_FALSE(r["prices"].empty()) << r.dump();
        const json& price = r["prices"][0];
        ASSERT_TRUE(price["onScreen"].get<bool>()) << r.dump();
        player.must("click " + price["path"].get<std::string>());
        player.wait(0.5);
    }
    static json withoutCoins(const json& inventory) {
        json kept = json::array();
        for (const json& record : inventory) {
            if (record.value("itemID", "") != "Coin") kept.push_back(record);
        }
        return kept;
    }
    std::string owned(const std::string& id) {
        return player.must("item " + id)["quantity"].get<std::string>();
    }

    Player player;
};

TEST_F(ShopPlayer, ACrystalPackBoughtByTestPurchaseArrivesWithTheRewardDialog) {
    const std::string before = owned("Crystal");
    openWith("Plus", "UI/HUD/InGameHud/TopBar/Crystal");
    const json pack = row("ShopCrystal", "CrystalPackSmall");
    EXPECT_EQ(pack["prices"][0]["price"], "$0.99") << pack.dump();
    EXPECT_EQ(pack["contents"], json::array({"60"})) << pack.dump();
    buy(pack);
    const std::optional<json> confirm = player.dialog("BoxTestPurchase");
    ASSERT_TRUE(confirm.has_value()) << player.story();
    player.must("click UI/BoxTestPurchase/Frame/Buy");
    player.wait(1.0);
    const std::optional<json> reward = player.dialog("BoxReward");
    ASSERT_TRUE(reward.has_value()) << player.story();
    EXPECT_EQ(reward->value("title", ""), "BUY SUCCESS");
    EXPECT_EQ(std::stoll(owned("Crystal")), std::stoll(before) + 60);
}

TEST_F(ShopPlayer, APurchaseCancelledInTheStoresConfirmationChangesNothing) {
    const json before = player.must("state")["database"];
    openWith("Plus", "UI/HUD/InGameHud/TopBar/Crystal");
    buy(row("ShopCrystal", "CrystalPackLarge"));
    ASSERT_TRUE(player.dialog("BoxTestPurchase").has_value()) << player.story();
    player.must("click UI/BoxTestPurchase/Frame/Cancel");
    player.wait(1.0);
    EXPECT_FALSE(player.dialog("BoxReward").has_value()) << player.story();
    EXPECT_FALSE(player.dialog("BoxTestPurchase").has_value());
    // Coins go on coming in from the creatures; everything else is as it was.
    EXPECT_EQ(withoutCoins(player.must("state")["database"]["inventory"]),
              withoutCoins(before["inventory"]));
}

TEST_F(ShopPlayer, ABoosterBoughtWithCrystalsDoublesTheIncomeOnTheHud) {
    player.must("give Crystal 40");
    const std::string before = owned("Crystal");
    openWith("Boosters", "UI/HUD/InGameHud/BottomBar");
    const json booster = row("ShopBooster", "BoostIncome1h");
    EXPECT_EQ(booster["prices"][0]["price"], "30");
    EXPECT_EQ(booster["prices"][0]["currency"], "Crystal");
    EXPECT_EQ(booster["time"], "1H");
    buy(booster);
    EXPECT_EQ(std::stoll(owned("Crystal")), std::stoll(before) - 30);
    // No dialog for a currency purchase: the HUD shows the boost running.
    EXPECT_FALSE(player.dialog("BoxReward").has_value()) << player.story();
    const json found = player.must("find SuperIncome");
    std::optional<json> timeRow;
    for (const json& object : found["objects"]) {
        if (object["path"].get<std::string>().find("Boosts") != std::string::npos) timeRow = object;
    }
    ASSERT_TRUE(timeRow.has_value()) << found.dump();
    EXPECT_TRUE((*timeRow)["activeInHierarchy"].get<bool>()) << timeRow->dump();
    const json time = player.must("scene " + (*timeRow)["path"].get<std::string>());
    EXPECT_NE(time.dump().find("0H 59M"), std::string::npos) << time.dump();
    // Buying again now would quadruple it: the income button says so.
    EXPECT_NE(player.must("scene UI/HUD").dump().find("\"x4\""), std::string::npos);
}

}  // namespace
