#pragma once

// One run of the game inside the driver: an engine on a virtual clock, started from a save
// folder, ticked at a fixed 60 frames a second, and ended by quitting (saving, as the app does)
// or by killing (no save, as a crash).
//
// Owns the engine. The wall clock is a ManualWallClock that moves only with the frames and
// with the time the driver lets pass while the game is closed; it is carried from one run to
// the next, so a restart continues the same calendar. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "data/catalogue/CatalogueReport.hpp"

namespace engine {
class Engine;
class ManualWallClock;
}  // namespace engine

namespace mubdriver {

struct SessionSettings {
    std::filesystem::path catalogueDirectory;
    std::filesystem::path saveDirectory;
    std::uint64_t seed = 0;
    // Called with every new engine before the game starts in it (may be empty).
    std::function<void(engine::Engine&)> prepare;
};

class GameSession {
  public:
    // Frames per second of the virtual clock.
    static constexpr int kFrameRate = 60;
    static constexpr double kFrameSeconds = 1.0 / kFrameRate;
    // The most frames start() runs waiting for the game's services.
    static constexpr int kStartFrameLimit = 10 * kFrameRate;

    explicit GameSession(SessionSettings settings);
    // Quits a game that still runs (saving).
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Starts the game in a new engine with the wall clock at `wallSeconds` (since 1970 UTC)
    // and runs frames until the loading screen has brought up the game's services (the game
    // manager) or failed, at most kStartFrameLimit frames. Returns the catalogue's
    // report; when it is not empty no game runs.
    Mub::CatalogueReport start(double wallSeconds);
    // Tells whether a game runs.
    bool running() const { return engine_ != nullptr; }

    // Runs `frames` frames of 1/60 s; nothing without a game.
    void tick(std::int64_t frames);
    // Ends the game as the app does when closed: the quit notice (the game saves), then the
    // teardown of every object (which saves again on the way out).
    void quit();
    // Ends the game without letting it write anything more to the save folder, as a crash:
    // the saves on the way out go to a scratch folder that is thrown away.
    void kill();

    // Returns the running engine, or nullptr.
    engine::Engine* engine() const { return engine_.get(); }
    // Returns the wall clock's time: the running game's, or where the last one stopped.
    double wallSeconds() const;
    // Returns how many games were started so far (1 for the first).
    int starts() const { return starts_; }

  private:
    bool servicesUp() const;

    SessionSettings settings_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ManualWallClock* clock_ = nullptr;
    double stoppedAt_ = 0.0;
    int starts_ = 0;
};

}  // namespace mubdriver
