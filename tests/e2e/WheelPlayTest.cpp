// End-to-end: the wheel of fortune played on the built driver. A player opens it from the
// HUD, spins with a ticket, and is paid exactly the prize the reels land on.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

// The item three alike of a symbol kind pay ("" for the creature kinds: a creature).
std::string tripleItem(const std::string& kind) {
    if (kind == "GOLD" || kind == "BIG_GOLD") return "Coin";
    if (kind == "DIAMOND") return "Crystal";
    if (kind == "SPIN") return "TicketSpin";
    return "";
}

TEST(WheelPlay, ATicketSpinPaysThePrizeTheReelsShow) {
    Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
    player.closeAllDialogs();

    player.must("click UI/HUD/InGameHud/RightColumn/Wheel");
    player.wait(1.0);
    json wheel = player.must("wheel");
    ASSERT_TRUE(wheel["open"].get<bool>()) << player.story();
    ASSERT_EQ(wheel["pays"], "ticket") << wheel;

    for (int spin = 0; spin < 3; ++spin) {
        const std::int64_t tickets = player.quantity("TicketSpin");
        const std::int64_t crystals = player.quantity("Crystal");
        const std::int64_t coins = player.quantity("Coin");
        ASSERT_GT(tickets, 0);
        player.must("click " + player.must("wheel")["buttons"]["spin"].get<std::string>());
        player.wait(0.5);
        EXPECT_TRUE(player.must("wheel")["spinning"].get<bool>()) << player.story();
        EXPECT_EQ(player.quantity("TicketSpin"), tickets - 1);
        player.wait(6.5);
        wheel = player.must("wheel");
        ASSERT_FALSE(wheel["spinning"].get<bool>()) << player.story();

        // What the reels show decides what is paid.
        std::map<std::string, int> shown;
        for (const json& reel : wheel["reels"]) {
            ASSERT_TRUE(reel.is_object()) << wheel;
            ++shown[reel["kind"].get<std::string>()];
        }
        const json& prize = wheel["prize"];
        const std::string paid = prize.is_object() ? prize["id"].get<std::string>() : "";
        const std::int64_t amount =
            prize.is_object() ? std::stoll(prize["quantity"].get<std::string>()) : 0;
        if (shown.size() == 1) {
            const std::string kind = shown.begin()->first;
            if (!tripleItem(kind).empty()) {
                EXPECT_EQ(paid, tripleItem(kind)) << wheel;
            } else {
                EXPECT_EQ(amount, 1) << wheel;
            }
        } else if (amount > 0) {
            // Without three alike only coins pay, and only beside a gold symbol.
            EXPECT_EQ(paid, "Coin") << wheel;
            EXPECT_TRUE(shown.count("GOLD") || shown.count("BIG_GOLD")) << wheel;
        }

        const std::int64_t spent = paid == "TicketSpin" ? amount : 0;
        EXPECT_EQ(player.quantity("TicketSpin"), tickets - 1 + spent) << wheel;
        EXPECT_EQ(player.quantity("Crystal") - crystals, paid == "Crystal" ? amount : 0) << wheel;
        // The creatures earn on during the spin: at least the prize came in.
        if (paid == "Coin") {
            EXPECT_GE(player.quantity("Coin") - coins, amount) << wheel;
            EXPECT_EQ(wheel["prizeAmount"], prize["display"]) << wheel;
        }
        if (player.quantity("TicketSpin") == 0) break;
    }
    EXPECT_EQ(player.quit(), 0);
}

}  // namespace
