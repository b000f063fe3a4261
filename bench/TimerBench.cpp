// One frame of the timer service with the live timers of a busy game (20: restore timers of
// every zone's eggs, boosts, missions, advertisement blocks), against the same frame with no
// timers as the reference. The frame is a whole engine tick with the game manager and the
// timer service in the scene, so the game manager's reaction to every TimeEvent is counted
// too: that is what a frame of timers costs the game.
//
// The net time is answered as failed, so no "LastTimeGame" is saved and nothing is written
// to disk while the benchmark runs: the figure is the frame, not the periodic save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/WallClock.hpp"
#include "timers/NetTimeSource.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeExtension.hpp"

namespace {

using KepaEngine::Tools::TimeExtension;

// Answers every request as failed on the next frame.
class FailingNetTime final : public KepaEngine::Tools::NetTimeSource {
  public:
    void request(engine::Engine& engine, Result done) override {
        engine.post([done = std::move(done)] { done("", "offline"); });
    }
};

// A started game with `timers` live timers, counting.
class TimerGame {
  public:
    explicit TimerGame(int timers)
        : folder_(std::filesystem::temp_directory_path() /
                  ("mub-timer-bench-" + std::to_string(::getpid()))) {
        engine::setLogLevel(spdlog::level::warn);
        TimeExtension::setNetTimeSource(std::make_shared<FailingNetTime>());
        Mub::GameDatabase::setInstance(std::make_unique<Mub::GameDatabase>());
        engine_ = std::make_unique<engine::Engine>();
        engine_->setWallClock(std::make_unique<engine::ManualWallClock>());
        Mub::SaveRouting::of(*engine_).openFolder(folder_);
        engine_->activeScene().createObject("GameManager")->addComponent<Mub::GameManager>();
        auto* counter =
            engine_->activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
        frame();  // the answer lands: "Main" is released
        const char* kinds[] = {"[Mission]", "[Block]", "[Package]", "[SuperInCome]"};
        for (int i = 0; i < timers; ++i) {
            counter->addTimer(Mub::TimeCounterInfo(kinds[i % 4] + std::to_string(i), 3600.0));
        }
        frame();
    }
    ~TimerGame() {
        engine_.reset();
        TimeExtension::resetNetTimeSettings();
        Mub::GameDatabase::resetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void frame() { engine_->tick(1.0 / 60.0); }
    // Tells whether the timers count (nothing holds "Main").
    static bool counting() { return Mub::GameManager::readyForThisState("Main"); }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_TimerFrame(benchmark::State& state) {
    TimerGame game(static_cast<int>(state.range(0)));
    for (auto _ : state)
        game.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 0 is the reference: the same frame with the service counting nothing.
BENCHMARK(BM_TimerFrame)
    ->Arg(0)
    ->Arg(20)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
