#include <algorithm>
#include <limits>
#include <utility>

#include "core/CatalogueServicesInstall.hpp"
#include "core/GameManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/DatabaseLinks.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/SceneObject.hpp"

// The game manager's start-up and its save files: loading the player's database from its four
// component files or migrating the older one-record save, and writing what changed.

namespace Mub {

namespace {

using engine::SaveStore;

// The order the parts are rewritten in on every save.
constexpr const char* kComponentFiles[] = {GameManager::kInventoryFile,
                                           GameManager::kCreatureInfoFile, GameManager::kWorldFile,
                                           GameManager::kTimeFile};

// Makes the required-item templates from the catalogue's starting items.
std::vector<BaseItemGameInstanced> startingItemsOfCatalogue(const GameDatabase& catalogue) {
    std::vector<BaseItemGameInstanced> templates;
    for (const StartingItem& starting : catalogue.itemADDIfNotExist) {
        BaseItemGameInstanced record(starting.itemID, starting.quantity);
        record.level = starting.level;
        record.EmptySlot = !(record.QuantityBig() > 0);
        templates.push_back(std::move(record));
    }
    return templates;
}

// Points the database's calls into the game at the run's game manager, looked up on each call
// so no hook outlives it.
void installDatabaseLinks() {
    DatabaseLinks& hooks = databaseLinks();
    hooks.database = []() -> GameDatabaseInstanced* {
        GameManager* manager = GameManager::InstanceRaw();
        return manager ? &manager->Database() : nullptr;
    };
    hooks.zoneChoosed = []() -> std::string {
        GameManager* manager = GameManager::InstanceRaw();
        return manager ? manager->ZoneChoosed()
                       : GameManager::loadSetting<std::string>("ZoneChoosed", std::string());
    };
    hooks.getGenerateID = []() {
        GameManager* manager = GameManager::InstanceRaw();
        return manager ? manager->GenerateID() : GameManager::loadSetting<int>("GenerateID", 0);
    };
    hooks.setGenerateID = [](int value) {
        if (GameManager* manager = GameManager::InstanceRaw()) return manager->GenerateID(value);
        GameManager::saveSetting("GenerateID", value);
    };
    hooks.percentReduceTimeEgg = []() {
        GameManager* manager = GameManager::InstanceRaw();
        return manager ? manager->getPercentReduceTimeEgg().value : 0.0f;
    };
    hooks.actionOnEndFrame = [](std::function<void()> action) {
        if (GameManager* manager = GameManager::InstanceRaw()) {
            manager->actionOnEndFrame(std::move(action));
        } else if (action) {
            action();
        }
    };
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// --- start-up ---

void GameManager::onAwake() {
    awoken_ = true;
    SaveStore& store = SaveRouting::of(engine()).store();
    store.cacheFile(SaveStore::kDefaultFile);

    // A guide left half-way resumes at the step where the player's press is awaited.
    const int storedGuide = loadSetting<int>("FirstGuide", 0);
    if (storedGuide >= 1 && storedGuide <= 4) saveSetting("FirstGuide", 5);

    // The catalogue reaches the running game (readiness, item levels, the zone's income...)
    // through its hooks; whatever the start did not install yet is filled in here.
    installMissingCatalogueServices();
    const GameDatabase& catalogue = GameDatabase::Instance();
    installDatabaseLinks();

    GameDatabaseInstanced& database = Database();
    // Every save file is read now: only now is it known whether the game may change the disk
    // at all, so only now are damaged files set aside and their backups put back.
    SaveRouting::of(engine()).store().settleRepairs();

    if (itemADDIfNotExist.empty()) itemADDIfNotExist = startingItemsOfCatalogue(catalogue);
    addRequiredItems(database);

    database.InitDatabase();
    keepAboveTheWorld(database);

    _zoneChoosed = ZoneChoosed();
    startPlatformServices();
}

void GameManager::addRequiredItems(GameDatabaseInstanced& database) {
    auto& inventory = database.inventory;
    for (const BaseItemGameInstanced& required : itemADDIfNotExist) {
        auto found = std::find_if(inventory.begin(), inventory.end(), [&](const auto& record) {
            return record && record->itemID == required.itemID;
        });
        if (found == inventory.end()) {
            inventory.push_back(
                std::make_unique<BaseItemGameInstanced>(SaveStore::deepCopy(required)));
        } else if ((*found)->EmptySlot || (*found)->QuantityBig() <= 0) {
            // A spent starting item comes back in its old place, so the inventory order (and
            // every row read from it) stays as it was.
            *found = std::make_unique<BaseItemGameInstanced>(SaveStore::deepCopy(required));
        }
    }
}

void GameManager::keepAboveTheWorld(const GameDatabaseInstanced& database) {
    const long long highest = database.worldData.highestInstanceID();
    if (highest < 0) return;
    // The settings file can be older than the world (restored from its backup, or lost with
    // no backup): a next ID at or below one standing in the world would hand out that ID
    // again, and the two creatures would be taken for one.
    // An ID past a billion is damage (no play reaches it) and too near the end of the counter.
    if (GenerateID() <= highest && highest < (1LL << 30)) {
        engine::log().warn("next instance ID {} is not above the world's {}; it becomes {}",
                           GenerateID(), highest, highest + 1);
        GenerateID(static_cast<int>(highest + 1));
    }
    // A player with a world has had the guide, whatever the settings file says now.
    if (loadSetting<int>("FirstGuide", 0) == 0) GuideIndex(kGuideOver);
}

// --- the database and its files ---

GameDatabaseInstanced& GameManager::Database() {
    if (!_database) {
        _database = LoadDatabaseGame();
        timeCollection = &_database->timeCollection;
    }
    return *_database;
}

std::unique_ptr<GameDatabaseInstanced> GameManager::LoadDatabaseGame() {
    auto database = std::make_unique<GameDatabaseInstanced>();
    SaveStore& store = SaveRouting::of(engine()).store();
    constexpr std::string_view oldFile = SaveStore::kDefaultFile;
    // An old file that does not read has been set aside (or is held, and nothing is saved):
    // converting its defaults would write them over the files of the current layout.
    if (store.defaultFileExists() && (store.isCached(oldFile) || store.cacheFile(oldFile))) {
        migrateOlderSave(*database);
        return database;
    }
    // A settings file cached already holds its disk copy and this run's changes on top.
    if (!store.isCached(kMiscFile)) store.cacheFile(kMiscFile);
    loadComponentDatabase(*database);
    return database;
}

void GameManager::migrateOlderSave(GameDatabaseInstanced& database) {
    SaveRouting& routing = SaveRouting::of(engine());
    SaveStore& store = routing.store();
    constexpr std::string_view oldFile = SaveStore::kDefaultFile;
    if (!store.isCached(oldFile)) store.cacheFile(oldFile);

    GameDatabaseInstanced fallback =
        _defaultDatabase ? SaveStore::deepCopy(*_defaultDatabase) : GameDatabaseInstanced();
    database = store.load<GameDatabaseInstanced>("Database", oldFile, std::move(fallback));
    for (const char* path : kComponentFiles)
        breakComponentSaveDatabase(path, database);

    for (const std::string& key : store.keys(oldFile)) {
        if (key == "Database") continue;
        // The old file's value wins over a settings file that was already on disk (left by a
        // build that ran beside the old layout, so older than the old file's values); only a
        // value this start stored itself (the guide's resume step) is newer.
        if (routing.savedThisRun(key)) continue;
        if (auto value = store.loadValue(key, oldFile)) {
            store.saveValue(key, std::move(*value), kMiscFile);
            routing.markDirty(kMiscFile);
        }
    }

    // The old file goes only once the new files are on disk: a crash before that starts the
    // migration again from the old file instead of losing the save.
    bool written = true;
    for (const char* path : kComponentFiles)
        written = store.storeCachedFile(path) && written;
    if (store.isCached(kMiscFile)) written = store.storeCachedFile(kMiscFile) && written;
    written = store.flush() && written;  // queued background writes must be on disk too
    if (written) {
        store.deleteDefaultFile();
        return;
    }
    engine::log().error("the converted save could not be written; {} is kept until it is", oldFile);
    for (const char* path : kComponentFiles)
        routing.markDirty(path);
    routing.markDirty(kMiscFile);
    deleteDefaultFileAfterSave_ = true;
}

void GameManager::loadComponentDatabase(GameDatabaseInstanced& database) {
    SaveStore& store = SaveRouting::of(engine()).store();
    for (const char* path : kComponentFiles) {
        if (!store.isCached(path)) store.cacheFile(path);
    }
    database.inventory = store.load("Data", kInventoryFile, std::move(database.inventory));
    database.worldData = store.load("Data", kWorldFile, std::move(database.worldData));
    database.timeRestore = store.load("Data", kTimeFile, std::move(database.timeRestore));
    database.creatureInfos =
        store.load("Data", kCreatureInfoFile, std::move(database.creatureInfos));
    database.zoneInfos = store.load("Data1", kCreatureInfoFile, std::move(database.zoneInfos));
}

void GameManager::breakComponentSaveDatabase(const std::string& path,
                                             GameDatabaseInstanced& database) {
    SaveStore& store = SaveRouting::of(engine()).store();
    if (path == kInventoryFile) {
        store.save("Data", database.inventory, path);
    } else if (path == kWorldFile) {
        store.save("Data", database.worldData, path);
    } else if (path == kCreatureInfoFile) {
        store.save("Data", database.creatureInfos, path);
        store.save("Data1", database.zoneInfos, path);
    } else if (path == kTimeFile) {
        store.save("Data", database.timeRestore, path);
    }
}

// --- saving ---

void GameManager::SaveGame() {
    // Timers count every frame but mark nothing, so their file would keep the counts of the
    // last timer added or removed: a save the app asks for (pause, focus loss, quit, the save
    // button) writes the counted times too, so a restart resumes them where they stood.
    if (awoken_ && _database && !_database->timeRestore.empty()) {
        SaveRouting::of(engine()).markDirty(kTimeFile);
    }
    saveGame(/*waitForDisk=*/true);
}

bool GameManager::savingHeld() const {
    return SaveRouting::of(engine()).savingHeld();
}

std::vector<std::string> GameManager::unreadableSaves() const {
    const SaveStore& store = SaveRouting::of(engine()).store();
    return {store.heldFiles().begin(), store.heldFiles().end()};
}

void GameManager::reportHeldSaving() {
    if (heldReported_) return;
    heldReported_ = true;
    std::string files;
    for (const std::string& file : unreadableSaves())
        files += (files.empty() ? "" : ", ") + file;
    engine::log().error(
        "saving is off for this run: {} could not be read, and saving the rest "
        "over it would mix a fresh start with the saved game",
        files);
}

void GameManager::saveGame(bool waitForDisk) {
    if (!awoken_) return;  // a copy that is removing itself has nothing of its own to save
    SaveRouting& routing = SaveRouting::of(engine());
    if (routing.savingHeld()) {
        reportHeldSaving();
        routing.clearDirty();
        return;
    }
    if (routing.blockingSave()) {
        if (!unblockRoutine.isRunning() && !isBeingDestroyed() &&
            gameObject().activeInHierarchy() && !gameObject().isBeingDestroyed()) {
            unblockRoutine = startRoutine(resetBlock());
        }
        return;
    }
    routing.setBlockingSave(true);
    if (_database) {
        for (const char* path : kComponentFiles)
            breakComponentSaveDatabase(path, *_database);
    }
    if (!routing.writeDirtyFiles()) {
        // Left blocked and dirty on purpose: the next attempt starts the unblock wait, and the
        // periodic save after it writes the files again.
        engine::log().error("saving failed; the changed files stay marked for the next save");
        return;
    }
    // The files go to disk on the store's thread. A save asked for by the app (pause, focus
    // loss, quit, the save button) waits until they are there, as does the one that lets the
    // old one-record file go; the periodic save does not hold up the frame for the disk.
    if ((waitForDisk || deleteDefaultFileAfterSave_) && !routing.settleBackgroundWrites()) {
        engine::log().error("saving failed; the changed files stay marked for the next save");
        return;
    }
    if (deleteDefaultFileAfterSave_) {
        routing.store().deleteDefaultFile();
        deleteDefaultFileAfterSave_ = false;
    }
    if (unblockRoutine.isRunning()) stopRoutine(unblockRoutine);
    unblockRoutine.reset();
    routing.clearDirty();
    routing.setBlockingSave(false);
}

engine::Routine GameManager::ScheduleSaveGame() {
    for (;;) {
        // Real seconds: a slowed or stopped game clock must not hold the saves back.
        co_await engine::waitRealSeconds(kSavePeriod);
        SaveRouting& routing = SaveRouting::of(engine());
        routing.settleBackgroundWrites();
        if (routing.isDirty()) saveGame(/*waitForDisk=*/false);
    }
}

engine::Routine GameManager::resetBlock() {
    co_await engine::waitRealSeconds(kUnblockDelay);
    SaveRouting::of(engine()).setBlockingSave(false);
}

}  // namespace Mub
