// End-to-end: the driver plays the screen with its finger commands and reads it back with
// find, scene and shot, on the same scenes the window app shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "DriverProcess.hpp"
#include "Player.hpp"
#include "support/TempDir.hpp"

namespace {

using mubtest::DriverRun;
using mubtest::runDriver;
using nlohmann::json;

std::vector<std::string> args(const mubtest::TempDir& saves) {
    return {"--save-dir", saves.path().string(), "--start-time", "1700000000", "--log", "error"};
}

std::string where(const DriverRun& run) {
    return run.out + "\nstderr:\n" + run.err;
}

const json* objectAt(const json& findAnswer, const std::string& path) {
    for (const json& o : findAnswer["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

TEST(DriverScreen, SoundSwitchedOffInSettingsIsStillOffAfterARestart) {
    // A new game's guide holds every button off until it ends, so the player plays it first.
    mubtest::Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << player.story();
    player.closeAllDialogs();
    // The finger lands on what was asked for, not on the page or a dialog over it.
    EXPECT_EQ(player.must("click UI/Settings")["hit"], "UI/Settings") << player.story();
    player.wait(1);
    EXPECT_EQ(player.must("click UI/BoxSetting/Frame/Sound/Switch")["hit"],
              "UI/BoxSetting/Frame/Sound/Switch")
        << player.story();
    player.restart();
    player.must("click UI/Settings");
    player.wait(1);

    const json found = player.must("find Switch");
    const json* sound = objectAt(found, "UI/BoxSetting/Frame/Sound/Switch");
    const json* music = objectAt(found, "UI/BoxSetting/Frame/Music/Switch");
    ASSERT_NE(sound, nullptr) << found;
    ASSERT_NE(music, nullptr) << found;
    EXPECT_TRUE((*sound)["activeInHierarchy"].get<bool>()) << player.story();
    EXPECT_EQ((*sound)["sprite"], "UI/SwitchOff") << player.story();
    EXPECT_EQ((*music)["sprite"], "UI/SwitchOn") << player.story();
    EXPECT_EQ(player.quit(), 0) << player.story();
}

TEST(DriverScreen, SceneFindAndShotShowTheMainSceneOnceReady) {
    mubtest::TempDir saves;
    const std::filesystem::path png = saves.path() / "main.png";
    const DriverRun run = runDriver(args(saves), "ready\nscene UI\nfind Fade\nshot " +
                                                     png.string() + "\ndrag 0 0 300 0 0.5\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << where(run);
    ASSERT_EQ(run.answers.size(), 6u) << where(run);

    const json& tree = run.answers[1];
    EXPECT_EQ(tree["scene"], "MainScene");
    ASSERT_EQ(tree["objects"].size(), 1u);
    const json& ui = tree["objects"][0];
    EXPECT_EQ(ui["name"], "UI");
    // The screen's parts by name: the settings dialog stays hidden until it is opened.
    std::map<std::string, json> byName;
    for (const json& child : ui["children"])
        byName[child["name"].get<std::string>()] = child;
    ASSERT_TRUE(byName.count("Background") && byName.count("BoxSetting")) << ui;
    EXPECT_FALSE(byName["BoxSetting"]["active"].get<bool>());

    // The loading overlay lives on in the persistent scene, switched off once it has faded.
    const json& fade = run.answers[2]["objects"];
    ASSERT_EQ(fade.size(), 1u) << run.answers[2];
    EXPECT_EQ(fade[0]["path"], "SceneManager/Fade");
    EXPECT_FALSE(fade[0]["activeInHierarchy"].get<bool>());

    EXPECT_EQ(run.answers[3]["width"], 540);
    std::ifstream file(png, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    // Half a second of moves plus the press and the release.
    EXPECT_EQ(run.answers[4]["frames"], 32);
}

TEST(DriverScreen, FoundPathsLeadBackToTheirOwnObject) {
    mubtest::Player player;
    player.ready();
    ASSERT_TRUE(player.playGuide()) << player.story();
    player.closeAllDialogs();
    player.must("click UI/HUD/InGameHud/BottomBar/Zones");
    player.wait(1);

    // The six zone rows share one name: each row's path reaches that row, not the first.
    std::set<std::string> paths;
    std::set<std::string> names;
    const json labels = player.must("find Name");
    for (const json& label : labels["objects"]) {
        const std::string path = label["path"];
        if (path.find("ChooseZoneLayer") == std::string::npos) continue;
        paths.insert(path);
        const json shown = player.must("scene " + path);
        ASSERT_EQ(shown["objects"].size(), 1u) << shown;
        EXPECT_EQ(shown["objects"][0]["text"], label["text"]) << path;
        names.insert(label["text"].get<std::string>());
    }
    EXPECT_EQ(paths.size(), 6u) << player.story();
    EXPECT_EQ(names.size(), 6u) << player.story();

    // A name with "/" in it (the page's pool of merge bursts) is escaped, and found again by
    // `scene` and `click`; `find` takes the name as the player sees it.
    const json pools = player.must("find [Pool]MergeEffect/Mub1")["objects"];
    ASSERT_FALSE(pools.empty()) << player.story();
    const std::string pool = pools[0]["path"];
    EXPECT_NE(pool.find("[Pool]MergeEffect\\/Mub1"), std::string::npos) << pool;
    EXPECT_EQ(player.must("scene " + pool)["objects"][0]["name"], "[Pool]MergeEffect/Mub1");
    player.must("click " + pool);

    // Plain paths read as they always did: the first of a shared name, names without escapes.
    const std::string first = *std::min_element(paths.begin(), paths.end());
    const std::string plain =
        first.substr(0, first.find('#')) + first.substr(first.find('/', first.find('#')));
    EXPECT_EQ(player.must("scene " + plain)["objects"][0]["text"],
              player.must("scene " + first)["objects"][0]["text"]);
    EXPECT_EQ(player.quit(), 0) << player.story();
}

TEST(DriverScreen, RefusesBadScreenCommandsAndGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"tap 1", "expected \"tap X Y\""},
        {"press a 2", "\"a\" is not a coordinate"},
        {"drag 0 0 1", "expected \"drag X1 Y1 X2 Y2 [SECONDS]\""},
        {"click Nowhere/AtAll", "no object at \"Nowhere/AtAll\""},
        {"click UI/BoxSetting", "is not active"},
        {"scene Nowhere", "no object at \"Nowhere\""},
        {"scene UI#2", "no object at \"UI#2\""},
        {"scene UI/MainScene/Pages/Map0/attachMent/[Pool]MergeEffect/Mub1",
         "no object at \"UI/MainScene/Pages/Map0/attachMent/[Pool]MergeEffect/Mub1\""},
        {"find", "expected \"find NAME\""},
        {"shot /nonexistent-folder/x.png", "could not write"},
    };
    std::string script = "ready\n";
    for (const Case& c : cases)
        script += std::string(c.line) + "\n";
    script += "tap 0 0\n";
    mubtest::TempDir saves;
    const DriverRun run = runDriver(args(saves), script);
    ASSERT_EQ(run.exitStatus, 0) << where(run);
    ASSERT_EQ(run.answers.size(), std::size(cases) + 2) << where(run);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        const json& answer = run.answers[i + 1];
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer;
        EXPECT_NE(answer.value("error", "").find(cases[i].error), std::string::npos) << answer;
    }
    EXPECT_TRUE(run.answers.back()["ok"].get<bool>()) << run.answers.back();
}

}  // namespace
