// End-to-end: the magic case, played on the built driver as a player does: the HUD's button
// opens the preview, a watched advertisement opens the case, its spin lands on a prize and
// exactly that prize is received; and the page's treasure, offered after a long time away,
// opens the same preview.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

class MagicCasePlay : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }
    json magicCase() { return player.must("case"); }

    Player player;
};

TEST_F(MagicCasePlay, AWatchedAdvertisementOpensTheCaseAndItsPrizeIsReceived) {
    const json before = magicCase();
    const std::string hudButton = before["buttons"].value("hud", "");
    ASSERT_FALSE(hudButton.empty()) << before;
    player.must("click " + hudButton);
    player.wait(1.0);
    json now = magicCase();
    ASSERT_TRUE(now["preview"].value("open", false)) << player.story();
    ASSERT_EQ(now["preview"]["prizes"].size(), 6u) << now;
    ASSERT_TRUE(now["preview"].value("openReady", false)) << now;

    player.must("ads next complete");
    player.must("click " + now["buttons"].value("open", ""));
    player.wait(1.0);
    now = magicCase();
    EXPECT_FALSE(now["preview"].value("open", true));
    ASSERT_TRUE(now["case"].value("open", false)) << player.story();
    ASSERT_EQ(now["case"]["symbols"].size(), 5u) << now;

    const std::int64_t coins = player.quantity("Coin");
    const std::int64_t crystals = player.quantity("Crystal");
    const std::int64_t tickets = player.quantity("TicketSpin");
    player.must("click " + now["buttons"].value("spin", ""));
    player.wait(0.5);
    EXPECT_TRUE(magicCase()["case"].value("rolling", false));
    player.wait(4.5);
    now = magicCase();
    const json landed = now["case"]["landed"];
    ASSERT_TRUE(landed.is_object()) << player.story();
    // What stops in the middle of the window is what was given.
    EXPECT_EQ(now["case"]["symbols"][now["case"].value("middle", 2)], landed) << now;
    EXPECT_TRUE(now["case"]["drawn"].is_string()) << now;
    const std::string id = landed.value("id", "");
    const std::int64_t amount = std::stoll(landed.value("quantity", "0"));
    if (id == "Coin") {
        // The page earns on meanwhile: at least the prize came in.
        EXPECT_GE(player.quantity("Coin") - coins, amount) << player.story();
    } else if (id == "Crystal") {
        EXPECT_EQ(player.quantity("Crystal") - crystals, amount) << player.story();
    } else if (id == "TicketSpin") {
        EXPECT_EQ(player.quantity("TicketSpin") - tickets, amount) << player.story();
    }
    player.wait(2.5);
    EXPECT_FALSE(magicCase()["case"].value("open", true)) << "closes two seconds after landing";
}

TEST_F(MagicCasePlay, ASkippedAdvertisementOpensNothing) {
    player.must("click " + magicCase()["buttons"].value("hud", ""));
    player.wait(1.0);
    player.must("ads next skip");
    player.must("click " + magicCase()["buttons"].value("open", ""));
    player.wait(2.0);
    const json now = magicCase();
    EXPECT_FALSE(now["preview"].value("open", true)) << now;
    EXPECT_FALSE(now["case"].value("open", true)) << player.story();
}

TEST_F(MagicCasePlay, TheTreasureOfferedAfterALongAbsenceOpensThePreview) {
    for (const std::string kind : {"Mub2", "Mub3", "Mub4", "Mub5", "Mub6"}) {
        player.climb(kind);
        ASSERT_FALSE(::testing::Test::HasFailure()) << kind << "\n" << player.story();
    }
    player.must("drag 400 0 -400 0 0.5");
    player.wait(1.5);
    player.climb("Mub7");
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub8") << player.story();
    // Longer than the catalogue's two hours: the remote value only counts from the next start.
    player.restart(3 * 3600.0);
    player.wait(3.0);
    player.closeAllDialogs();
    const json now = magicCase();
    ASSERT_TRUE(now["treasure"].value("shown", false)) << player.story();
    player.must("click " + now["treasure"].value("path", ""));
    player.wait(1.0);
    EXPECT_TRUE(magicCase()["preview"].value("open", false)) << player.story();
}

}  // namespace
