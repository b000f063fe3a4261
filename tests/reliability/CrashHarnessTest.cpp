// The game killed (SIGKILL) at random moments while it plays and saves, then started again on
// the same folder. Every start must read every save file, set nothing aside, and have lost at
// most the periodic save's 2 s of play. Several players play side by side, each on its own
// folder, at the pace of a real phone (6 frames every 0.1 s), so a save on the writer thread
// has the real time it has in the app.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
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

namespace fs = std::filesystem;
using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
// The periodic save's period, and what a kill may cost on top of it: the last command's frames
// the harness did not see answered, and the writer thread's time on a loaded machine.
constexpr double kSavePeriod = 2.0;
constexpr double kSlack = 0.25;
// A player starts a new game every so many kills, so pages do not stay full.
constexpr long kFreshEvery = 8;

// What one run showed of the two things the harness counts: crystals (the inventory file) and
// creatures it spawned (the world file), each after the frame it happened on.
struct Seen {
    int frame = 0;
    long crystals = 0;
    long creatures = 0;
};

struct KilledRun {
    std::vector<Seen> seen;  // in order; the first is what the start loaded
    int lastFrame = 0;       // the last frame any answer told of
};

struct Tally {
    std::mutex mutex;
    long tried = 0;
    long failed = 0;
    long lost = 0;
    double worstLoss = 0.0;
    std::vector<std::string> failures;

    void add(bool failedRound, bool lostRound, double loss, const std::string& why) {
        std::lock_guard lock(mutex);
        ++tried;
        if (failedRound) ++failed;
        if (lostRound) ++lost;
        worstLoss = std::max(worstLoss, loss);
        if (!why.empty() && failures.size() < 10) failures.push_back(why);
    }
};

long crystalsOf(const json& state) {
    for (const json& record : state["database"]["inventory"]) {
        if (record.is_object() && record.value("itemID", "") == "Crystal")
            return std::stol(record.value("quantity", "0"));
    }
    return 0;
}

// Every creature and egg of the saved world, as (kind, instance ID).
std::vector<std::pair<std::string, std::string>> worldOf(const json& state) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const json& zone : state["database"]["worldData"]["zones"]) {
        for (const json& map : zone["maps"]) {
            for (const json& creature : map["creatures"]) {
                const std::string kind = creature.contains("creature") ? "egg" : creature["id"];
                out.emplace_back(kind, creature.value("instanceID", ""));
            }
        }
    }
    return out;
}

long spawnedOf(const json& state) {
    long count = 0;
    for (const auto& [kind, instance] : worldOf(state))
        count += kind == "Mub1" ? 1 : 0;
    return count;
}

// Seconds of play the loaded value gave up: from the first change it does not hold to the
// last frame the killed run was seen at (0 when it holds everything).
double lossOf(const KilledRun& run, long loaded, long Seen::*field) {
    for (const Seen& step : run.seen) {
        if (step.*field > loaded) return (run.lastFrame - step.frame) * kFrame;
    }
    return 0.0;
}

std::vector<std::string> setAside(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt") != std::string::npos) out.push_back(name);
    }
    return out;
}

// Checks a start's first state against what the killed run before it showed; returns the
// broken rules (empty when the start is sound) and the seconds of play it lost.
std::string checkStart(const json& state, const std::optional<KilledRun>& before,
                       const fs::path& folder, double& loss, bool& lostSomething) {
    std::ostringstream why;
    loss = 0.0;
    lostSomething = false;
    if (!state.value("ok", false)) return "state refused: " + state.dump().substr(0, 300);
    for (const std::string& name : setAside(folder))
        why << "set aside after a kill: " << name << "; ";
    if (const json issues = state.value("saveIssues", json::array()); !issues.empty())
        why << "the start reported save issues: " << issues.dump() << "; ";

    std::set<std::string> ids;
    long highest = -1;
    for (const auto& [kind, instance] : worldOf(state)) {
        if (!ids.insert(instance).second) why << "instance " << instance << " twice; ";
        try {
            highest = std::max(highest, std::stol(instance));
        } catch (...) {
        }
    }
    const json next = state["settings"].value("GenerateID", json(0));
    if (highest >= 0 && (!next.is_number_integer() || next.get<long>() <= highest))
        why << "next instance ID " << next.dump() << " not above " << highest << "; ";

    if (before && !before->seen.empty()) {
        const long crystals = crystalsOf(state);
        const long spawned = spawnedOf(state);
        long mostCrystals = 0;
        long mostSpawned = 0;
        for (const Seen& step : before->seen) {
            mostCrystals = std::max(mostCrystals, step.crystals);
            mostSpawned = std::max(mostSpawned, step.creatures);
        }
        // One command may have run unseen before the kill, so one more of each may be there.
        if (crystals > mostCrystals + 1)
            why << "crystals " << crystals << " > " << mostCrystals << " given; ";
        if (spawned > mostSpawned + 1)
            why << "creatures " << spawned << " > " << mostSpawned << " spawned; ";
        if (crystals < before->seen.front().crystals || spawned < before->seen.front().creatures) {
            why << "less than the killed run started with; ";
            lostSomething = true;
        }
        loss = std::max(lossOf(*before, crystals, &Seen::crystals),
                        lossOf(*before, spawned, &Seen::creatures));
        if (loss > kSavePeriod + kSlack) {
            why << "lost " << loss << " s of play; ";
            lostSomething = true;
        }
    }
    return why.str();
}

std::string number(double value) {
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << value;
    return text.str();
}

void playAndKill(int player, long kills, std::uint64_t seed, Tally& tally) {
    std::mt19937_64 random(seed + static_cast<std::uint64_t>(player));
    std::uniform_real_distribution<double> lifetime(0.3, 4.0);
    mubtest::TempDir dir;
    const fs::path folder = dir.path() / "saves";
    double clock = 1700000000.0;
    std::optional<KilledRun> before;

    for (long round = 0; round <= kills; ++round) {
        const bool last = round == kills;  // a final start that only checks
        if (!last && round % kFreshEvery == 0) {
            fs::remove_all(folder);
            before.reset();
        }
        mubtest::DriverSession game({"--save-dir", folder.string(), "--start-time", number(clock),
                                     "--seed", std::to_string(round), "--log", "off"});
        const SteadyClock::time_point deadline =
            SteadyClock::now() +
            std::chrono::duration_cast<SteadyClock::duration>(
                std::chrono::duration<double>(last ? 120.0 : lifetime(random)));
        auto left = [&] {
            return std::max(0.001,
                            std::chrono::duration<double>(deadline - SteadyClock::now()).count());
        };

        KilledRun run;
        bool checked = false;
        auto note = [&](const json& answer) {
            if (answer.contains("frame")) run.lastFrame = answer["frame"].get<int>();
            if (answer.contains("now")) clock = std::max(clock, answer["now"].get<double>());
        };
        json answer = game.send("ready 60", left());
        note(answer);
        if (answer.value("ok", false)) {
            const json state = game.send("state", left());
            note(state);
            if (state.value("ok", false)) {
                checked = true;
                double loss = 0.0;
                bool lostSomething = false;
                const std::string broken = checkStart(state, before, folder, loss, lostSomething);
                tally.add(!broken.empty(), lostSomething, loss,
                          broken.empty() ? ""
                                         : "player " + std::to_string(player) + " round " +
                                               std::to_string(round) + ": " + broken);
                run.seen.push_back({run.lastFrame, crystalsOf(state), spawnedOf(state)});
            }
        }
        if (last) {
            game.quit();
            break;
        }
        // Play until the kill: a crystal, sometimes a creature, six frames, at a phone's pace.
        for (int step = 0; checked && !game.ended() && SteadyClock::now() < deadline; ++step) {
            const auto stepStart = SteadyClock::now();
            Seen now = run.seen.back();
            answer = game.send("give Crystal 1", left());
            if (!answer.value("ok", false)) break;
            now.crystals = std::stol(answer.value("quantity", "0"));
            now.frame = run.lastFrame;
            if (step % 5 == 0) {
                answer = game.send("spawn Mub1", left());
                note(answer);
                if (answer.contains("instance")) ++now.creatures;
                if (!answer.contains("ok")) break;
            }
            run.seen.push_back(now);
            answer = game.send("frames 6", left());
            note(answer);
            if (!answer.value("ok", false)) break;
            std::this_thread::sleep_until(
                std::min(deadline, stepStart + std::chrono::milliseconds(100)));
        }
        game.killNow();
        clock += 1.0;
        // A run killed before it showed its start leaves the expectation of the one before.
        if (checked) before = std::move(run);
    }
}

TEST(CrashHarness, EverySaveReadsAfterAKillAndAtMostTheLastSavePeriodIsLost) {
    namespace rel = mubtest::reliability;
    const long kills = rel::tries(12, 1000);
    const int players = rel::workers(3, 6);
    const std::uint64_t seed = rel::seed("crash");
    Tally tally;
    std::vector<std::thread> threads;
    for (int player = 0; player < players; ++player) {
        const long share = kills / players + (player < kills % players ? 1 : 0);
        threads.emplace_back(playAndKill, player, share, seed, std::ref(tally));
    }
    for (std::thread& thread : threads)
        thread.join();

    rel::report("crash: SIGKILL while playing", kills, tally.failed, tally.lost,
                "worst loss " + number(tally.worstLoss) + " s of play");
    std::ostringstream failures;
    for (const std::string& failure : tally.failures)
        failures << failure << '\n';
    EXPECT_EQ(tally.failed, 0) << "seed " << seed << '\n' << failures.str();
    EXPECT_EQ(tally.lost, 0);
    EXPECT_LE(tally.worstLoss, kSavePeriod + kSlack);
}

}  // namespace
