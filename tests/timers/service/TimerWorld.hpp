#pragma once

// A whole small game for the timer service: a save folder written the way the last run left
// it, a fresh engine on a virtual wall clock, an empty catalogue, the game manager and the
// timer service, and a net-time source the test answers by hand.
//
// Usage:
//   TimerWorld world;
//   world.saveTimers({timerJson("[Mission]a", 100)});
//   world.saveLastTimeGame(world.kNetTime - 3600);
//   world.start();
//   world.net->answerTime(world.kNetTime);
//   world.frame();                      // the answer lands, "Main" is released, timers count
//   world.timer("[Mission]a")->counterTime;

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/WallClock.hpp"
#include "support/TempDir.hpp"
#include "timers/NetTimeSource.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"
#include "timers/TimeExtension.hpp"

namespace mubtest {

// A net-time source whose requests wait until the test answers them; each answer reaches
// the game through the engine's post, so it lands at the start of the next frame, as an HTTP
// answer does.
class HandNetTime final : public KepaEngine::Tools::NetTimeSource {
  public:
    void request(engine::Engine& engine, Result done) override {
        pending_.push_back({&engine, std::move(done)});
        ++asked;
    }

    // Answers the oldest request with a well-formed answer holding `timestamp`.
    void answerTime(double timestamp) {
        answerText(nlohmann::json{{"data", {{"timestamp", timestamp}}}}.dump());
    }
    // Answers the oldest request with `text` as the response body.
    void answerText(std::string text) { answer(std::move(text), ""); }
    // Fails the oldest request with `error`.
    void fail(std::string error = "connection refused") { answer("", std::move(error)); }

    // Tells whether a request waits for its answer.
    bool waiting() const { return !pending_.empty(); }

    int asked = 0;

  private:
    struct Pending {
        engine::Engine* engine;
        Result done;
    };

    void answer(std::string text, std::string error) {
        if (pending_.empty()) return;
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        next.engine->post([done = std::move(next.done), text = std::move(text),
                           error = std::move(error)] { done(text, error); });
    }

    std::deque<Pending> pending_;
};

// Returns a saved timer as "TimeData.es3" holds it.
inline nlohmann::json timerJson(const std::string& id, double counterTime,
                                double destinyIfHave = -1.0, bool pause = false,
                                bool resetOnStart = false) {
    return {{"id", id},
            {"destinyIfHave", destinyIfHave},
            {"counterTime", counterTime},
            {"changeTime", 0.0},
            {"pause", pause},
            {"autoRemoveIfToDestiny", false},
            {"resetOnStart", resetOnStart}};
}

class TimerWorld {
  public:
    // The wall clock of the device at start, and what the net time says (ten minutes later:
    // the two never agree exactly).
    static constexpr double kDeviceTime = 1'750'000'000.0;
    static constexpr double kNetTime = kDeviceTime + 600.0;
    static constexpr double kFrame = 1.0 / 60.0;

    TimerWorld() {
        KepaEngine::Tools::TimeExtension::setNetTimeSource(net);
        auto catalogue = std::make_unique<Mub::GameDatabase>();
        catalogue->timeAFKShowBoxTreasure = 7200;
        Mub::GameDatabase::setInstance(std::move(catalogue));
    }
    ~TimerWorld() {
        engine.reset();
        KepaEngine::Tools::TimeExtension::resetNetTimeSettings();
        Mub::GameDatabase::resetInstance();
    }
    TimerWorld(const TimerWorld&) = delete;
    TimerWorld& operator=(const TimerWorld&) = delete;

    // Writes the saved timers into "TimeData.es3" on disk, as the last run left them.
    void saveTimers(const std::vector<nlohmann::json>& timers) {
        engine::SaveStore store(saves.path());
        store.saveValue("Data", nlohmann::json(timers), Mub::GameManager::kTimeFile);
        store.storeCachedFile(Mub::GameManager::kTimeFile);
    }
    // Writes "LastTimeGame" into "MubMiscInfo.es" on disk; `record` replaces the whole
    // stored value when given.
    void saveLastTimeGame(double time, std::optional<nlohmann::json> record = std::nullopt) {
        saveSetting(Mub::TimeCounter::kLastTimeGameKey,
                    record ? *record : nlohmann::json{{"time", time}});
    }
    // Writes "FirstTimeGame" into "MubMiscInfo.es" on disk.
    void saveFirstTimeGame(double time) {
        saveSetting(Mub::TimeCounter::kFirstTimeGameKey, nlohmann::json{{"time", time}});
    }
    // Writes one loose setting into "MubMiscInfo.es" on disk, beside what is there.
    void saveSetting(const std::string& key, const nlohmann::json& value) {
        engine::SaveStore store(saves.path());
        store.cacheFile(Mub::GameManager::kMiscFile);
        store.saveValue(key, value, Mub::GameManager::kMiscFile);
        store.storeCachedFile(Mub::GameManager::kMiscFile);
    }

    // Starts the game: a new engine on the save folder, the game manager and the service.
    void start() {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine->setWallClock(std::make_unique<engine::ManualWallClock>(kDeviceTime));
        Mub::SaveRouting::of(*engine).openFolder(saves.path());
        engine->activeScene().createObject("GameManager")->addComponent<Mub::GameManager>();
        counter =
            engine->activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
    }

    // Runs `n` frames of `dt` real seconds each.
    void frame(int n = 1, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine->tick(dt);
    }

    // Returns the live timer `id`, or nullptr.
    Mub::TimeCounterInfo* timer(const std::string& id) const {
        Mub::TimeCounterInfoCollection* timers = counter->timeCollection();
        return timers == nullptr ? nullptr : timers->find(id);
    }
    // Returns the player's database.
    Mub::GameDatabaseInstanced& database() const {
        return Mub::GameManager::Instance()->Database();
    }
    // Returns "LastTimeGame" as the save cache holds it now (null when absent).
    nlohmann::json lastTimeGame() const { return setting(Mub::TimeCounter::kLastTimeGameKey); }
    // Returns a loose setting as the save cache holds it now (null when absent).
    static nlohmann::json setting(const std::string& key) {
        return Mub::GameManager::loadSettingValue(key, nullptr);
    }
    // Tells whether "Main" is ready.
    static bool mainReady() { return Mub::GameManager::readyForThisState("Main"); }

    TempDir saves;
    std::shared_ptr<HandNetTime> net = std::make_shared<HandNetTime>();
    std::unique_ptr<engine::Engine> engine;
    Mub::TimeCounter* counter = nullptr;
};

}  // namespace mubtest
