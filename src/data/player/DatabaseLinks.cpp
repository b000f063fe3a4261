/*
 * Routes what the player records need from the running game through replaceable hooks. Each call
 * looks up its hook first and uses it alone when set; otherwise it falls back to the current
 * engine, its save routing or a fixed default. The hooks live in one shared object and are read
 * anew on every call, so installing or resetting them takes effect at once.
 */
#include "data/player/DatabaseLinks.hpp"

#include "core/SaveRouting.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Engine.hpp"

namespace Mub {

DatabaseLinks& databaseLinks() {
    // Built on first use, so it exists even for a caller that runs during static initialisation.
    static DatabaseLinks hooks;
    return hooks;
}

void resetDatabaseLinks() {
    databaseLinks() = DatabaseLinks{};
}

namespace links {

GameDatabaseInstanced* database() {
    const auto& hook = databaseLinks().database;
    return hook ? hook() : nullptr;
}

std::string zoneChoosed() {
    if (const auto& hook = databaseLinks().zoneChoosed) return hook();
    std::string firstZone;
    const GameDatabase& catalogue = GameDatabase::Instance();
    if (!catalogue.ZoneCollection.empty() && catalogue.ZoneCollection.front() != nullptr) {
        firstZone = catalogue.ZoneCollection.front()->itemID;
    }
    const nlohmann::json stored = loadSetting("ZoneChoosed", firstZone);
    // A stored value of another type is ignored in favour of the first zone, since get would throw
    // on it.
    return stored.is_string() ? stored.get<std::string>() : firstZone;
}

int takeGenerateID() {
    const DatabaseLinks& hooks = databaseLinks();
    int id = 0;
    if (hooks.getGenerateID) {
        id = hooks.getGenerateID();
    } else {
        const nlohmann::json stored = loadSetting("GenerateID", 0);
        id = stored.is_number_integer() ? stored.get<int>() : 0;
    }
    // The old value is returned and the next one stored: a counter at 41 gives 41 and leaves 42.
    // Reading and writing choose their hook separately, so a pair of hooks should be installed
    // together to work on the same counter.
    if (hooks.setGenerateID) {
        hooks.setGenerateID(id + 1);
    } else {
        saveSetting("GenerateID", id + 1);
    }
    return id;
}

void markDirty(const std::string& path) {
    if (const auto& hook = databaseLinks().markDirty) return hook(path);
    if (SaveRouting* routing = SaveRouting::current()) routing->markDirty(path);
}

void actionOnEndFrame(std::function<void()> action) {
    // An empty function is dropped here, because calling it later would throw.
    if (!action) return;
    if (const auto& hook = databaseLinks().actionOnEndFrame) return hook(std::move(action));
    if (engine::Engine* current = engine::Engine::current()) {
        current->atEndOfFrame(std::move(action));
    } else {
        action();
    }
}

float percentReduceTimeEgg() {
    const auto& hook = databaseLinks().percentReduceTimeEgg;
    return hook ? hook() : 0.0f;
}

double counterValue() {
    if (const auto& hook = databaseLinks().counterValue) return hook();
    const engine::Engine* current = engine::Engine::current();
    return current != nullptr ? current->time().realClock : 0.0;
}

nlohmann::json loadSetting(const std::string& key, const nlohmann::json& fallback) {
    if (const auto& hook = databaseLinks().loadSetting) return hook(key, fallback);
    if (SaveRouting* routing = SaveRouting::current()) return routing->loadSetting(key, fallback);
    return fallback;
}

void saveSetting(const std::string& key, nlohmann::json value) {
    if (const auto& hook = databaseLinks().saveSetting) return hook(key, std::move(value));
    if (SaveRouting* routing = SaveRouting::current()) {
        routing->saveSetting(key, std::move(value));
    } else {
        engine::log().warn("setting {} was not saved: no save routing", key);
    }
}

}  // namespace links
}  // namespace Mub
