#pragma once

// The player's preferences for this run: one engine::PlayerPrefs per engine, an engine
// extension (`GamePreferences::of(engine)`), on the run's save folder (the one SaveRouting
// opened; open that first). Everything that keeps a preference (the sound switches) goes
// through here, so two parts of the game never hold two copies of one file.

#include <memory>

#include "engine/save/PlayerPrefs.hpp"

namespace engine {
class Engine;
}

namespace KepaEngine::Audio {

class GamePreferences {
  public:
    // Opens the preferences file of the run's save folder.
    explicit GamePreferences(engine::Engine& engine);

    // Returns the preferences of `engine`, opening them on first use.
    static GamePreferences& of(engine::Engine& engine);

    // Returns the preferences.
    engine::PlayerPrefs& prefs() { return *prefs_; }

  private:
    std::unique_ptr<engine::PlayerPrefs> prefs_;
};

}  // namespace KepaEngine::Audio
