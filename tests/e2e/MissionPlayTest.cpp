// End-to-end: a mission played on the built driver. The player opens the missions from the
// HUD, starts the shortest one from the list, closes the game for as long as it lasts, comes
// back to find it done and claims exactly the rewards it showed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Player.hpp"

namespace {

using mubtest::Player;
using nlohmann::json;

class MissionPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        player.ready();
        ASSERT_TRUE(player.playGuide()) << "the first-play guide did not end\n" << player.story();
        player.closeAllDialogs();
    }
    json mission() { return player.must("mission"); }
    // Opens the mission dialog from the HUD's button.
    void openDialog() {
        player.must("click " + mission()["button"].get<std::string>());
        player.wait(0.5);
    }

    Player player;
};

TEST_F(MissionPlay, AMissionStartedRunsWhileTheGameIsClosedAndPaysOnItsClaim) {
    openDialog();
    json state = mission();
    ASSERT_EQ(state["dialog"]["layer"], "start") << player.story();
    EXPECT_TRUE(state["running"].is_null());
    player.must("click " + state["dialog"]["choose"].get<std::string>());
    state = mission();
    ASSERT_EQ(state["dialog"]["layer"], "list") << player.story();
    const json row = state["dialog"]["rows"].at(0);
    ASSERT_EQ(row["id"], "MissionRiver");
    player.must("click " + row["start"].get<std::string>());
    player.wait(0.5);

    state = mission();
    ASSERT_EQ(state["dialog"]["layer"], "processing") << player.story();
    ASSERT_EQ(state["running"]["id"], "MissionRiver");
    EXPECT_FALSE(state["running"]["done"].get<bool>());
    EXPECT_FALSE(state["dialog"]["claimable"].get<bool>());
    EXPECT_NEAR(state["running"]["left"].get<double>(), 600.0, 2.0);

    // Closed for the mission's length: it counted on meanwhile.
    player.restart(600.0);
    state = mission();
    ASSERT_FALSE(state["running"].is_null()) << player.story();
    EXPECT_TRUE(state["running"]["done"].get<bool>()) << state;
    EXPECT_EQ(state["running"]["timeLeft"], "0H 0M 0S");

    player.closeAllDialogs();
    openDialog();
    state = mission();
    ASSERT_EQ(state["dialog"]["layer"], "processing") << player.story();
    ASSERT_TRUE(state["dialog"]["claimable"].get<bool>()) << state;
    const json rewards = state["dialog"]["rewards"];
    ASSERT_EQ(rewards.size(), 2u) << state;
    ASSERT_EQ(rewards[0]["item"], "Coin");
    ASSERT_EQ(rewards[1]["item"], "Crystal");
    const std::int64_t crystals = player.quantity("Crystal");
    const std::int64_t coins = player.quantity("Coin");

    player.must("click " + state["dialog"]["claim"].get<std::string>());
    player.wait(0.5);
    EXPECT_EQ(player.quantity("Crystal") - crystals,
              std::stoll(rewards[1]["quantity"].get<std::string>()))
        << player.story();
    // The creatures earn on meanwhile: at least the mission's coins came in.
    EXPECT_GE(player.quantity("Coin") - coins,
              std::stoll(rewards[0]["quantity"].get<std::string>()));
    state = mission();
    EXPECT_TRUE(state["running"].is_null());
    EXPECT_EQ(state["dialog"]["layer"], "list");
    const auto reward = player.dialog("BoxReward");
    ASSERT_TRUE(reward.has_value()) << player.story();
    EXPECT_EQ((*reward)["title"], "Mission Reward");

    // Gone from the saved timers too: a restart brings no mission back.
    player.restart();
    EXPECT_TRUE(mission()["running"].is_null());
}

}  // namespace
