/*
 * Reports the game's state and its items as JSON, adds to an item's quantity and asks the game to
 * save. The functions work on the live manager and player database, and a missing manager or an
 * unknown item ends in a CommandError. The catalogue entry decides the path for an item: common
 * ones are records in the inventory, while others are read through getCreatureItem for the zone
 * the player has chosen. itemJson is meant as a look and giveItem as a change; giveItem does not
 * call SaveGame itself, which is what saveNow does.
 */
#include "GameReport.hpp"

#include <fmt/format.h>

#include <memory>

#include "Command.hpp"
#include "core/GameManager.hpp"
#include "core/ReadinessCounters.hpp"
#include "core/SaveRouting.hpp"
#include "core/SceneManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"
#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "timers/TimeCounter.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

namespace mubdriver {

namespace {

using nlohmann::json;

// The name of the readiness counter, which is not the name of the scene: mainReady compares that
// with "MainScene".
constexpr const char* kMain = "Main";

// Gives the manager as a reference, so callers need no null check of their own. The argument
// serves only to name the command in the error.
Mub::GameManager& gameManager(const char* command) {
    Mub::GameManager* manager = Mub::GameManager::Instance();
    if (manager == nullptr) {
        throw CommandError(fmt::format("{}: the game manager is not running", command));
    }
    return *manager;
}

json timerJson(const Mub::TimeCounterInfo& timer) {
    return json{{"id", timer.id},
                {"counterTime", timer.counterTime},
                {"destinyIfHave", timer.destinyIfHave},
                {"pause", timer.pause},
                {"autoRemoveIfToDestiny", timer.autoRemoveIfToDestiny},
                {"resetOnStart", timer.resetOnStart}};
}

// Lists every key the store has in the miscellaneous file. A key whose value cannot be loaded is
// kept with null, so it does not vanish from the answer.
json settingsJson(engine::Engine& engine) {
    engine::SaveStore& store = Mub::SaveRouting::of(engine).store();
    const std::string file(Mub::SaveRouting::kMiscFile);
    json settings = json::object();
    for (const std::string& key : store.keys(file)) {
        settings[key] = store.loadValue(key, file).value_or(json());
    }
    return settings;
}

// Shared by item and give, so an unknown id is refused before the player's data is touched.
const Mub::BaseItemGame& catalogueEntry(const char* command, const std::string& id) {
    const Mub::BaseItemGame* entry = Mub::GameDatabase::Instance().getItemInventory(id);
    if (entry == nullptr) {
        throw CommandError(fmt::format("{}: the catalogue has no item \"{}\"", command, id));
    }
    return *entry;
}

// Searches the inventory in order, passes over empty entries and never creates a record. The
// database owns what is returned, so the pointer must not be kept beyond the record's life.
Mub::BaseItemGameInstanced* ownedRecord(Mub::GameDatabaseInstanced& database,
                                        const std::string& id) {
    for (const auto& record : database.inventory) {
        if (record && record->itemID == id) return record.get();
    }
    return nullptr;
}

// Takes the category from the catalogue and the rest from the record. Whether the item is owned
// comes from the caller, because the record may be a temporary one. An empty zone leaves the key
// out, as for common items.
json recordJson(const Mub::BaseItemGame& entry, const Mub::BaseItemGameInstanced& record,
                bool owned, const std::string& zone) {
    json answer{{"id", record.itemID},
                {"category", std::string(Mub::categoryName(entry.categoryItem))},
                {"quantity", record.getQuantity()},
                {"display", KepaEngine::Tools::objExtend::ToKMBTA(record.getQuantity())},
                {"level", record.CurrentLevel()},
                {"owned", owned}};
    if (!zone.empty()) answer["zone"] = zone;
    return answer;
}

// What the save store had to recover from at this start, and whether saving is held.
json saveIssuesJson(engine::Engine& engine) {
    using Outcome = engine::SaveFolder::Incident::Outcome;
    json issues = json::array();
    for (const auto& incident : Mub::SaveRouting::of(engine).store().incidents()) {
        // Any outcome other than restored or reset is reported as "held".
        const char* outcome = incident.outcome == Outcome::Restored ? "restored"
                              : incident.outcome == Outcome::Reset  ? "reset"
                                                                    : "held";
        issues.push_back(json{{"file", incident.file},
                              {"problem", incident.problem},
                              {"keptAs", incident.keptAs},
                              {"outcome", outcome}});
    }
    return issues;
}

}  // namespace

// The loader's conditions are tested first, and one that fails gives false without asking the
// counter. A loader that does not exist yet, or that has failed, therefore also means not ready.
bool mainReady(engine::Engine& engine) {
    // Before the loading screen has asked for the main scene, "Main" reads free only because
    // the catalogue's own check let go of it; the game is not up until the loader is done and
    // its overlay, which takes every touch, has faded away.
    const Mub::SceneManager* loader = Mub::SceneManager::InstanceRaw();
    if (loader == nullptr || loader->currentScene != "MainScene" || loader->loading() ||
        loader->failed() || loader->overlayShown())
        return false;
    return engine.extension<Mub::ReadinessCounters>().ready(kMain);
}

// Answers while the main scene is still loading, with "ready" false; only a missing manager makes
// it throw.
json stateJson(engine::Engine& engine) {
    Mub::GameManager& manager = gameManager("state");
    Mub::GameDatabaseInstanced& database = manager.Database();

    json timers = json::array();
    // The collection may not exist yet, which gives an empty list of timers and not an error.
    if (const Mub::TimeCounterInfoCollection* live = manager.timeCollection) {
        live->forEach(
            [&timers](const Mub::TimeCounterInfo& timer) { timers.push_back(timerJson(timer)); });
    }

    json answer{{"ready", mainReady(engine)},
                {"zone", manager.ZoneChoosed()},
                {"database", database},
                {"settings", settingsJson(engine)},
                {"timers", timers},
                {"saveIssues", saveIssuesJson(engine)},
                {"savingHeld", manager.savingHeld()}};
    if (const Mub::TimeCounter* clock = Mub::TimeCounter::Instance()) {
        double current = 0.0;
        // Must run before the answer is built, because it fills `current`. The return value is
        // reported as "netTime", so a script can tell what kind of time it was given.
        const bool trusted = clock->getCurrentTime(current);
        answer["clock"] = json{{"time", current},
                               {"netTime", trusted},
                               {"waitingForNetTime", clock->waitingForNetTime()},
                               {"away", clock->awaySeconds()},
                               {"minimize", clock->minimize}};
    }
    return answer;
}

json itemJson(const std::string& id) {
    Mub::GameManager& manager = gameManager("item");
    Mub::GameDatabaseInstanced& database = manager.Database();
    const Mub::BaseItemGame& entry = catalogueEntry("item", id);
    if (entry.categoryItem == Mub::CategoryItem::COMMON) {
        // Having a record is enough to own a common item, even when its quantity is 0.
        if (const Mub::BaseItemGameInstanced* record = ownedRecord(database, id)) {
            return recordJson(entry, *record, true, "");
        }
        // Asked without being owned: answered from a fresh record, so a look does not add
        // one to the player's inventory.
        Mub::BaseItemGameInstanced fresh(id, "0");
        fresh.onInit();
        return recordJson(entry, fresh, false, "");
    }
    const std::string zone = manager.ZoneChoosed();
    // The caller owns this record. It is null when the item cannot be held in the zone.
    std::unique_ptr<Mub::BaseItemGameInstanced> record = database.getCreatureItem(id, zone);
    if (!record) {
        throw CommandError(
            fmt::format("item: \"{}\" is not an item the player can hold in {}", id, zone));
    }
    // Here a record alone does not mean ownership, so the sign of the quantity decides: 0 gives
    // false and 1 gives true.
    return recordJson(entry, *record, record->QuantityBig().sign() > 0, zone);
}

// Adds an amount to an item and answers with the record as it stands afterwards. The id and the
// amount are both checked before anything is changed, so a mistyped command leaves the player's
// data as it was.
json giveItem(const std::string& id, const std::string& amount) {
    using KepaEngine::Tools::objExtend;
    using KepaEngine::Tools::StringUtils;
    Mub::GameManager& manager = gameManager("give");
    Mub::GameDatabaseInstanced& database = manager.Database();
    const Mub::BaseItemGame& entry = catalogueEntry("give", id);
    // The text is tested before toBigInt sees it, so a wrong amount becomes an error for the
    // script.
    if (!objExtend::isAmountText(amount)) {
        throw CommandError(fmt::format("give: \"{}\" is not an amount", amount));
    }
    const Mub::BigAmount add = StringUtils::toBigInt(amount);

    if (entry.categoryItem == Mub::CategoryItem::COMMON) {
        // Uses getItem and not ownedRecord, because the addition needs a record to work on even
        // when the player has none so far.
        Mub::BaseItemGameInstanced* record = database.getItem(id);
        if (record == nullptr) throw CommandError(fmt::format("give: cannot hold \"{}\"", id));
        record->addQuantity(add, true);
        json answer = recordJson(entry, *record, true, "");
        answer["change"] = record->changeQuantity;
        return answer;
    }
    const std::string zone = manager.ZoneChoosed();
    std::unique_ptr<Mub::BaseItemGameInstanced> record = database.getCreatureItem(id, zone);
    if (!record) {
        throw CommandError(
            fmt::format("give: \"{}\" is not an item the player can hold in {}", id, zone));
    }
    // Raising a creature or package record places the new ones on the zone's pages; a full
    // page keeps them out, so the answer counts what really stands there afterwards.
    record->addQuantity(add, true);
    std::unique_ptr<Mub::BaseItemGameInstanced> after = database.getCreatureItem(id, zone);
    json answer = recordJson(entry, after ? *after : *record, true, zone);
    // The change is read from the record that was raised; `after` was fetched later and took no
    // part in the addition. On a full page the quantity may therefore have grown by less than the
    // amount asked for.
    answer["change"] = record->changeQuantity;
    return answer;
}

// The empty object says only that SaveGame was called and returned. Whether saving is held is told
// by "savingHeld" in the state.
json saveNow() {
    gameManager("save").SaveGame();
    return json::object();
}

}  // namespace mubdriver
