// One frame of the game's logic as a player spends most of the game: the main scene up, its
// page full (16 creatures wandering and earning), the HUD counting, 20 live timers, headless
// (nothing drawn). The figure is the median frame; the same run also times the same screen
// with an empty page (the HUD, the timers and the scene's own work, without creatures) and a
// frame of an engine with nothing in it (the floor any frame pays), and reports the ratios.
//
// The save folder is in memory where the machine has one, so the periodic save (every 2 s of
// play, as the coins change) costs what the game's own work costs, not a disk's sync.
//
// Run:  bench_PageFrameBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SceneManager.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/WallClock.hpp"
#include "scenes/GameStartup.hpp"
#include "support/TempDir.hpp"
#include "timers/NetTimeSource.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "timers/TimeExtension.hpp"

using mubtest::TempDir;

namespace {

namespace fs = std::filesystem;
using KepaEngine::Tools::TimeExtension;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStart = 1'700'000'000.0;
constexpr int kPageSlots = 16;
constexpr int kTimers = 20;

// Answers every net-time request with the engine's wall clock, on the next frame.
class ClockNetTime final : public KepaEngine::Tools::NetTimeSource {
  public:
    void request(engine::Engine& engine, Result done) override {
        engine::Engine* asked = &engine;
        engine.post([asked, done = std::move(done)] {
            const long long now = static_cast<long long>(asked->wallClock().nowSeconds());
            done("{\"data\":{\"timestamp\":" + std::to_string(now) + "}}", "");
        });
    }
};

bool mainSceneUp(engine::Engine& engine) {
    const Mub::SceneManager* loader = Mub::SceneManager::InstanceRaw();
    return loader != nullptr && loader->currentScene == "MainScene" && !loader->loading() &&
           !loader->failed() && !loader->overlayShown() &&
           engine.extension<Mub::ReadinessCounters>().ready("Main");
}

// The whole game on its first zone's first page, filled with creatures, guide done.
class FullPageGame {
  public:
    explicit FullPageGame(int creatures) : saves_(TempDir::Place::Memory) {
        engine::setLogLevel(spdlog::level::err);
        TimeExtension::setNetTimeSource(std::make_shared<ClockNetTime>());
        engine_ = std::make_unique<engine::Engine>();
        engine_->setWallClock(std::make_unique<engine::ManualWallClock>(kStart));
        engine_->random().seed(1);
        Mub::GameStartOptions options;
        options.saveDirectory = saves_.path();
        if (!Mub::GameStartup::start(*engine_, options).empty()) return;
        for (int i = 0; i < 60 * 30 && !mainSceneUp(*engine_); ++i)
            tick();
        Mub::GameManager* manager = Mub::GameManager::InstanceRaw();
        if (!mainSceneUp(*engine_) || manager == nullptr) return;
        // A player past the first-play guide: creatures wander, every collider takes presses.
        manager->GuideIndex(6);
        fillPage(*manager, creatures);
        addTimers(*manager);
        // Let the newcomers grow in and the wandering start.
        for (int i = 0; i < 60 * 5; ++i)
            tick();
        ok_ = true;
    }
    ~FullPageGame() {
        engine_.reset();
        TimeExtension::resetNetTimeSettings();
    }

    bool ok() const { return ok_; }
    void tick() { engine_->tick(kFrame); }
    int standing() const {
        const Mub::GameManager* manager = Mub::GameManager::InstanceRaw();
        if (manager == nullptr) return 0;
        auto& database = const_cast<Mub::GameManager*>(manager)->Database();
        return static_cast<int>(
            database.getAllCreatureInstanceInAdress(manager->ZoneChoosed(), "Map1_1").size());
    }

  private:
    void fillPage(Mub::GameManager& manager, int creatures) {
        Mub::GameDatabaseInstanced& database = manager.Database();
        const std::string zone = manager.ZoneChoosed();
        Mub::ZoneInstanceSaved* record = database.worldData.getZone(zone);
        Mub::MapInstanceSaved* page = record ? record->getMap("Map1_1") : nullptr;
        if (page == nullptr) return;
        // Kinds of the first page in turn, so no two neighbours are twins waiting to merge.
        const char* kinds[] = {"Mub1", "Mub2", "Mub3", "Mub4", "Mub5"};
        for (int n = static_cast<int>(page->creatures.size()); n < creatures; ++n) {
            const int id = manager.GenerateID();
            manager.GenerateID(id + 1);
            auto instance =
                std::make_unique<Mub::CreatureInstanceSaved>(std::to_string(id), kinds[n % 5]);
            instance->mapParent = page;
            Mub::CreatureInstanceSaved* placed = instance.get();
            if (database.worldData.addCreature(std::move(instance), zone) == nullptr) return;
            Mub::AddCreatureEvent added;
            added.creature = placed;
            added.zoneid = zone;
            added.change = 1;
            KepaEngine::Tools::KpEventManager::TriggerEvent(added);
        }
    }

    void addTimers(Mub::GameManager& manager) {
        Mub::TimeCounter* counter = Mub::TimeCounter::InstanceRaw();
        if (counter == nullptr) return;
        int live = 0;
        if (const Mub::TimeCounterInfoCollection* timers = manager.timeCollection)
            timers->forEach([&live](const Mub::TimeCounterInfo&) { ++live; });
        const char* kinds[] = {"[Mission]", "[Block]", "[Package]", "[MultiplyBonus]"};
        for (int i = live; i < kTimers; ++i)
            counter->addTimer(Mub::TimeCounterInfo(kinds[i % 4] + std::to_string(i), 36000.0));
    }

    TempDir saves_;
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
};

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Median seconds of one tick of an engine with nothing in it.
double emptyEngineFrameSeconds() {
    engine::Engine empty;
    empty.setWallClock(std::make_unique<engine::ManualWallClock>(kStart));
    std::vector<double> times;
    times.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
        const auto start = Clock::now();
        empty.tick(kFrame);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return medianOf(std::move(times));
}

// Median seconds of one frame of the gameplay screen with an empty page; 0 when it did not
// start.
double emptyPageFrameSeconds() {
    FullPageGame game(0);
    if (!game.ok()) return 0.0;
    std::vector<double> times;
    times.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
        const auto start = Clock::now();
        game.tick();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return medianOf(std::move(times));
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine empty;
    empty.setWallClock(std::make_unique<engine::ManualWallClock>(kStart));
    for (auto _ : state)
        empty.tick(kFrame);
}

void BM_FullPageFrame(benchmark::State& state) {
    const double emptyEngine = emptyEngineFrameSeconds();
    const double emptyPage = emptyPageFrameSeconds();
    FullPageGame game(kPageSlots);
    if (!game.ok()) {
        state.SkipWithError("the game did not reach its main scene");
        return;
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        game.tick();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    const double median = medianOf(times);
    state.counters["median_us"] = median * 1e6;
    state.counters["empty_page_us"] = emptyPage * 1e6;
    state.counters["empty_engine_us"] = emptyEngine * 1e6;
    state.counters["x_empty_page"] = emptyPage > 0 ? median / emptyPage : 0.0;
    state.counters["x_empty_engine"] = emptyEngine > 0 ? median / emptyEngine : 0.0;
    state.counters["creatures"] = game.standing();
}

BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPageFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

}  // namespace

BENCHMARK_MAIN();
