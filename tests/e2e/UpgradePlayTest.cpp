// End-to-end: the upgrade dialog, played on the built driver as a person plays it: the HUD's
// upgrade button opens it, a row's button buys the next level with crystals, the row then
// tells the next price and change, and the game plays with the new level.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

bool shows(const json& dialog, const std::string& text) {
    const json texts = dialog.value("texts", json::array());
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns the restore timer of the first zone's eggs, or null.
json eggTimer(Player& player) {
    for (const json& timer : player.must("state").value("timers", json::array())) {
        if (timer.value("id", "") == "[Restore]Zone1/EggZone1") return timer;
    }
    return json();
}

TEST(UpgradePlay, RaisingTheWarmNestShowsItsNextPriceAndEggsComeSooner) {
    Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << player.story();
    player.closeAllDialogs();
    player.must("give Crystal 100");
    const std::int64_t crystals = player.quantity("Crystal");

    player.must("click UI/HUD/InGameHud/RightColumn/Upgrade");
    player.wait(1.0);
    std::optional<json> box = player.dialog("BoxUpgrade");
    ASSERT_TRUE(box) << player.dialogs();
    EXPECT_EQ(box->value("title", ""), "Upgrades");
    for (const char* text : {"Golden Nest", "Warm Nest", "Bigger Bank", "Crystal Merge", "8 => 7",
                             "20", "Level 0/5"}) {
        EXPECT_TRUE(shows(*box, text)) << text << " in " << *box;
    }

    // The rows stand in catalogue order: the warm nest is the second.
    player.must("click UI/BoxUpgrade/Frame/List/Rows/UpgradeRow#2/Buy");
    player.wait(0.5);
    EXPECT_EQ(player.quantity("Crystal"), crystals - 20);
    EXPECT_EQ(player.must("item UpgradeEggTime").value("level", -1), 1);
    box = player.dialog("BoxUpgrade");
    ASSERT_TRUE(box) << player.dialogs();
    for (const char* text : {"7 => 6", "40", "Level 1/5"}) {
        EXPECT_TRUE(shows(*box, text)) << text << " in " << *box;
    }

    // Back on the page, the next egg takes seven seconds instead of eight.
    player.closeAllDialogs();
    player.wait(9.0);
    const json timer = eggTimer(player);
    ASSERT_FALSE(timer.is_null()) << player.story();
    EXPECT_DOUBLE_EQ(timer.value("destinyIfHave", 0.0), 7.0);

    // The level is kept.
    player.restart();
    player.ready();
    EXPECT_EQ(player.must("item UpgradeEggTime").value("level", -1), 1);
    player.wait(9.0);
    EXPECT_DOUBLE_EQ(eggTimer(player).value("destinyIfHave", 0.0), 7.0) << player.story();
}

}  // namespace
