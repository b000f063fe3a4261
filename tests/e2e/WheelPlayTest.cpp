// End-to-end: the wheel of fortune played on the built driver. A player opens it from the
// HUD, spins with a ticket, and is paid exactly the prize the reels land on.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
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

namespace {

// Counts the eggs of the saved world that hold a creature of `kind`.
int wheelEggsOf(const json& node, const std::string& kind) {
    int n = 0;
    if (node.is_object()) {
        if (auto it = node.find("creature"); it != node.end() && *it == kind) ++n;
        for (const auto& [key, value] : node.items())
            n += wheelEggsOf(value, kind);
    } else if (node.is_array()) {
        for (const json& value : node)
            n += wheelEggsOf(value, kind);
    }
    return n;
}

// How much of a spin's prize the player holds: an amount, or eggs for a creature.
std::int64_t wheelPrizeHeld(Player& player, const std::string& id) {
    if (id == "Coin" || id == "Crystal" || id == "TicketSpin") return player.quantity(id);
    return wheelEggsOf(player.must("state")["database"]["worldData"], id);
}

// When the game is killed: while the reels run (after the periodic save took the spend), in
// the frame the last reel stops, or once a save after the stop is on disk.
enum class KillAt { ReelsRunning, ReelsStop, AfterStopSaved };

struct KillCase {
    const char* name;
    KillAt at;
    friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }
};

class WheelKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(WheelKillTest, APaidSpinIsPaidExactlyOnce) {
    const KillCase& c = GetParam();
    Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
    player.closeAllDialogs();
    player.must("give TicketSpin 8");
    player.must("click UI/HUD/InGameHud/RightColumn/Wheel");
    player.wait(1.0);

    // Spin until one wins something: a spin that wins nothing pays nothing either way.
    json pending;
    std::string id;
    std::int64_t prize = 0;
    std::int64_t before = 0;
    for (int spin = 0; spin < 8 && prize == 0; ++spin) {
        player.must("click " + player.must("wheel")["buttons"]["spin"].get<std::string>());
        pending = player.must("wheel")["pending"];
        ASSERT_TRUE(pending.is_object()) << "a paid spin is kept until it pays\n" << player.story();
        if (!pending["id"].is_null()) {
            id = pending["id"].get<std::string>();
            prize = std::stoll(pending["quantity"].get<std::string>());
            before = wheelPrizeHeld(player, id);
        }
        if (prize == 0) player.wait(7.0);
    }
    ASSERT_GT(prize, 0) << "no spin won anything\n" << player.story();

    if (c.at == KillAt::ReelsRunning) {
        player.wait(2.1);
        ASSERT_TRUE(player.must("wheel")["spinning"].get<bool>()) << player.story();
        // Nothing is paid before the reels stop (coins come in from the creatures meanwhile).
        if (id != "Coin") {
            EXPECT_EQ(wheelPrizeHeld(player, id), before) << player.story();
        }
    } else {
        for (int frame = 0; frame < 60 * 10 && player.must("wheel")["spinning"].get<bool>();
             ++frame)
            player.must("frames 1");
        const json wheel = player.must("wheel");
        ASSERT_FALSE(wheel["spinning"].get<bool>()) << player.story();
        EXPECT_TRUE(wheel["pending"].is_null()) << wheel;
        EXPECT_EQ(wheel["prize"]["quantity"], pending["quantity"]) << wheel;
        if (c.at == KillAt::AfterStopSaved) player.wait(2.1);
    }
    player.must("kill");
    player.ready();
    player.wait(1.0);

    EXPECT_TRUE(player.must("wheel")["pending"].is_null()) << player.story();
    const std::int64_t got = wheelPrizeHeld(player, id) - before;
    if (id == "Coin") {
        // The creatures earn a few seconds' coins around the kill; a prize is twenty at least.
        EXPECT_GT(got, prize / 2) << id << " " << prize << "\n" << player.story();
        EXPECT_LT(got, prize + prize / 2) << id << " " << prize << "\n" << player.story();
    } else {
        EXPECT_EQ(got, prize) << id << "\n" << player.story();
    }
    // A spin the reels never finished is shown when it is paid.
    if (c.at == KillAt::ReelsRunning) {
        EXPECT_TRUE(player.dialog("BoxReward").has_value()) << player.story();
    }
    EXPECT_EQ(player.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kills, WheelKillTest,
                         ::testing::Values(KillCase{"WhileTheReelsRun", KillAt::ReelsRunning},
                                           KillCase{"AsTheReelsStop", KillAt::ReelsStop},
                                           KillCase{"AfterTheStopWasSaved",
                                                    KillAt::AfterStopSaved}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
