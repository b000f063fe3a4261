/*
 * Handles the game manager's lifecycle, settings and small helpers. Enabling subscribes to the
 * bus, the first start launches the periodic save, and losing focus, pausing, quitting or being
 * switched off saves at once. Settings pass through saveSetting and loadSetting to the current
 * engine's SaveRouting, some with a cached copy in a member. The static readiness and dirty-file
 * calls forward to per-engine objects, and the delayed calls run as routines of this component.
 */
#include "core/GameManager.hpp"

#include <utility>

#include "core/KpEventManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"

namespace Mub {

using KepaEngine::Tools::KpEventManager;

namespace {

// A missing first entry gives "" just as an empty collection does, so ZoneChoosed() can pass the
// result on as its default without a check.
std::string firstCatalogueZone() {
    const GameDatabase& catalogue = GameDatabase::Instance();
    if (catalogue.ZoneCollection.empty() || catalogue.ZoneCollection.front() == nullptr) return {};
    return catalogue.ZoneCollection.front()->itemID;
}

}  // namespace

// --- lifecycle ---

void GameManager::onEnable() {
    subscribe();
    // Switching the object off stops its routines; the periodic save must come back with it.
    if (started_ && !scheduleRoutine.isRunning()) {
        scheduleRoutine = startRoutine(ScheduleSaveGame());
    }
}

void GameManager::start() {
    // Until this is set, onEnable leaves the periodic save alone, so an enable that comes before
    // start does not launch a second loop.
    started_ = true;
    scheduleRoutine = startRoutine(ScheduleSaveGame());
}

void GameManager::onDisable() {
    // Listeners go before the save, so bus events no longer reach this object once its closing
    // save begins.
    unsubscribe();
    SaveGame();
}

void GameManager::onDestroying() {
    SaveGame();
    stopPlatformServices();
}

void GameManager::onApplicationPause(bool paused) {
    // Only going into the pause saves; coming back has nothing new to write.
    if (paused) SaveGame();
}

void GameManager::onApplicationFocus(bool focused) {
    if (!focused) SaveGame();
}

void GameManager::onApplicationQuit() {
    SaveGame();
}

// Must name the same event types as unsubscribe() and the listener bases of the class; one missing
// from unsubscribe() would stay registered after the object is switched off.
void GameManager::subscribe() {
    KpEventManager::AddListener<TimeEvent>(this);
    KpEventManager::AddListener<AddCreatureEvent>(this);
    KpEventManager::AddListener<GameDatabaseInventoryEvent>(this);
    KpEventManager::AddListener<RemoveTimeEvent>(this);
}

void GameManager::unsubscribe() {
    KpEventManager::RemoveListener<TimeEvent>(this);
    KpEventManager::RemoveListener<AddCreatureEvent>(this);
    KpEventManager::RemoveListener<GameDatabaseInventoryEvent>(this);
    KpEventManager::RemoveListener<RemoveTimeEvent>(this);
}

// --- settings ---

std::string GameManager::chosenZoneOrEmpty() {
    GameManager* manager = Instance();
    return manager != nullptr ? manager->ZoneChoosed() : std::string();
}

std::string GameManager::ZoneChoosed() const {
    // An empty cache means no zone was set in this run. The default is not cached, so a call made
    // before the catalogue is filled does not fix the answer at "".
    if (!_zoneChoosed.empty()) return _zoneChoosed;
    return loadSetting<std::string>("ZoneChoosed", firstCatalogueZone());
}

void GameManager::ZoneChoosed(const std::string& zoneID) {
    saveSetting("ZoneChoosed", zoneID);
    // Cached even when the line above could not store it for want of an engine, so the choice
    // still holds for this run.
    _zoneChoosed = zoneID;
}

int GameManager::GenerateID() const {
    // -1 marks the cache as unset, so it cannot serve as an ID. Reading does not advance the
    // number: with 41 stored, each call gives 41 until a caller sets 42.
    if (generateID != -1) return generateID;
    return loadSetting<int>("GenerateID", 0);
}

void GameManager::GenerateID(int value) {
    saveSetting("GenerateID", value);
    generateID = value;
}

int GameManager::GuideIndex() {
    // Unlike the ID above, the value read is cached, the default 0 included, so the setting is
    // looked up only the first time.
    if (guideindex == -1) guideindex = loadSetting<int>("FirstGuide", 0);
    return guideindex;
}

void GameManager::GuideIndex(int step) {
    saveSetting("FirstGuide", step);
    guideindex = step;
}

int GameManager::MixingTime() const {
    return loadSetting<int>("MixingTime", 0);
}

void GameManager::MixingTime(int value) {
    saveSetting("MixingTime", value);
}

// --- static services ---

void GameManager::addDirtyState(const std::string& state) {
    // Holds are counted, not flagged: a state added twice needs two removals before it is ready.
    ReadinessCounters::current().add(state);
}

void GameManager::removeDirtyState(const std::string& state) {
    ReadinessCounters::current().remove(state);
}

bool GameManager::readyForThisState(const std::string& state) {
    return ReadinessCounters::current().ready(state);
}

void GameManager::markDirty(const std::string& path) {
    if (SaveRouting* routing = SaveRouting::current()) routing->markDirty(path);
}

bool GameManager::isDirty() {
    SaveRouting* routing = SaveRouting::current();
    // Without an engine nothing can be written, so nothing counts as dirty and the periodic save
    // stays idle.
    return routing != nullptr && routing->isDirty();
}

void GameManager::clearDirty() {
    if (SaveRouting* routing = SaveRouting::current()) routing->clearDirty();
}

void GameManager::saveSettingValue(const std::string& key, nlohmann::json value) {
    SaveRouting* routing = SaveRouting::current();
    if (routing == nullptr) {
        // Logged rather than dropped in silence, because the caller gets no result to tell it that
        // the value was lost.
        engine::log().warn("setting {} was not saved: no engine runs", key);
        return;
    }
    routing->saveSetting(key, std::move(value));
}

nlohmann::json GameManager::loadSettingValue(const std::string& key,
                                             const nlohmann::json& fallback) {
    SaveRouting* routing = SaveRouting::current();
    return routing ? routing->loadSetting(key, fallback) : fallback;
}

void GameManager::deleteSetting(const std::string& key) {
    if (SaveRouting* routing = SaveRouting::current()) routing->deleteSetting(key);
}

// --- routines for others ---

engine::RoutineHandle GameManager::delayAction(double sec, std::function<void()> action) {
    return startRoutine(delayRoutine(sec, std::move(action)));
}

engine::RoutineHandle GameManager::actionOnEndFrame(std::function<void()> action) {
    return startRoutine(endOfFrameRoutine(std::move(action)));
}

// The parameters are taken by value on purpose: the routine outlives the call that started it, and
// a reference to the caller's action would dangle after the wait.
engine::Routine GameManager::delayRoutine(double sec, std::function<void()> action) {
    co_await engine::waitSeconds(sec);
    if (action) action();
}

engine::Routine GameManager::endOfFrameRoutine(std::function<void()> action) {
    co_await engine::endOfFrame();
    if (action) action();
}

// --- colliders ---

void GameManager::deActiveBehaviors(const std::string& id,
                                    std::vector<engine::Ref<engine::Component>> colliders) {
    // The first list kept under an ID stands; a second one is ignored whole and its colliders are
    // left as they are.
    if (behaviorsDisable.contains(id)) return;
    for (const auto& collider : colliders) {
        if (collider) collider->setEnabled(false);
    }
    // The list is moved into the map, so this has to follow the loop that reads it.
    behaviorsDisable.emplace(id, std::move(colliders));
}

void GameManager::ActiveBehaviors(const std::string& id) {
    auto found = behaviorsDisable.find(id);
    if (found == behaviorsDisable.end()) return;
    for (const auto& collider : found->second) {
        // No earlier state is kept, so a collider that was already off when handed in is switched
        // on too; the check skips those destroyed in the meantime.
        if (collider) collider->setEnabled(true);
    }
}

}  // namespace Mub
