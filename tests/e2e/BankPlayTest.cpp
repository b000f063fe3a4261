// End-to-end: the bank's welcome back, played on the built driver: a player who leaves the
// game for hours finds the bank open on their return, saying how long they were away, and
// takes its coins doubled after watching an advertisement, or as they are.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

class BankWelcome : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }

    // Leaves for `hours`, comes back and returns the bank dialog with the coins it holds.
    std::optional<json> comeBackAfter(double hours) {
        player.restart(hours * 3600.0);
        player.wait(2.0);
        return player.dialog("BoxBank");
    }
    // The coins the open bank holds, as the game keeps them until they are paid.
    std::int64_t held() {
        const json value = player.setting("BankUnpaid");
        return value.is_string() ? std::stoll(value.get<std::string>()) : 0;
    }

    // Every text of a dialog answer, one a line.
    static std::string textsIn(const json& dialog) {
        std::string all;
        for (const json& t : dialog.value("texts", json::array()))
            all += t.get<std::string>() + "\n";
        return all;
    }

    Player player;
};

TEST_F(BankWelcome, HoursAwayAreTakenDoubledAfterAWatchedAdvertisement) {
    const std::optional<json> bank = comeBackAfter(5.0);
    ASSERT_TRUE(bank.has_value()) << player.story();
    EXPECT_NE(textsIn(*bank).find("You were away for 5h 0m"), std::string::npos) << *bank;
    const std::int64_t coins = held();
    ASSERT_GT(coins, 0) << player.story();
    const std::int64_t before = player.quantity("Coin");

    const json planned = player.send("ads next complete");
    if (!planned.value("ok", false)) GTEST_SKIP() << "the driver cannot steer advertisements yet";
    player.must("click UI/BoxBank/Dialog/Frame/Double");
    player.wait(2.0);
    EXPECT_FALSE(player.dialog("BoxBank").has_value()) << player.story();
    // Creatures earn on during the wait: at least the doubled bank came in.
    EXPECT_GE(player.quantity("Coin") - before, 2 * coins) << player.story();
    EXPECT_LT(player.quantity("Coin") - before, 3 * coins) << player.story();
    EXPECT_EQ(held(), 0);
}

TEST_F(BankWelcome, CoinsLeftInAnOpenBankAreOfferedAgainAfterARestart) {
    ASSERT_TRUE(comeBackAfter(3.0).has_value()) << player.story();
    const std::int64_t coins = held();
    ASSERT_GT(coins, 0);
    // Closed at once, the bank still open: nothing is paid, nothing is lost.
    player.restart();
    player.wait(1.0);
    ASSERT_TRUE(player.dialog("BoxBank").has_value()) << player.story();
    EXPECT_EQ(held(), coins);
    const std::int64_t before = player.quantity("Coin");
    player.must("click UI/BoxBank/Dialog/Frame/Collect");
    player.wait(1.0);
    EXPECT_GE(player.quantity("Coin") - before, coins) << player.story();
    EXPECT_EQ(held(), 0);
}

}  // namespace
