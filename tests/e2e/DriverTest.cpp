// End-to-end: the built mub-driver plays scripts against a real save folder, and its answers
// are read back as a player or a bot would read them. Commands and answer shapes are the ones
// of docs/driver.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "DriverProcess.hpp"
#include "DriverSession.hpp"
#include "engine/net/ServerProcess.hpp"
#include "support/LoopbackSockets.hpp"
#include "support/TempDir.hpp"

namespace {

using mubtest::DriverRun;
using mubtest::runDriver;
using mubtest::TempDir;
using nlohmann::json;

// A fixed start, so every run of a test sees the same calendar.
const std::string kStartTime = "1700000000";

std::vector<std::string> gameArgs(const TempDir& saves) {
    return {"--save-dir", saves.path().string(), "--start-time", kStartTime, "--log", "error"};
}

// Returns what the driver said, each stream cut short: a state answer runs to many kilobytes.
std::string describe(const DriverRun& run) {
    auto shortened = [](const std::string& text) {
        constexpr std::size_t kMost = 3000;
        return text.size() <= kMost ? text : text.substr(0, kMost) + "...(cut)\n";
    };
    std::ostringstream text;
    text << "exit " << run.exitStatus << "\nstdout:\n"
         << shortened(run.out) << "stderr:\n"
         << shortened(run.err);
    return text.str();
}

// Returns the quantity text of `id` in the inventory of a state answer ("" when not owned).
std::string inventoryQuantity(const json& state, const std::string& id) {
    for (const json& record : state["database"]["inventory"]) {
        if (record.value("itemID", "") == id) return record.value("quantity", "");
    }
    return "";
}

// Counts the packages (eggs) standing on the pages of `zone` in a state answer.
int packagesIn(const json& state, const std::string& zone) {
    int count = 0;
    for (const json& z : state["database"]["worldData"]["zones"]) {
        if (z.value("id", "") != zone) continue;
        for (const json& map : z["maps"]) {
            for (const json& creature : map["creatures"]) {
                if (creature.contains("creature")) ++count;
            }
        }
    }
    return count;
}

TEST(DriverGame, NewGameGetsReadyAndShowsAFreshDatabase) {
    TempDir saves{TempDir::Place::Memory};
    DriverRun run = runDriver(gameArgs(saves), "ready\nstate\nitem Coin\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 4u) << describe(run);
    EXPECT_TRUE(run.strayLines.empty()) << describe(run);
    for (const json& answer : run.answers)
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer;

    const json& state = run.answers[1];
    EXPECT_TRUE(state["ready"].get<bool>());
    EXPECT_EQ(state["zone"], "Zone1");
    EXPECT_EQ(inventoryQuantity(state, "Coin"), "600");
    EXPECT_EQ(inventoryQuantity(state, "Crystal"), "30");
    EXPECT_TRUE(state["clock"]["netTime"].get<bool>());
    ASSERT_TRUE(state["timers"].is_array());
    EXPECT_FALSE(state["timers"].empty()) << "the egg and bank restore timers run from the start";

    EXPECT_EQ(run.answers[2]["quantity"], "600");
    EXPECT_TRUE(run.answers[2]["owned"].get<bool>());
}

TEST(DriverGame, TimeAwayIsCreditedOnlyWithNetTimeAndLastTimeGame) {
    struct Case {
        const char* name;
        const char* closed;  // the lines between the first state and the last
        bool credited;       // whether the last start credits the 3600 s away
        bool offline;        // whether the last start went without net time
    };
    const Case cases[] = {
        {"net time answers", "nettime ok\nrestart 3600\nready\n", true, false},
        {"net time fails", "nettime fail\nrestart 3600\nready\n", false, true},
        {"net time answers rubbish", "nettime bad\nrestart 3600\nready\n", false, true},
        {"net time behind the last time seen", "nettime ok -3600\nrestart 3580\nready\n", false,
         false},
        // Behind the first start of this save: no date of play, so a failed answer.
        {"net time before the first start", "nettime ok -7200\nrestart 3600\nready\n", false, true},
        // A run without net time drops "LastTimeGame", so the next run has nothing to count from.
        {"a run without net time in between",
         "nettime fail\nrestart 60\nready\nwait 2\nnettime ok\nrestart 3600\nready\n", false,
         false},
    };
    // Each case plays in a driver of its own, all at once.
    std::vector<std::unique_ptr<TempDir>> folders;
    std::vector<mubtest::DriverScript> scripts;
    for (const Case& c : cases) {
        folders.push_back(std::make_unique<TempDir>(TempDir::Place::Memory));
        scripts.push_back({gameArgs(*folders.back()), std::string("ready\nwait 60\nstate\n") +
                                                          c.closed + "wait 2\nstate\nquit\n"});
    }
    const std::vector<DriverRun> runs = mubtest::runDrivers(scripts);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const DriverRun& run = runs[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_GE(run.answers.size(), 4u) << describe(run);
        for (const json& answer : run.answers)
            ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
        const json& before = run.answers[2];
        const json& after = run.answers[run.answers.size() - 2];

        // The bank pays its small rises out at once, so the eggs show the time away: one drops
        // every few seconds until the page is full.
        const int eggsBefore = packagesIn(before, "Zone1");
        const int eggsAfter = packagesIn(after, "Zone1");
        EXPECT_GT(eggsBefore, 0) << "eggs drop in while playing";
        if (c.credited) {
            EXPECT_GE(eggsAfter, eggsBefore + 5) << describe(run);
            EXPECT_NEAR(after["clock"]["away"].get<double>(), 3600.0, 2.0);
            EXPECT_TRUE(after["settings"].contains("LastTimeGame"));
        } else {
            EXPECT_LE(eggsAfter, eggsBefore + 1) << describe(run);
            EXPECT_EQ(after["clock"]["away"].get<double>(), 0.0);
        }
        EXPECT_EQ(after["clock"]["netTime"].get<bool>(), !c.offline);
        if (c.offline) {
            EXPECT_FALSE(after["settings"].contains("LastTimeGame"))
                << "without net time the last time seen is dropped";
        }
    }
}

// A save first played long ago; a start on a clock that went back (or on no date at all), a
// minute of play, then a start on the right clock: the time the game was closed may be
// credited, the jump back never, and the last time seen never moves backwards.
TEST(DriverGame, AClockThatWentBackAndCameRightCreditsOnlyTheTimeClosed) {
    struct Case {
        const char* name;
        const char* offset;  // of the wrong start's net time
        bool trusted;        // whether the wrong start's answer is a date of play
        double mostAway;     // the most the right start may credit
    };
    const Case cases[] = {
        {"two hours back", "-7200", true, 200},
        {"a day back", "-86400", false, 0},  // before this save's first start
        {"timestamp zero", "-1700020200", false, 0},
    };
    // Each case plays in a driver of its own, all at once.
    std::vector<std::unique_ptr<TempDir>> folders;
    std::vector<mubtest::DriverScript> scripts;
    for (const Case& c : cases) {
        folders.push_back(std::make_unique<TempDir>(TempDir::Place::Memory));
        scripts.push_back({gameArgs(*folders.back()),
                           std::string("ready\nwait 10\nrestart 20000\nready\nwait 60\nstate\n"
                                       "nettime ok ") +
                               c.offset +
                               "\nrestart 100\nready\nwait 60\nstate\nnettime ok\n"
                               "restart 100\nready\nwait 2\nstate\nquit\n"});
    }
    const std::vector<DriverRun> runs = mubtest::runDrivers(scripts);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const DriverRun& run = runs[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_EQ(run.answers.size(), 17u) << describe(run);
        for (const json& answer : run.answers)
            ASSERT_TRUE(answer["ok"].get<bool>()) << answer;
        const json& first = run.answers[5];
        const json& wrong = run.answers[10];
        const json& right = run.answers[15];
        EXPECT_EQ(wrong["clock"]["away"].get<double>(), 0.0);
        EXPECT_EQ(wrong["clock"]["netTime"].get<bool>(), c.trusted);
        EXPECT_LE(right["clock"]["away"].get<double>(), c.mostAway + 2) << describe(run);
        EXPECT_TRUE(right["clock"]["netTime"].get<bool>());
        if (c.trusted) {
            EXPECT_GE(wrong["settings"]["LastTimeGame"]["time"].get<double>(),
                      first["settings"]["LastTimeGame"]["time"].get<double>() + 60);
        }
    }
}

TEST(DriverGame, KillKeepsTheLastSaveAndLosesWhatCameAfter) {
    TempDir saves{TempDir::Place::Memory};
    // The periodic save runs every 2 seconds: the coins are on disk before the kill, the
    // crystals given right before it are not.
    DriverRun run = runDriver(gameArgs(saves),
                              "ready\ngive Coin 1000\nwait 3\ngive Crystal 5\nkill 60\nready\n"
                              "item Coin\nitem Crystal\nstate\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 10u) << describe(run);
    for (const json& answer : run.answers)
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer;
    EXPECT_EQ(run.answers[1]["quantity"], "1600");
    EXPECT_EQ(run.answers[3]["quantity"], "35");
    EXPECT_EQ(run.answers[4]["saved"], false);
    EXPECT_EQ(run.answers[6]["quantity"], "1600");
    EXPECT_EQ(run.answers[7]["quantity"], "30");
    EXPECT_EQ(run.answers[8]["starts"], 2);
}

TEST(DriverGame, RestartSavesWhatWasGiven) {
    TempDir saves{TempDir::Place::Memory};
    DriverRun run =
        runDriver(gameArgs(saves), "ready\ngive Crystal 5\nrestart\nready\nitem Crystal\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 6u) << describe(run);
    EXPECT_EQ(run.answers[4]["quantity"], "35") << describe(run);
}

// One driver process through a restart and a kill: each new game takes the finger as the
// first did (scripts of whole play sessions restart in one driver).
TEST(DriverGame, TheFingerReachesTheGameAfterARestartAndAKill) {
    TempDir saves{TempDir::Place::Memory};
    mubtest::DriverSession game(gameArgs(saves));
    game.must("ready");
    game.must("wait 3");
    // Returns the instances on the page of `category`.
    auto onPage = [&game](const std::string& category) {
        std::vector<std::string> found;
        for (const json& object : game.must("page").value("creatures", json::array())) {
            if (object.value("category", "") == category && object.value("pressable", false))
                found.push_back(object.value("instance", ""));
        }
        return found;
    };
    for (const char* closing : {"restart 1", "kill 1"}) {
        SCOPED_TRACE(closing);
        game.must(closing);
        game.must("ready");
        std::vector<std::string> eggs = onPage("egg");
        for (int second = 0; second < 30 && eggs.empty(); ++second) {  // the next egg drops in
            game.must("wait 1");
            eggs = onPage("egg");
        }
        const std::size_t creatures = onPage("creature").size();
        ASSERT_FALSE(eggs.empty()) << game.transcript();
        game.must("tap-creature " + eggs.front());
        game.must("wait 1");
        const std::vector<std::string> eggsAfter = onPage("egg");
        EXPECT_EQ(std::count(eggsAfter.begin(), eggsAfter.end(), eggs.front()), 0)
            << "the tapped egg hatched\n"
            << game.transcript();
        EXPECT_EQ(onPage("creature").size(), creatures + 1);

        EXPECT_EQ(game.must("click UI/Settings").value("hit", json()), "UI/Settings");
        game.must("wait 1");
        const json dialogs = game.must("dialogs")["dialogs"];
        ASSERT_EQ(dialogs.size(), 1u) << game.transcript();
        EXPECT_EQ(dialogs[0].value("name", ""), "BoxSetting");
    }
    EXPECT_EQ(game.quit(), 0);
}

TEST(DriverGame, NetTimeThatNeverAnswersHoldsMainForItsTimeout) {
    TempDir saves{TempDir::Place::Memory};
    DriverRun run = runDriver(gameArgs(saves), "nettime timeout\nrestart\nready\nstate\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 5u) << describe(run);
    const json& ready = run.answers[2];
    ASSERT_TRUE(ready["ok"].get<bool>()) << ready;
    // 5 seconds at 60 frames a second, give or take the frames of the start itself.
    EXPECT_NEAR(ready["frames"].get<double>(), 300.0, 3.0);
    EXPECT_FALSE(run.answers[3]["clock"]["netTime"].get<bool>());
}

TEST(DriverGame, AsksARealNetTimeServerWhenNamed) {
    ServerProcess timed(ServerProcess::binary("apps/mub-timed/mub-timed"), {"--port", "0"});
    TempDir saves{TempDir::Place::Memory};
    // The driver's calendar starts an hour behind today; the server tells today's time.
    const double start = std::floor(std::chrono::duration<double>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()) -
                         3600.0;
    const std::vector<std::string> args{"--save-dir",    saves.path().string(),
                                        "--start-time",  std::to_string(std::llround(start)),
                                        "--log",         "error",
                                        "--nettime-url", timed.url("")};
    DriverRun run = runDriver(args, "ready\nstate\nnettime fail\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 4u) << describe(run);
    const json& state = run.answers[1];
    EXPECT_TRUE(state["clock"]["netTime"].get<bool>()) << describe(run);
    EXPECT_NEAR(state["clock"]["time"].get<double>(), start + 3600.0, 60.0);
    EXPECT_FALSE(run.answers[2]["ok"].get<bool>()) << "a real server's answers are its own";
}

TEST(DriverGame, StartsWithoutNetTimeWhenTheServerIsNotThere) {
    TempDir saves{TempDir::Place::Memory};
    std::vector<std::string> args = gameArgs(saves);
    args.insert(args.end(), {"--nettime-url",
                             "http://127.0.0.1:" + std::to_string(mubtest::closedLoopbackPort())});
    DriverRun run = runDriver(args, "ready\nstate\nquit\n");
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), 3u) << describe(run);
    EXPECT_TRUE(run.answers[0]["ok"].get<bool>()) << describe(run);
    EXPECT_FALSE(run.answers[1]["clock"]["netTime"].get<bool>()) << describe(run);
}

TEST(DriverCommands, RefusedCommandsAnswerAndTheScriptGoesOn) {
    struct Case {
        const char* line;
        const char* error;  // a part of the message
    };
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\""},
        // Bytes that are not UTF-8 still make a valid JSON answer.
        {"\xff\xfejump", "unknown command"},
        {"wait", "wait: expected \"wait SECONDS\""},
        {"wait -1", "not a number of seconds"},
        {"wait soon", "not a number of seconds"},
        {"wait 1e9", "at most"},
        {"frames 1.5", "not a whole number"},
        {"ready 10 20", "expected \"ready [MAX_SECONDS]\""},
        {"focus maybe", "expected \"gained\" or \"lost\""},
        {"pause", "expected \"pause on|off\""},
        {"nettime later", "expected \"ok\", \"fail\", \"timeout\" or \"bad\""},
        {"nettime fail 30", "only \"ok\" takes an offset"},
        {"item", "expected \"item ID\""},
        {"item Unicorn", "the catalogue has no item \"Unicorn\""},
        {"give Coin lots", "\"lots\" is not an amount"},
        {"give Unicorn 5", "the catalogue has no item \"Unicorn\""},
        {"amount", "expected \"amount TEXT\""},
        {"restart soon", "not a number of seconds"},
        {"quit now", "quit takes no arguments"},
    };
    std::string script = "# refused commands, each answered, none stopping the script\n\n";
    for (const Case& c : cases)
        script += std::string(c.line) + "\n";
    script += "state\n";

    TempDir saves{TempDir::Place::Memory};
    DriverRun run = runDriver(gameArgs(saves), script);
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), std::size(cases) + 1) << describe(run);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        const json& answer = run.answers[i];
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer;
        EXPECT_NE(answer.value("error", "").find(cases[i].error), std::string::npos) << answer;
    }
    EXPECT_TRUE(run.answers.back()["ok"].get<bool>()) << run.answers.back();
}

TEST(DriverCommands, AmountShowsBothFormsOfTheText) {
    struct Case {
        const char* text;
        const char* clearDot;
        const char* display;
        bool isAmount;
    };
    const Case cases[] = {
        {"1.5K", "1500", "1.5K", true},  {"1234567", "1234567", "1.23M", true},
        {"1 234", "1234", "1.2K", true}, {"2aa", "2000000000000000", "2aa", true},
        {"lots", nullptr, "0", false},
    };
    std::string script;
    for (const Case& c : cases)
        script += std::string("amount ") + c.text + "\n";
    TempDir saves{TempDir::Place::Memory};
    DriverRun run = runDriver(gameArgs(saves), script);
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(run.answers.size(), std::size(cases)) << describe(run);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const json& answer = run.answers[i];
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer;
        EXPECT_EQ(answer["text"], cases[i].text);
        if (cases[i].clearDot) {
            EXPECT_EQ(answer["clearDot"], cases[i].clearDot);
        }
        EXPECT_EQ(answer["ToKMBTA"], cases[i].display);
        EXPECT_EQ(answer["isAmountText"], cases[i].isAmount);
    }
}

// A copy of the shipped catalogue with one evolution link pointing at a kind that is not there.
std::filesystem::path brokenCatalogue(const TempDir& dir) {
    const std::filesystem::path shipped = std::filesystem::path(MUB_SOURCE_DIR) / "content";
    const std::filesystem::path copy = dir.path() / "content";
    std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path creatures = copy / "catalogue" / "creatures.json";
    std::ifstream in(creatures);
    std::stringstream text;
    text << in.rdbuf();
    std::string contents = text.str();
    const std::string link = "\"creatureChilds\": [\"Mub2\"]";
    const std::size_t at = contents.find(link);
    EXPECT_NE(at, std::string::npos) << "the shipped catalogue changed shape";
    if (at != std::string::npos) {
        contents.replace(at, link.size(), "\"creatureChilds\": [\"Mub999\"]");
    }
    std::ofstream(creatures, std::ios::trunc) << contents;
    return copy / "catalogue";
}

TEST(DriverCommands, AScriptThatCannotBeReadEndsWithStatus2) {
    DriverRun run = runDriver({"--script", "/nonexistent/mub/script.txt"}, "");
    EXPECT_EQ(run.exitStatus, 2) << describe(run);
    EXPECT_TRUE(run.out.empty()) << describe(run);
}

TEST(DriverCatalogue, CheckPassesOnTheShippedCatalogue) {
    DriverRun run = runDriver({"--check"}, "");
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_NE(run.out.find("no issues"), std::string::npos) << describe(run);
}

TEST(DriverCatalogue, CheckFailsOnABrokenCopyWithTheReport) {
    TempDir dir;
    const std::filesystem::path catalogue = brokenCatalogue(dir);
    DriverRun run = runDriver({"--check", "--catalogue", catalogue.string()}, "");
    EXPECT_EQ(run.exitStatus, 1) << describe(run);
    EXPECT_NE(run.out.find("creatures.json"), std::string::npos) << describe(run);
    EXPECT_NE(run.out.find("Mub999"), std::string::npos) << describe(run);
}

TEST(DriverCatalogue, TheGameRefusesToStartOnABrokenCatalogue) {
    TempDir dir;
    TempDir saves{TempDir::Place::Memory};
    const std::filesystem::path catalogue = brokenCatalogue(dir);
    std::vector<std::string> args = gameArgs(saves);
    args.insert(args.end(), {"--catalogue", catalogue.string()});
    DriverRun run = runDriver(args, "ready\nstate\nquit\n");
    EXPECT_EQ(run.exitStatus, 1) << describe(run);
    EXPECT_TRUE(run.out.empty()) << describe(run);
    EXPECT_NE(run.err.find("Mub999"), std::string::npos) << describe(run);
    EXPECT_TRUE(std::filesystem::is_empty(saves.path())) << "nothing may be written";
}

}  // namespace
