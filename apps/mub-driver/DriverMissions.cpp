// The driver's look at missions: the running one and its time left, the list, and the paths of
// the buttons a script clicks to open the dialog, choose, start, shorten and claim.

#include <fmt/format.h>

#include <string>

#include "Command.hpp"
#include "Driver.hpp"
#include "ObjectText.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "missions/BoxManagerMission.hpp"
#include "missions/ItemMission.hpp"
#include "missions/LayerContainerMision.hpp"
#include "missions/MissionRules.hpp"
#include "progression/HUDManager.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

namespace {

using Mub::MissionRules;
using nlohmann::json;

// Turns a missing manager into a refusal, so the caller gets a reference that needs no further
// test.
Mub::GameManager& missionGame(const Command& command) {
    Mub::GameManager* manager = Mub::GameManager::InstanceRaw();
    if (manager == nullptr)
        throw CommandError(fmt::format("{}: the game manager is not running", command.name));
    return *manager;
}

// A layer handle may be empty; that counts as not shown, and the test has to come before the
// object is reached through it.
bool layerShown(const Mub::BoxManagerMission::Layer& layer) {
    return layer && layer->gameObject().activeInHierarchy();
}

// A reward line without an item is kept with a null "item", so the list has as many lines as the
// entry's cached rewards and no quantity is lost.
json rewardsOf(const Mub::ItemMission& entry) {
    json lines = json::array();
    for (const Mub::ItemRewardInfo& line : entry.cacheReward) {
        lines.push_back(
            json{{"item", line.itemReward.item != nullptr ? json(line.itemReward.item->itemID)
                                                          : json(nullptr)},
                 {"quantity", line.itemReward.quantity}});
    }
    return lines;
}

}  // namespace

// Joins three sources: the running mission comes from the player's saved timers, the list from the
// catalogue, and the dialog from the scene. The first two are answered even when the dialog does
// not exist, so a script can follow a mission without opening anything.
json Driver::mission(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    Mub::GameManager& manager = missionGame(command);

    // Stays null when no mission timer is running, so "running" is present in either case.
    json running = nullptr;
    if (const Mub::TimeCounterInfo* timer =
            MissionRules::runningTimer(&manager.Database().timeCollection)) {
        // The timer may match no catalogue mission; its id is then null while the times are still
        // reported from the timer itself.
        const Mub::ItemMissionObject* shown = MissionRules::missionOf(*timer);
        // The time left is given twice: "left" as a number to compute with, and "timeLeft" as the
        // text MissionRules makes of that number.
        running = json{{"id", shown != nullptr ? json(shown->itemID) : json(nullptr)},
                       {"timer", timer->id},
                       {"length", timer->destinyIfHave},
                       {"counted", timer->counterTime},
                       {"left", MissionRules::secondsLeft(*timer)},
                       {"timeLeft", MissionRules::timeText(MissionRules::secondsLeft(*timer))},
                       {"done", MissionRules::finished(*timer)}};
    }
    json missions = json::array();
    for (const Mub::ItemMissionObject* listed : Mub::GameDatabase::Instance().missionContainer) {
        if (listed == nullptr) continue;
        missions.push_back(json{{"id", listed->itemID},
                                {"name", listed->displayNameItem.Value()},
                                {"length", listed->timeMission},
                                {"time", MissionRules::timeText(listed->timeMission)}});
    }
    // "watched" is read from the stored settings, not from the dialog, and is false when nothing
    // was stored.
    json answer{{"running", std::move(running)},
                {"watched", Mub::GameManager::loadSetting<bool>(MissionRules::kWatchedKey, false)},
                {"missions", std::move(missions)}};

    const Mub::HUDManager* hud = engine.findObjectOfType<Mub::HUDManager>(true);
    answer["button"] = pathOrNull(hud != nullptr ? hud->btnMission.get() : nullptr);
    const Mub::BoxManagerMission* box = engine.findObjectOfType<Mub::BoxManagerMission>(true);
    // Without a dialog object the answer ends here with "dialog" null; the fields gathered so far,
    // the HUD button's path among them, are still returned.
    if (box == nullptr) {
        answer["dialog"] = nullptr;
        return clockFields(std::move(answer));
    }
    const bool open = box->container && box->container->gameObject().activeInHierarchy();
    // A layer is named only while the dialog is open, since layers under a closed container tell
    // nothing about the screen. The tests run in order and a later one overwrites an earlier: with
    // the list and processing layers both active the answer is "processing".
    std::string layer;
    if (open && layerShown(box->layerStart)) layer = "start";
    if (open && layerShown(box->layerContainer)) layer = "list";
    if (open && layerShown(box->layerProcessing)) layer = "processing";
    json dialog{{"open", open}, {"layer", layer.empty() ? json(nullptr) : json(layer)}};
    // The button is found by its object name, "Choose", so renaming that object in the scene
    // breaks this path. The key is absent when there is no start layer.
    if (box->layerStart)
        dialog["choose"] = pathOrNull(box->layerStart->gameObject().find("Choose"));
    // These keys appear only when the dialog has an entry for the running mission, so scripts must
    // allow for their absence. Within the entry a missing button gives a null path and false for
    // its state.
    if (const Mub::ItemMission* entry = box->running.get()) {
        dialog["claim"] = pathOrNull(entry->btnClaim ? &entry->btnClaim->gameObject() : nullptr);
        dialog["claimable"] = entry->btnClaim && entry->btnClaim->interactable();
        dialog["watch"] =
            pathOrNull(entry->btnWatchADS ? &entry->btnWatchADS->gameObject() : nullptr);
        dialog["watchable"] = entry->btnWatchADS && entry->btnWatchADS->interactable();
        dialog["timeShown"] = entry->time ? json(entry->time->text()) : json(nullptr);
        dialog["rewards"] = rewardsOf(*entry);
    }
    // Stays an empty array when the list layer or its component is missing, so "rows" can be
    // looped over without a test.
    json rows = json::array();
    if (box->layerContainer) {
        if (const auto* list =
                box->layerContainer->gameObject().getComponent<Mub::LayerContainerMision>()) {
            for (const Mub::ItemMission* row : list->getActiveItems()) {
                // A row with no mission attached has no id to report and is left out, so positions
                // here need not match those of the active rows.
                if (row->_info == nullptr) continue;
                rows.push_back(json{{"id", row->_info->itemID},
                                    {"start", pathOrNull(row->gameObject().find("Start"))},
                                    {"rewards", rewardsOf(*row)}});
            }
        }
    }
    dialog["rows"] = std::move(rows);
    answer["dialog"] = std::move(dialog);
    return clockFields(std::move(answer));
}

}  // namespace mubdriver
