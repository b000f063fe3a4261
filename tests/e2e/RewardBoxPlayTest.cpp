// End-to-end: the lucky gift, played on the built driver. Past a zone's seventh kind a page
// turn has the HUD offer a free gift; the player taps it, watches the advertisement to the
// end, spins the roulette and receives the prize it landed on; the box closes by itself. A
// box the game closed before it spun opens again at the next start.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

// How many eggs of the world's save hold `kind`, over every zone and page.
int eggsHolding(const json& state, const std::string& kind) {
    int eggs = 0;
    for (const json& zone : state["database"]["worldData"]["zones"]) {
        for (const json& map : zone.value("maps", json::array())) {
            for (const json& creature : map.value("creatures", json::array()))
                eggs += creature.value("creature", "") == kind ? 1 : 0;
        }
    }
    return eggs;
}

// Whether a timer whose ID begins with `prefix` runs.
bool timerRuns(const json& state, const std::string& prefix) {
    for (const json& timer : state["timers"]) {
        if (timer.value("id", "").rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(RewardBoxPlay, AFreeGiftPastTheSeventhKindIsWatchedSpunAndPaysThePrizeItLandsOn) {
    Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << player.story();
    player.closeAllDialogs();
    // On to the second page: the seventh kind is not enough for a gift.
    ASSERT_TRUE(player.climbToSecondPage()) << player.story();
    EXPECT_FALSE(player.must("roulette").value("offered", true)) << player.story();
    player.climb("Mub7");
    ASSERT_EQ(player.zone("Zone1").value("curentUnlock", ""), "Mub8") << player.story();

    // Past it, the next page turn offers the gift; it shows once an advertisement has loaded.
    player.must("drag -400 0 400 0 0.5");
    player.wait(3.0);
    json roulette = player.must("roulette");
    ASSERT_TRUE(roulette.value("offered", false)) << player.story();
    ASSERT_TRUE(roulette.value("offerShown", false)) << roulette;
    EXPECT_FALSE(roulette.value("open", true));

    player.must("ads next complete");
    player.must("click " + roulette["buttons"]["offer"].get<std::string>());
    player.wait(1.0);
    roulette = player.must("roulette");
    ASSERT_TRUE(roulette.value("open", false)) << player.story();
    EXPECT_FALSE(roulette.value("offerShown", true)) << "the offer is used up";
    ASSERT_EQ(roulette["prizes"].size(), 6u) << roulette;
    EXPECT_TRUE(roulette.value("canSpin", false));
    EXPECT_TRUE(player.dialog("BoxRewardADS").has_value());

    // Closed before it spun (the game quit), the box opens again at the next start: the
    // advertisement was watched for that spin.
    player.restart();
    player.wait(1.0);
    roulette = player.must("roulette");
    ASSERT_TRUE(roulette.value("open", false)) << player.story();
    EXPECT_TRUE(roulette.value("canSpin", false));

    const json before = player.must("state");
    const std::int64_t coins = player.quantity("Coin");
    const std::int64_t crystals = player.quantity("Crystal");
    const std::int64_t tickets = player.quantity("TicketSpin");
    player.must("click " + roulette["buttons"]["spin"].get<std::string>());
    player.wait(1.0);
    roulette = player.must("roulette");
    EXPECT_TRUE(roulette.value("rolling", false)) << roulette;
    EXPECT_TRUE(roulette["highlighted"].is_number()) << roulette;
    EXPECT_TRUE(roulette["landed"].is_null());

    player.wait(4.5);
    roulette = player.must("roulette");
    ASSERT_TRUE(roulette["landed"].is_number()) << player.story();
    EXPECT_EQ(roulette["landed"], roulette["highlighted"]);
    const json won = roulette["won"];
    ASSERT_TRUE(won.is_object()) << roulette;
    EXPECT_EQ(won, roulette["prizes"][roulette["landed"].get<std::size_t>()]);

    // Given as its picture arrives home (a second), and the box closes two seconds in.
    player.wait(2.5);
    const std::string item = won.value("item", "");
    const std::int64_t amount = mubtest::amountOf(won["quantity"]);
    if (item == "Coin") {
        EXPECT_GE(player.quantity("Coin") - coins, amount) << player.story();
    } else if (item == "Crystal") {
        EXPECT_EQ(player.quantity("Crystal") - crystals, amount) << player.story();
    } else if (item == "TicketSpin") {
        EXPECT_EQ(player.quantity("TicketSpin") - tickets, amount) << player.story();
    } else if (item.rfind("Boost", 0) == 0) {
        const json now = player.must("state");
        EXPECT_TRUE(timerRuns(now, "[SuperInCome]") || timerRuns(now, "[DiscountCreature]") ||
                    timerRuns(now, "[ReduceTimeEgg]"))
            << now["timers"];
    } else {
        // A creature: onto its page at once, in the zone's egg.
        EXPECT_EQ(eggsHolding(player.must("state"), item), eggsHolding(before, item) + 1) << won;
    }
    EXPECT_FALSE(player.dialog("BoxRewardADS").has_value()) << player.story();
    roulette = player.must("roulette");
    EXPECT_FALSE(roulette.value("open", true));
    EXPECT_FALSE(roulette.value("offered", true));
    // Spun and paid: a restart owes nothing.
    player.restart();
    player.wait(1.0);
    EXPECT_FALSE(player.must("roulette").value("open", true)) << player.story();
}

}  // namespace
