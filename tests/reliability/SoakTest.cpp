// Hours of random play through the driver, as a restless player plays: eggs hatched, twins
// merged, creatures bought in, coins given, the game closed and opened again now and then.
// Every game minute the saved state must hold: no quantity below 0, every instance ID once,
// the next ID above all of them. Across every restart no creature may be lost or doubled, and
// the state must be what it was before, apart from what time brings (coins from income,
// eggs that dropped in while the game started).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DriverSession.hpp"
#include "ReliabilityRun.hpp"
#include "support/TempDir.hpp"

namespace {

using nlohmann::json;

struct SoakTally {
    std::mutex mutex;
    long minutes = 0;
    long failed = 0;
    long lost = 0;
    long restarts = 0;
    long hatched = 0;
    long dragged = 0;
    std::vector<std::string> failures;

    void add(long minutesPlayed, long failedMinutes, long lostCases, long restartCount,
             long hatches, long drags, const std::string& why) {
        std::lock_guard lock(mutex);
        hatched += hatches;
        dragged += drags;
        minutes += minutesPlayed;
        failed += failedMinutes;
        lost += lostCases;
        restarts += restartCount;
        if (!why.empty() && failures.size() < 10) failures.push_back(why);
    }
};

// Every creature and egg of the saved world: instance ID -> kind ("egg" for packages).
std::map<std::string, std::string> soakWorld(const json& state, std::vector<std::string>& twice) {
    std::map<std::string, std::string> out;
    for (const json& zone : state["database"]["worldData"]["zones"]) {
        for (const json& map : zone["maps"]) {
            for (const json& creature : map["creatures"]) {
                const std::string kind =
                    creature.contains("creature") ? "egg" : creature.value("id", "");
                const std::string instance = creature.value("instanceID", "");
                if (!out.emplace(instance, kind).second) twice.push_back(instance);
            }
        }
    }
    return out;
}

std::map<std::string, std::string> quantitiesOf(const json& state) {
    std::map<std::string, std::string> out;
    for (const json& record : state["database"]["inventory"])
        out[record.value("itemID", "")] = record.value("quantity", "0");
    return out;
}

// Compares two amount texts of plain digits; longer is larger.
int compareAmounts(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// The rules every game minute; returns what broke.
std::string checkMinute(const json& state) {
    std::ostringstream why;
    for (const auto& [item, quantity] : quantitiesOf(state)) {
        if (quantity.empty() || quantity[0] == '-') why << item << " at " << quantity << "; ";
    }
    std::vector<std::string> twice;
    const auto world = soakWorld(state, twice);
    for (const std::string& instance : twice)
        why << "instance " << instance << " twice; ";
    long highest = -1;
    for (const auto& [instance, kind] : world)
        highest = std::max(highest, std::atol(instance.c_str()));
    const json next = state["settings"].value("GenerateID", json(0));
    if (highest >= 0 && (!next.is_number_integer() || next.get<long>() <= highest))
        why << "next ID " << next.dump() << " not above " << highest << "; ";
    return why.str();
}

// What a restart may change: eggs may drop in and coins rise while the game starts; nothing
// else. Sets `lost` when something the player had is gone.
std::string checkRestart(const json& before, const json& after, bool& lost) {
    std::ostringstream why;
    std::vector<std::string> twice;
    const auto was = soakWorld(before, twice);
    const auto is = soakWorld(after, twice);
    for (const auto& [instance, kind] : was) {
        const auto found = is.find(instance);
        if (found == is.end() || found->second != kind) {
            why << kind << " " << instance << " lost; ";
            lost = true;
        }
    }
    for (const auto& [instance, kind] : is) {
        if (!was.count(instance) && kind != "egg") why << kind << " " << instance << " new; ";
    }
    const auto had = quantitiesOf(before);
    const auto has = quantitiesOf(after);
    for (const auto& [item, quantity] : had) {
        const auto found = has.find(item);
        const std::string now = found == has.end() ? "0" : found->second;
        const int order = compareAmounts(now, quantity);
        if (order < 0) {
            why << item << " " << quantity << " -> " << now << "; ";
            lost = true;
        } else if (order > 0 && item != "Coin") {
            why << item << " rose " << quantity << " -> " << now << "; ";
        }
    }
    for (const char* part : {"zoneInfos", "creatureInfos"}) {
        if (before["database"][part] != after["database"][part]) why << part << " changed; ";
    }
    return why.str();
}

std::string fixed(double value) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << value;
    return text.str();
}

// One player's soak of `minutes` game minutes on its own folder.
void soak(int player, long minutes, std::uint64_t seed, const std::string& driverDir,
          SoakTally& tally) {
    std::mt19937_64 random(seed + static_cast<std::uint64_t>(player) * 7919);
    mubtest::TempDir dir;
    const std::string folder = (dir.path() / "saves").string();
    double now = 1'700'000'000.0;
    auto open = [&](double at) {
        std::vector<std::string> args{"--save-dir", folder,   "--start-time",
                                      fixed(at),    "--seed", std::to_string(random() % 1000),
                                      "--log",      "off"};
        if (driverDir.empty()) return std::make_unique<mubtest::DriverSession>(args);
        return std::make_unique<mubtest::DriverSession>(
            std::filesystem::path(driverDir) / "apps" / "mub-driver" / "mub-driver", args);
    };
    std::unique_ptr<mubtest::DriverSession> game = open(now);
    std::ostringstream story;
    long failedMinutes = 0;
    long lostCases = 0;
    long restarts = 0;
    long hatches = 0;
    long drags = 0;
    long nextRestart = 5 + static_cast<long>(random() % 10);
    auto note = [&](const json& answer) {
        if (answer.contains("now")) now = std::max(now, answer["now"].get<double>());
        return answer;
    };
    note(game->send("ready 60"));

    for (long minute = 0; minute < minutes; ++minute) {
        const json page = note(game->send("page"));
        std::vector<json> eggs;
        std::map<std::string, std::vector<json>> twins;
        for (const json& object : page.value("creatures", json::array())) {
            if (!object.value("pressable", false)) continue;
            if (object.value("category", "") == "egg")
                eggs.push_back(object);
            else
                twins[object.value("kind", "")].push_back(object);
        }
        if (!eggs.empty() && random() % 10 < 7) {
            const json tapped = note(
                game->send("tap-creature " + eggs[random() % eggs.size()].value("instance", "")));
            hatches += tapped.value("ok", false) ? 1 : 0;
        }
        for (const auto& [kind, same] : twins) {
            if (same.size() < 2 || random() % 10 >= 6) continue;
            const json& to = same[1]["page"];
            const json moved =
                note(game->send("drag-creature " + same[0].value("instance", "") + " " +
                                fixed(to[0].get<double>()) + " " + fixed(to[1].get<double>())));
            drags += moved.value("ok", false) ? 1 : 0;
            break;
        }
        if (random() % 5 == 0) note(game->send("spawn Mub1"));
        if (random() % 10 == 0) note(game->send("give Coin " + std::to_string(random() % 5000)));
        if (random() % 8 == 0)
            note(game->send("tap-creature " +
                            (twins.empty() ? std::string("0")
                                           : twins.begin()->second.front().value("instance", ""))));
        note(game->send("wait 55"));

        const json state = note(game->send("state"));
        std::string broken = state.value("ok", false) ? checkMinute(state) : "no state; ";
        bool lostHere = false;
        if (minute + 1 == nextRestart) {
            // Closed and opened again: right away (the state must come back as it was) or
            // after a while (time away credited; nothing may be lost all the same).
            ++restarts;
            nextRestart += 5 + static_cast<long>(random() % 15);
            const bool away = random() % 3 == 0;
            game->send("quit");
            game.reset();
            game = open(now + (away ? 1800.0 : 0.5));
            note(game->send("ready 60"));
            const json after = note(game->send("state"));
            std::string changed = after.value("ok", false) ? checkMinute(after) : "no state; ";
            bool lostNow = false;
            const std::string restartBroken = checkRestart(state, after, lostNow);
            // After time away more eggs and coins are expected; losses are not.
            if (!away || lostNow) changed += restartBroken;
            lostHere = lostNow;
            broken += changed;
        }
        if (!broken.empty()) {
            ++failedMinutes;
            if (lostHere) ++lostCases;
            if (story.tellp() < 4000)
                story << "player " << player << " minute " << minute << ": " << broken << "\n";
        }
        if (game->ended()) break;
    }
    game->send("quit");
    tally.add(minutes, failedMinutes, lostCases, restarts, hatches, drags, story.str());
}

TEST(Soak, HoursOfRandomPlayKeepEveryRuleAndLoseNothingAcrossRestarts) {
    namespace rel = mubtest::reliability;
    // One game hour in the suite; a hundred in the long run, where a release build of the
    // driver plays when MUB_SOAK_DRIVER_DIR names one (the rules are the game's, not the
    // sanitizers'; the sanitizers have the rest of the suite).
    const long minutes = rel::tries(60, 6000);
    const int players = rel::workers(3, 6);
    const char* driverDir = std::getenv("MUB_SOAK_DRIVER_DIR");
    const std::uint64_t seed = rel::seed("soak");
    SoakTally tally;
    std::vector<std::thread> threads;
    for (int player = 0; player < players; ++player) {
        const long share = minutes / players + (player < minutes % players ? 1 : 0);
        threads.emplace_back(soak, player, share, seed, driverDir ? driverDir : "",
                             std::ref(tally));
    }
    for (std::thread& thread : threads)
        thread.join();

    rel::report("soak: random play, checked every game minute", tally.minutes, tally.failed,
                tally.lost,
                fixed(static_cast<double>(tally.minutes) / 60.0) + " game hours, " +
                    std::to_string(tally.restarts) + " restarts, " + std::to_string(tally.hatched) +
                    " eggs hatched, " + std::to_string(tally.dragged) + " twins dragged together");
    std::ostringstream failures;
    for (const std::string& failure : tally.failures)
        failures << failure;
    EXPECT_EQ(tally.failed, 0) << "seed " << seed << "\n" << failures.str();
    EXPECT_EQ(tally.lost, 0);
}

}  // namespace
