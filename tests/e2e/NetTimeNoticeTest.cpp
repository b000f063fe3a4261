// End-to-end: a player whose game clock cannot be reached is told so on the gameplay screen,
// not only in the log; one whose clock answers sees nothing of it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DriverSession.hpp"
#include "Player.hpp"
#include "support/LoopbackSockets.hpp"
#include "support/TempDir.hpp"

namespace {

using nlohmann::json;

// The notice's text object as `find` tells it (null when there is none).
json noticeText(mubtest::Player& player) {
    const json found = player.must("find NetTimeText");
    const json objects = found.value("objects", json::array());
    return objects.empty() ? json() : objects.front();
}

TEST(NetTimeNotice, APlayerWithoutTheGameClockIsToldTimeAwayIsNotCounted) {
    struct Case {
        const char* mode;
        bool told;
    };
    for (const Case c : {Case{"fail", true}, Case{"bad", true}, Case{"ok", false}}) {
        SCOPED_TRACE(c.mode);
        mubtest::Player player;
        player.ready();
        player.must(std::string("nettime ") + c.mode);
        player.restart(60);
        const json text = noticeText(player);
        ASSERT_TRUE(text.is_object()) << player.story();
        EXPECT_EQ(text.value("activeInHierarchy", false), c.told) << text;
        if (!c.told) continue;
        EXPECT_NE(text.value("text", "").find("time away is not being counted"), std::string::npos)
            << text;
        // It stays long enough to be read, then makes way for the game.
        player.wait(5);
        EXPECT_TRUE(noticeText(player).value("activeInHierarchy", false));
        player.wait(6);
        EXPECT_FALSE(noticeText(player).value("activeInHierarchy", false));
    }
}

// The first start asks a clock that is not there, so the notice is up on the first screen.
TEST(NetTimeNotice, ATapTakesTheNoticeAway) {
    mubtest::TempDir saves{mubtest::TempDir::Place::Memory};
    mubtest::DriverSession game(
        {"--save-dir", saves.path().string(), "--start-time", mubtest::Player::kStartTime, "--log",
         "error", "--nettime-url",
         "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort())});
    game.must("ready");
    const json band = game.must("find NetTimeBand").value("objects", json::array()).at(0);
    ASSERT_TRUE(band.value("activeInHierarchy", false)) << game.transcript();
    game.must("click " + band.value("path", ""));
    game.must("wait 1");
    const json text = game.must("find NetTimeText").value("objects", json::array()).at(0);
    EXPECT_FALSE(text.value("activeInHierarchy", true)) << game.transcript();
}

}  // namespace
