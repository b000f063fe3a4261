#pragma once

// What the player's database and its records need of the running game, in one place: the
// chosen zone, the instance ID counter, the dirty-file marks, the end-of-frame hand-over of
// inventory events, the egg-time reduction in force, the timer clock and the loose settings.
//
// The database is plain data and knows nothing of the game manager; the game manager installs
// these hooks when it makes the database (see installers below), and tests install the ones
// they need. Hooks are process-wide because records reach them without knowing their
// database (a zone record marking "CreatureInfo.es" dirty).
//
// Every hook may be left unset. An unset hook falls back to the engine and save routing of the
// current engine, which is what the game manager's own calls do underneath:
//  - database: none (a record asked to place packages places nothing, logged);
//  - zoneChoosed: the loose setting "ZoneChoosed", else the first catalogue zone's ID;
//  - getGenerateID / setGenerateID: the loose setting "GenerateID" (default 0);
//  - markDirty, loadSetting, saveSetting: the current engine's SaveRouting (nothing without);
//  - actionOnEndFrame: the current engine's end of frame, or at once without an engine;
//  - percentReduceTimeEgg: 0 (no reduction);
//  - counterValue: the current engine's real (unscaled) seconds, 0 without an engine.
// Installed hooks should not hold on to objects that may go before them: look the owner up
// on each call (GameManager::Instance()) rather than capturing it.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Mub {

class GameDatabaseInstanced;

struct DatabaseLinks {
    std::function<GameDatabaseInstanced*()> database;
    std::function<std::string()> zoneChoosed;
    std::function<int()> getGenerateID;
    std::function<void(int)> setGenerateID;
    std::function<void(const std::string& path)> markDirty;
    std::function<void(std::function<void()> action)> actionOnEndFrame;
    // The first component of the egg-time reduction in force, as a fraction (0.25 = 25 %).
    std::function<float()> percentReduceTimeEgg;
    // Seconds since the app started, the clock of every firstTimeAdd.
    std::function<double()> counterValue;
    std::function<nlohmann::json(const std::string& key, const nlohmann::json& fallback)>
        loadSetting;
    std::function<void(const std::string& key, nlohmann::json value)> saveSetting;
};

// Returns the hooks shared by the database and its records (one set per process).
DatabaseLinks& databaseLinks();
// Unsets every hook (tests; a game manager going away).
void resetDatabaseLinks();

// The calls the database and its records make, each through its hook or its fallback.
namespace links {
GameDatabaseInstanced* database();
std::string zoneChoosed();
// Returns the next instance ID and advances the counter by one.
int takeGenerateID();
void markDirty(const std::string& path);
void actionOnEndFrame(std::function<void()> action);
float percentReduceTimeEgg();
double counterValue();
nlohmann::json loadSetting(const std::string& key, const nlohmann::json& fallback);
void saveSetting(const std::string& key, nlohmann::json value);
}  // namespace links

}  // namespace Mub
