#pragma once

// The long-lived controller of the game: it owns the player's database, splits it over the
// save files and writes them, migrates the older one-record save, keeps the readiness counters
// and the loose settings (chosen zone, ID generator, guide step, merge count), runs the
// first-play guide and keeps restore timers and the world file up to date from the bus.
//
// A PersistentSingleton on a root object of the first scene that holds it; later copies
// destroy themselves without loading anything. Its start-up runs in awake, so every component
// that awakes after it finds the database loaded; anything that needs the database earlier
// gets it loaded on first use of Database().
//
// Contract:
//  - Saves go through the SaveRouting of the engine (open its folder before this awakes).
//    Every change to saved data is marked dirty by its owner (markDirty); every SaveGame
//    rewrites the database parts into the store's cache and writes the dirty files to disk.
//    The periodic save looks every 2 real seconds and saves when anything is dirty; pause,
//    focus loss, quit, disable and destroy save at once. An older one-record save is
//    converted at start and its file deleted only once every new file is on disk.
//  - The readiness counters and the save block are kept per engine (see ReadinessCounters
//    and SaveRouting), so a new engine starts from a clean slate; without an engine the
//    static calls fall back to a process-wide counter set and do not save.
//  - Nothing here throws: missing files and keys read as the defaults.
//  - Advertisements, purchases and the remote values are reached through here only (see
//    "advertisements, purchases and remote configuration" below): yes/no answers on the main
//    thread, always in a later frame than the request, each exactly once.
//  - Main thread only. The periodic save, the unblock wait, the guide, delayAction and
//    actionOnEndFrame are routines of this component, not threads.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/PersistentSingleton.hpp"
#include "economy/IncomeBoosts.hpp"
#include "economy/ItemWithQuantity.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/services/Advertising.hpp"
#include "engine/services/RemoteConfig.hpp"

namespace engine {
class Component;
}

namespace Mub {

class BaseItemGame;
class BaseItemGameInstanced;
class BigAmount;
class CreatureItem;
class GameDatabaseInstanced;
class IncomeHud;
class TimeCounterInfo;
class TimeCounterInfoCollection;

class GameManager : public KepaEngine::Tools::PersistentSingleton<GameManager>,
                    public KepaEngine::Tools::KpEventListener<TimeEvent>,
                    public KepaEngine::Tools::KpEventListener<AddCreatureEvent>,
                    public KepaEngine::Tools::KpEventListener<GameDatabaseInventoryEvent>,
                    public KepaEngine::Tools::KpEventListener<RemoveTimeEvent> {
  public:
    // The save files of the player's database.
    static constexpr const char* kInventoryFile = "Inventory.es";
    static constexpr const char* kWorldFile = "WordData.es";
    static constexpr const char* kCreatureInfoFile = "CreatureInfo.es";
    static constexpr const char* kTimeFile = "TimeData.es3";
    static constexpr const char* kMiscFile = "MubMiscInfo.es";
    // Seconds between two looks at the dirty map, and before a stuck save is unblocked.
    static constexpr double kSavePeriod = 2.0;
    static constexpr double kUnblockDelay = 3.0;
    // The guide's step once it is over.
    static constexpr int kGuideOver = 6;

    GameManager();
    ~GameManager() override;

    // --- the player's database and the small settings around it ---

    // Returns the player's database, loading it (LoadDatabaseGame) on first use.
    GameDatabaseInstanced& Database();

    // Returns the chosen zone: the cached ID, else the stored "ZoneChoosed" with the first
    // catalogue zone as default (not cached; "" when the catalogue has no zone).
    std::string ZoneChoosed() const;
    // The chosen zone of the running game manager; empty when there is none (a bare screen).
    static std::string chosenZoneOrEmpty();
    // Stores and caches the chosen zone.
    void ZoneChoosed(const std::string& zoneID);

    // Returns the next instance ID: the cached value, else the stored "GenerateID" (default 0,
    // not cached). Callers use it as the new ID in decimal and set it to that value + 1.
    int GenerateID() const;
    // Stores and caches the next instance ID.
    void GenerateID(int value);

    // Returns the guide step, reading "FirstGuide" (default 0) once and caching it.
    int GuideIndex();
    // Stores and caches the guide step.
    void GuideIndex(int step);

    // Returns the stored merge count "MixingTime" (default 0), read on every call.
    int MixingTime() const;
    // Stores the merge count.
    void MixingTime(int value);

    // Returns the scale every page and dialog is drawn at: always (1, 1, 1).
    engine::Vec3 ScaleFactor() const { return engine::Vec3::one(); }

    // --- readiness counters (one set per engine) ---

    // Adds one hold on `state`.
    static void addDirtyState(const std::string& state);
    // Removes one hold from `state`; a name never added is ignored.
    static void removeDirtyState(const std::string& state);
    // Tells whether `state` was added and all its holds are removed again.
    static bool readyForThisState(const std::string& state);

    // --- dirty files and loose settings (through the current engine's SaveRouting) ---

    // Marks the save file `path` as changed; it is written at the next save.
    static void markDirty(const std::string& path);
    // Tells whether any save file is marked changed.
    static bool isDirty();
    // Marks every save file as unchanged.
    static void clearDirty();

    // Stores a loose setting in "MubMiscInfo.es" and marks it dirty; does nothing (logged)
    // without an engine or for a value JSON cannot hold.
    static void saveSettingValue(const std::string& key, nlohmann::json value);
    // Returns a loose setting as JSON, or `fallback` when it is not stored.
    static nlohmann::json loadSettingValue(const std::string& key, const nlohmann::json& fallback);
    // Removes a loose setting.
    static void deleteSetting(const std::string& key);

    // Stores any value nlohmann::json converts, as saveSettingValue.
    template <class T>
    static void saveSetting(const std::string& key, const T& value);
    // Returns the loose setting as T, or `fallback` when it is missing or is not a T (logged).
    template <class T>
    static T loadSetting(const std::string& key, T fallback);

    // --- saving ---

    // Rewrites the database parts into the cache and writes every dirty file to disk, then
    // clears the dirty map. While an earlier save is stuck it saves nothing and starts the
    // 3-second unblock wait instead (only when this object is active).
    void SaveGame();
    // Tells whether this run saves nothing because a save file could not be read (the player
    // is told on screen; see SaveRouting::savingHeld).
    bool savingHeld() const;
    // Returns the save files this run could not read and so does not save; empty normally.
    std::vector<std::string> unreadableSaves() const;
    // The periodic save: every 2 seconds, saves when anything is dirty; runs forever.
    engine::Routine ScheduleSaveGame();
    // Waits 3 seconds, then lifts a stuck save block.
    engine::Routine resetBlock();

    // Returns a new database loaded from the component files, or migrated from the older
    // one-record save in the store's default file (which is then deleted).
    std::unique_ptr<GameDatabaseInstanced> LoadDatabaseGame();
    // Replaces each part of `database` by its component file's value (keeping the part when
    // the file or key is missing).
    void loadComponentDatabase(GameDatabaseInstanced& database);
    // Stores the parts of `database` that live in `path` into the store's cache (not marked
    // dirty); an unknown path does nothing.
    void breakComponentSaveDatabase(const std::string& path, GameDatabaseInstanced& database);

    // --- routines other components start on the game manager ---

    // Calls `action` after `sec` seconds of game time (empty actions are skipped); the wait
    // ends with this object (no call then). Returns the routine's handle.
    engine::RoutineHandle delayAction(double sec, std::function<void()> action);
    // Calls `action` at the end of the current frame (after every update, routine and
    // tween of it). Returns the routine's handle.
    engine::RoutineHandle actionOnEndFrame(std::function<void()> action);

    // --- outside services ---

    // Asks the store's rating dialog and hands the player's answer (true: they chose to
    // rate) to `callback`; without an engine the answer is false at once.
    void showBoxRate(std::function<void(bool)> callback);

    // --- colliders switched off and on under an ID ---

    // Switches off every collider of `colliders` and keeps them under `id`; does nothing when
    // `id` is already kept.
    void deActiveBehaviors(const std::string& id,
                           std::vector<engine::Ref<engine::Component>> colliders);
    // Switches on again every collider kept under `id` that still exists; the ID stays kept.
    void ActiveBehaviors(const std::string& id);

    // --- the first-play guide ---

    // Waits, frame by frame, until "Main" is ready, then carries out the current guide step
    // and stores the next one. Started by the map page when a creature event arrives.
    engine::Routine checkGuide();

    // --- income factors and claims (GameManagerIncome.cpp) ---

    // Returns the super income in force: the highest factor of the super-income timers that
    // still run, with its seconds left; (1, 0) when none runs.
    BoostInForce getFactorIncome();
    // Returns the highest creature discount filed (as a fraction), with its seconds left, even
    // when it has run out and waits for removal; (0, 0) when none.
    BoostInForce getPercentDiscount();
    // Returns the highest egg-time reduction filed (as a fraction), as getPercentDiscount.
    BoostInForce getPercentReduceTimeEgg();
    // Adds `time` seconds of income factor `factor`: extends the running boost of that factor,
    // or starts a new one (also when the old one ran out). `time` -1 makes it endless.
    void addFactorSuperIncome(float factor, double time);
    // Adds `time` seconds of a creature discount of `percent` (a fraction), as above.
    void DiscountCreature(float percent, double time);
    // Adds `time` seconds of an egg-time reduction of `percent` (a fraction), as above.
    void ReduceTimeEgg(float percent, double time);

    // Returns the coins one payment of every creature of the chosen zone brings, in plain
    // digits; kinds the catalogue no longer has add nothing.
    std::string getTotalGoldGrowthCurrentZone();
    // Adds to "Coin" 180 (hack) or 7200 (hack1) payments of the zone at the current factor.
    void hack();
    void hack1();

    // Gives the player `quantity` (amount text) of `item`, raised by `bonus` (a fraction, in
    // whole percent) when above 0, and returns what was given. With `level` 0 a package opens
    // into its lines (each given and returned) and a booster runs; anything else is kept in
    // the inventory (creatures arrive on their page in the zone's egg). None gives nothing.
    std::vector<ItemWithQuantity> claimItem(const BaseItemGame* item, const std::string& quantity,
                                            float bonus, int level);
    // Returns the player's level of `item`: a creature's progress level or a common item's
    // CurrentLevel; 0 for anything else or when there is no record.
    int getLevelItem(const std::string& item);
    // Returns how often `item` was bought: the creature's count in the chosen zone or the
    // common item's boughtNumber; 0 for anything else or when there is no record.
    int getNumberBoughtItem(const std::string& item);

    // --- advertisements, purchases and remote configuration (GameManagerAds.cpp) ---
    //
    // The one place the game reaches the advertising, store and remote-configuration
    // services (engine::Advertising, engine::Store, engine::RemoteConfig). Every answer is a
    // yes/no callback on the main thread, always in a later frame than the request, and each
    // callback is called exactly once (an empty one is allowed and skipped):
    //  - LoadRewardADS: true once a rewarded advertisement is loaded (at the next frame when
    //    one is already), false when none loaded within 5 seconds.
    //  - WatchRewardADS: true when it was watched to the end, false when skipped or when none
    //    could be shown. Every caller waiting for the one on screen gets the same answer, in
    //    the order they asked. Watching keeps interstitials away for 2 minutes.
    //  - RequestInappForItem: true when the store reports the purchase complete, false when
    //    it fails or is cancelled. Product IDs are matched ignoring letter case; a second
    //    request for a product already waiting keeps only the first callback.
    //  - Placements are free text (the dialog's name: "BoxRewardADS", "BuyCreature", ...); a
    //    product ID is the catalogue item's ID in lower case.
    // Interstitials are the game manager's own business: UpdateAdsTrigger counts screen
    // changes, the remote "time_delay_ads" waits decide when one may come. None comes while
    // "BlockADS" is above 0.

    // Seconds LoadRewardADS waits for an advertisement to load.
    static constexpr float kLoadWaitSeconds = 5.0f;
    // Seconds without interstitials after a rewarded advertisement starts.
    static constexpr float kAdvertisementBreak = 120.0f;
    // Seconds before the interstitial schedule looks again when it could not go on.
    static constexpr double kScheduleRetrySeconds = 5.0;
    // Screen changes counted before an interstitial may show (it shows at the one after).
    static constexpr int kScreenChangesPerInterstitial = 9;
    // The loose setting that blocks advertisements while above 0.
    static constexpr const char* kBlockAdsKey = "BlockADS";

    // Tells whether a rewarded advertisement is loaded and can be shown (`placement` is not
    // used).
    bool isRewardADSReady(const std::string& placement);
    // Makes sure a rewarded advertisement is loaded; see the contract above.
    void LoadRewardADS(const std::string& placement, std::function<void(bool)> result);
    // Plays a rewarded advertisement for `placement`; see the contract above.
    void WatchRewardADS(const std::string& placement, std::function<void(bool)> result);
    // Buys the store product `productId`; see the contract above.
    void RequestInappForItem(const std::string& productId, std::function<void(bool)> result);
    // Returns the store's price text of `productId` ("$4.99"), matched ignoring case; "" when
    // the store does not sell it.
    std::string localizedPrice(const std::string& productId) const;
    // Returns the store product that sells the catalogue item `itemID`: its ID in lower case.
    static std::string productIdFor(const std::string& itemID);
    // Tells whether an interstitial may come at the next screen changes (its wait is over).
    bool isInterstitialScheduled() const { return readyShowInterstitialAd; }

    // Offers the reward box when it is allowed: 30 seconds into the run, no "RewardADS" timer
    // running, and the chosen zone past its seventh creature kind. Then starts the
    // "[Block]RewardADS" cool-down and has the HUD offer it. Called when the page changes.
    void tryShowBoxRewardAds();
    // Counts one screen change toward the next interstitial, and shows it on the tenth when
    // the schedule allows.
    void UpdateAdsTrigger();
    // The app got its focus back: ends what the advertisement on screen held, and after two
    // quiet minutes starts the "[Block]SwitchAppADS" cool-down. Called by the timer service.
    void focusReturned();

    // Tells whether an advertisement is on screen; setting it also notes the time.
    bool IsShowingADS() const { return isShowingADS; }
    void IsShowingADS(bool showing);
    // Returns a cool-down drawn from the remote ranges: whole seconds in [x, y) (x when equal).
    int TimeDelayBonusEvolution();
    int TimeDelayBoxRewardADS();
    int TimeDelayADSSwitchApp();
    // Returns the seconds away after which the treasure box is offered: the remote
    // "time_magic_case" once applied, else the catalogue's.
    double TimeAFKShowBoxTreasure() const;
    // Records an analytics event: nothing is sent.
    void LogEvent(const std::string& /*eventString*/) {}

    // The services' answers (registered at start; public so a platform backend could call).
    void AdComplete(const std::string& network, const std::string& placement);
    void AdSkipped(const std::string& network, const std::string& placement);
    void PurchaseComplete(const std::string& product);
    void PurchaseFailed(const std::string& product);
    void FetchComplete(const engine::FetchInfo& task);

    // The interstitial schedule: waits `sec` seconds (0: the next "time_delay_ads" wait), then
    // makes an interstitial ready, or hands over to a 5-second retry.
    engine::Routine showADS(double sec);

    // A purchase waiting for the store's answer.
    struct InappPendingInfo {
        std::string id;
        std::function<void(bool)> result;
    };
    // A caller waiting for a rewarded advertisement to load.
    struct LoadADSStatus {
        std::function<void(bool)> resultLoad;
        float time = kLoadWaitSeconds;
    };

    std::vector<InappPendingInfo> inappPending;
    int adsTriggerTime = 0;
    bool readyShowInterstitialAd = false;
    int indexShowADS = 0;
    std::vector<std::string> arrayTimeShowADS{"200", "230", "240"};
    int indexFecth = 0;
    std::pair<int, int> randomTimeBosnusEvolution{300, 1500};
    std::pair<int, int> randomTimeRewardAds{300, 1500};
    std::pair<int, int> randomTimeSwitchApp{0, 0};
    // Timer-service clock at the last change of IsShowingADS (one per game manager, so a new
    // engine starts afresh).
    double lastTimeShowAds = 0.0;
    bool isShowingADS = false;
    std::vector<std::function<void(bool)>> resultWatch;
    std::vector<LoadADSStatus> resultLoad;

    // --- events ---

    void OnKpEvent(TimeEvent eventType) override;
    void OnKpEvent(AddCreatureEvent eventType) override;
    void OnKpEvent(GameDatabaseInventoryEvent eventType) override;
    void OnKpEvent(RemoveTimeEvent eventType) override;

    // --- fields ---

    // Colliders switched off under an ID, so they can be switched on again.
    std::map<std::string, std::vector<engine::Ref<engine::Component>>> behaviorsDisable;
    // Cached guide step; -1 until read.
    int guideindex = -1;
    // Reference screen size in reference-screen units; read by the panel slide.
    engine::Vec2 resolution{1080.0f, 1920.0f};
    // The starting database an older one-record save is read over (a new database unless the
    // scene sets another).
    std::unique_ptr<GameDatabaseInstanced> _defaultDatabase;
    // Item records every player must own. When left empty, start-up takes the catalogue's
    // starting items; a scene may fill it before the game manager awakes.
    std::vector<BaseItemGameInstanced> itemADDIfNotExist;
    // The shared list of live timers. It belongs to the player's database; this points at
    // it once the database is loaded (nullptr before), and the timer service reads it here.
    TimeCounterInfoCollection* timeCollection = nullptr;

  protected:
    void onAwake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroying() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

  private:
    // SaveGame's body; with waitForDisk false the written files may still be on their way
    // to the disk when it returns (a failure then shows at the next save).
    void saveGame(bool waitForDisk);

    engine::Routine delayRoutine(double sec, std::function<void()> action);
    engine::Routine endOfFrameRoutine(std::function<void()> action);
    void subscribe();
    void unsubscribe();
    void addRequiredItems(GameDatabaseInstanced& database);
    void reportHeldSaving();
    void keepAboveTheWorld(const GameDatabaseInstanced& database);
    void migrateOlderSave(GameDatabaseInstanced& database);
    void runGuideStep(int step);
    TimeCounterInfo* guideEggTimer();
    void restoreStep(const TimeCounterInfo& timer);

    // Returns every live collider of the scene, for the guide to switch off.
    std::vector<engine::Ref<engine::Component>> guideColliders();
    // Named place where the HUD's hand pointer plugs in; does nothing until the HUD exists.
    void guideHand();

    // Starts the advertising, store and remote services and registers their answers.
    void startPlatformServices();
    void stopPlatformServices();
    // Waits for "Main" and the remote services, then fetches the remote values.
    engine::Routine fetchRoutine();
    void FetchDataAsync();
    void applyRemoteValues();
    void checkShowAds();
    void adEnded(engine::AdKind kind, bool completed);
    void purchaseEnded(const std::string& product, bool completed);
    void walkLoadWaiting();
    bool adsBlocked() const;
    int drawDelay(std::pair<int, int> range);

    // Named places where later parts of the game plug in; each does nothing until then.
    void incomeFactorsOnTime(TimeEvent& event);
    void incomeFactorsOnRemoveTime(RemoveTimeEvent& event);
    void bankOnInventory(GameDatabaseInventoryEvent& event);
    void addBoost(std::string_view prefix, float value, double time);
    void refreshIncomeButton(IncomeHud& hud);
    void grantIncomeSeconds(int seconds);
    void grantItem(const BaseItemGame& item, const std::string& quantity);
    void placeClaimedCreature(const CreatureItem& creature, const BigAmount& quantity);

    std::unique_ptr<GameDatabaseInstanced> _database;
    std::string _zoneChoosed;
    std::optional<double> timeAFKShowBoxTreasure_;
    // The interstitial schedule's routine under way (its retries take over the handle).
    engine::RoutineHandle scheduleADS_;
    int generateID = -1;
    engine::RoutineHandle unblockRoutine;
    engine::RoutineHandle scheduleRoutine;
    // Set when a migrated save could not be written at once: the older file is kept until a
    // save has put every file on disk.
    bool deleteDefaultFileAfterSave_ = false;
    bool heldReported_ = false;
    // Set once this component's start-up ran (a copy removing itself never runs it).
    bool awoken_ = false;
    // Set once the first frame started the periodic save.
    bool started_ = false;
};

template <class T>
void GameManager::saveSetting(const std::string& key, const T& value) {
    nlohmann::json converted;
    try {
        converted = value;
    } catch (const nlohmann::json::exception& error) {
        engine::log().error("setting {} was not saved: {}", key, error.what());
        return;
    }
    saveSettingValue(key, std::move(converted));
}

template <class T>
T GameManager::loadSetting(const std::string& key, T fallback) {
    nlohmann::json defaultValue;
    try {
        defaultValue = fallback;
    } catch (const nlohmann::json::exception&) {
        defaultValue = nullptr;
    }
    const nlohmann::json stored = loadSettingValue(key, defaultValue);
    try {
        return stored.template get<T>();
    } catch (const nlohmann::json::exception& error) {
        engine::log().warn("setting {} does not read as the asked type: {}", key, error.what());
        return fallback;
    }
}

}  // namespace Mub
