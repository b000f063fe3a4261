#pragma once

// A fresh engine over a save folder of its own: where every test of the running game starts.
// The engine's save routing is opened on the folder; the engine's event bus, catalogue,
// readiness counters and save routing are its own, so each test starts clean. When the world
// ends (or endEngine() is called), the engine goes first, then the hooks through which the
// player's records and the catalogue reach the game are put back as they were before it began.
// RunningGame, GameManagerFixture and DatabaseFixture are built on it.
// Usage: class MyWorld : public ::testing::Test, protected mubtest::GameWorld {};

#include <memory>

#include "core/SaveRouting.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "engine/scene/Engine.hpp"
#include "support/TempDir.hpp"

namespace mubtest {

class GameWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    GameWorld() : savedServices_(Mub::catalogueServices()) { startEngine(); }
    virtual ~GameWorld() { endEngine(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    Mub::SaveRouting& routing() { return Mub::SaveRouting::of(*engine_); }
    // Runs one frame of 1/60 s (end-of-frame actions included).
    void frame() { engine_->tick(kFrame); }

    // The save folder, kept across restarts.
    TempDir dir;

  protected:
    // Quits as the app does (saving), then starts a new engine on the same folder.
    void restartEngine() {
        engine_->applicationQuit();
        engine_.reset();
        startEngine();
    }
    // Ends the engine and puts the process-wide hooks back; nothing may run on the world after.
    void endEngine() {
        if (engine_ == nullptr) return;
        engine_.reset();
        Mub::resetDatabaseLinks();
        Mub::catalogueServices() = savedServices_;
    }

  private:
    void startEngine() {
        engine_ = std::make_unique<engine::Engine>();
        routing().openFolder(dir.path());
    }

    Mub::CatalogueServices savedServices_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace mubtest
